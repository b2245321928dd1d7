/*
 * Checks that interpolateTable reads a table at fractional positions: linear between entries, the
 * first entry at or below 0, and the last entry at or beyond the final index and for NaN.
 */
#include "Waveshaper.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (TableInterpolation, ClampsAtBothEndsAndInterpolatesBetween)
{
    const float table[] { 0.0f, 10.0f, 30.0f };
    const float positions[] { -1.0f, 0.0f, 0.25f, 1.5f, 1.999f, 2.0f, 7.0f, std::nanf ("") };
    float out[8] {};

    interpolateTable (positions, table, 3, out, 8);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_EQ (out[1], 0.0f);
    EXPECT_FLOAT_EQ (out[2], 2.5f);
    EXPECT_FLOAT_EQ (out[3], 20.0f);
    // 1.999 lies between entries 10 and 30, so the expected value is 10 + 0.999 * 20 = 29.98.
    EXPECT_NEAR (out[4], 29.98f, 1e-3f);
    EXPECT_EQ (out[5], 30.0f);
    EXPECT_EQ (out[6], 30.0f);
    EXPECT_EQ (out[7], 30.0f);

    // With an empty table, the test expects zero output rather than a read from the table.
    interpolateTable (positions, table, 0, out, 2);
    EXPECT_EQ (out[0], 0.0f);
}
