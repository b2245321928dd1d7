#include "VectorOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (VectorOps, SlopeAndClampsFollowTheRampRule)
{
    std::vector<float> v (5);
    VectorOps::slope (v.data(), v.size(), 1.0f, -0.25f);
    EXPECT_FLOAT_EQ (v[0], 1.0f);
    EXPECT_FLOAT_EQ (v[4], 0.0f);

    VectorOps::clamp (v.data(), v.size(), 0.3f, 0.8f);
    EXPECT_FLOAT_EQ (v[0], 0.8f);
    EXPECT_FLOAT_EQ (v[1], 0.75f);
    EXPECT_FLOAT_EQ (v[4], 0.3f);
}

TEST (VectorOps, ClampLeavesNaNAsIs)
{
    // A comparison with NaN is false, so the clamps pass NaN through; callers
    // that need finite values test for them explicitly.
    float v[] { std::nanf (""), 2.0f };
    VectorOps::clampUpperInPlace (v, 2, 1.0f);
    EXPECT_TRUE (std::isnan (v[0]));
    EXPECT_FLOAT_EQ (v[1], 1.0f);
}

TEST (VectorOps, AllocateIsAlignedAndZeroed)
{
    float* p = VectorOps::allocate (4096);
    EXPECT_EQ (reinterpret_cast<uintptr_t> (p) % 64, 0u);
    EXPECT_EQ (VectorOps::maxAbs (p, 4096), 0.0f);
    VectorOps::release (p);
}
