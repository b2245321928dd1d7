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

// One odd value anywhere (in the vector part or the tail) breaks equality; NaN never equals;
// -0 equals +0 for allEqual but is not silence.
TEST (VectorOps, AllEqualAndIsSilentSeeEveryPosition)
{
    for (const size_t n : { 1, 3, 4, 7, 8, 9, 16, 33, 512 })
    {
        std::vector<float> v (n, 0.0f);
        EXPECT_TRUE (VectorOps::allEqual (v.data(), n)) << n;
        EXPECT_TRUE (VectorOps::isSilent (v.data(), n)) << n;

        for (size_t at = 0; at < n; ++at)
        {
            for (const float odd : { 1.0e-30f, std::nanf (""), -0.0f })
            {
                auto w = v;
                w[at] = odd;
                // only -0.0 compares equal to 0; a single value equals itself unless it is NaN
                const bool equal = odd == 0.0f || (n == 1 && odd == odd);
                EXPECT_EQ (VectorOps::allEqual (w.data(), n), equal) << n << " at " << at << " " << odd;
                EXPECT_FALSE (VectorOps::isSilent (w.data(), n)) << n << " at " << at << " " << odd;
            }
        }
    }

    const std::vector<float> nan (9, std::nanf (""));
    EXPECT_FALSE (VectorOps::allEqual (nan.data(), nan.size()));
}
