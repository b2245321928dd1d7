#include "FastMath.h"
#include "VectorLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#if defined (__GNUC__)     // GCC and clang
 #pragma GCC diagnostic ignored "-Wpsabi"     // eight-lane vectors only live inside the AVX2 builds below
#endif

namespace
{
    uint32_t bitsOf (float x)    { uint32_t b; std::memcpy (&b, &x, sizeof b); return b; }

    /** Adds the lane count of the width that took each sample. */
    struct WidthStep
    {
        int* width;

        template <typename L>
        void lanes (size_t i) const noexcept    { for (int l = 0; l < L::lanes; ++l) width[i + (size_t) l] += L::lanes; }
        void single (size_t i) const noexcept   { width[i] += 1; }
    };

    /** out = in + 1, so that a second step reading the first one's output sees whether it ran first. */
    struct PlusOneStep
    {
        const float* in;
        float* out;

        template <typename L>
        void lanes (size_t i) const noexcept    { L::store (out + i, L::load (in + i) + L::splat (1.0f)); }
        void single (size_t i) const noexcept   { out[i] = in[i] + 1.0f; }
    };

    /** The width that should take sample i of n: N lanes while N are left, then four, then one. */
    int expectedWidth (int N, size_t i, size_t n)
    {
        const size_t wide = n / (size_t) N * (size_t) N;
        if (i < wide)
            return N;
        return i < wide + (n - wide) / 4 * 4 ? 4 : 1;
    }

    template <int N, LaneWalk::Leftovers where>
    void expectEverySampleOnceWidestFirst()
    {
        for (size_t n = 0; n <= 40; ++n)
        {
            std::vector<int> width (n + 8, 0);     // room past the end shows a step that overruns
            LaneWalk::run<N, where> (WidthStep { width.data() }, n);
            for (size_t i = 0; i < width.size(); ++i)
                ASSERT_EQ (width[i], i < n ? expectedWidth (N, i, n) : 0) << N << " lanes, n " << n << ", sample " << i;
        }
    }

    /** Every level conversion of VectorLanes, FastMath's scalar code on the leftover samples. */
    struct LevelConversionStep
    {
        const float* x;
        float* ln;
        float* exp;

        template <typename L>
        KALVOR_ALWAYS_INLINE void lanes (size_t i) const noexcept
        {
            L::store (ln + i, L::lnPositive (L::abs (L::load (x + i))));
            L::store (exp + i, L::expClamped (L::load (x + i)));
        }

        KALVOR_ALWAYS_INLINE void single (size_t i) const noexcept
        {
            ln[i] = FastMath::lnPositive (std::fabs (x[i]));
            exp[i] = FastMath::expClamped (x[i]);
        }
    };

    struct LevelConversions
    {
        template <int N>
        static KALVOR_ALWAYS_INLINE void run (const float* x, float* ln, float* exp, size_t n) noexcept
        {
            LaneWalk::run<N> (LevelConversionStep { x, ln, exp }, n);
        }
    };

    using LevelConversionBuilds = LaneBuilds<LevelConversions, void (const float*, float*, float*, size_t)>;

    /** splat's lanes, in each build. */
    struct Splat
    {
        template <int N>
        static KALVOR_ALWAYS_INLINE void run (float x, float* out) noexcept    { VectorLanes<N>::store (out, VectorLanes<N>::splat (x)); }
    };

    using SplatBuilds = LaneBuilds<Splat, void (float, float*)>;

    std::vector<LevelConversionBuilds::Function> levelConversionBuilds()
    {
        std::vector<LevelConversionBuilds::Function> builds { LevelConversionBuilds::four };
        if (eightLanesAvailable())
            builds.push_back (LevelConversionBuilds::eight);
        return builds;
    }
}

// The widest lanes while they fit, then four, then one sample at a time; no sample twice or past the end.
TEST (VectorLanes, TheWalkTakesEverySampleOnceWidestLanesFirst)
{
    expectEverySampleOnceWidestFirst<4, LaneWalk::Leftovers::outOfLine>();
    expectEverySampleOnceWidestFirst<8, LaneWalk::Leftovers::outOfLine>();
    expectEverySampleOnceWidestFirst<4, LaneWalk::Leftovers::inLine>();
    expectEverySampleOnceWidestFirst<8, LaneWalk::Leftovers::inLine>();
}

// Two steps walked together: each sample through the first, then the second; and every channel
// once, a stereo pair or not.
TEST (VectorLanes, StepsTakenTogetherRunInOrderOnEveryChannel)
{
    for (const size_t n : { 1, 5, 8, 13, 29 })
    {
        std::vector<float> a (n), b (n, -1.0f), c (n, -1.0f);
        for (size_t i = 0; i < n; ++i)
            a[i] = (float) i;

        LaneWalk::run<4> (LaneWalk::both (PlusOneStep { a.data(), b.data() }, PlusOneStep { b.data(), c.data() }), n);
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ (c[i], a[i] + 2.0f) << "n " << n << ", sample " << i;

        for (const int32_t channels : { 1, 2, 3 })
        {
            std::vector<std::vector<int>> width ((size_t) channels, std::vector<int> (n, 0));
            LaneWalk::runChannels<8> ([&] (int32_t ch) { return WidthStep { width[(size_t) ch].data() }; }, channels, n);
            for (int32_t ch = 0; ch < channels; ++ch)
                for (size_t i = 0; i < n; ++i)
                    ASSERT_EQ (width[(size_t) ch][i], expectedWidth (8, i, n)) << channels << " channels, n " << n << ", sample " << i;
        }
    }
}

// Each build (four lanes, and eight where the processor runs them), on its lanes and its leftovers,
// gives FastMath's scalar bits for every input, extremes included.
TEST (VectorLanes, EveryBuildGivesTheScalarBits)
{
    std::mt19937 random (5);
    std::vector<float> x;
    for (int i = 0; i < 4000; ++i)
        x.push_back (std::ldexp (std::uniform_real_distribution<float> (0.5f, 1.0f) (random), std::uniform_int_distribution<int> (-125, 127) (random))
                     * (i % 2 == 0 ? 1.0f : -1.0f));
    for (const float v : { 1.0f, 0.70710677f, 0.70710683f, 1.4142135f, std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::max(), 87.0f, 88.8f, -87.5f, -200.0f, 200.0f, 1.0e-30f })
        x.push_back (v);
    x.push_back (3.0f);     // an odd count: leftovers of four lanes and of one

    std::vector<float> ln (x.size()), exp (x.size());
    for (size_t i = 0; i < x.size(); ++i)
    {
        ln[i] = FastMath::lnPositive (std::fabs (x[i]));
        exp[i] = FastMath::expClamped (x[i]);
    }

    for (const auto build : levelConversionBuilds())
    {
        std::vector<float> lnLanes (x.size()), expLanes (x.size());
        build (x.data(), lnLanes.data(), expLanes.data(), x.size());
        for (size_t i = 0; i < x.size(); ++i)
        {
            ASSERT_EQ (bitsOf (lnLanes[i]), bitsOf (ln[i])) << "ln of " << x[i] << " at " << i;
            ASSERT_EQ (bitsOf (expLanes[i]), bitsOf (exp[i])) << "exp of " << x[i] << " at " << i;
        }
    }
}

// A value spread over the lanes keeps its bits: the sign of zero, a NaN's payload, a denormal.
TEST (VectorLanes, SplatKeepsTheBits)
{
    for (const uint32_t bits : { 0x80000000u, 0x7fc12345u, 0xffa00001u, 0x00000001u, 0x3f800000u })
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);

        float lanes[8];
        SplatBuilds::four (x, lanes);
        for (int l = 0; l < 4; ++l)
            EXPECT_EQ (bitsOf (lanes[l]), bits) << std::hex << bits;

        if (eightLanesAvailable())
        {
            SplatBuilds::eight (x, lanes);
            for (float lane : lanes)
                EXPECT_EQ (bitsOf (lane), bits) << std::hex << bits;
        }
    }
}

// dB to gain, four lanes at a time and on the leftovers, with the sanity rule on every lane:
// non-finite or absurd dB give exactly 1.
TEST (VectorLanes, DecibelsToGainIsTheScalarRuleOnEveryLane)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> db { 0.0f, -0.0f, 6.0f, -6.0f, 2999.0f, -2999.0f, 3000.0f, -3000.0f, inf, -inf, nan,
                                  -120.0f, 770.0f, 0.001f, -45.5f };
    std::vector<float> gain (db.size());
    FastMath::gainFromDecibels (db.data(), gain.data(), db.size());

    for (size_t i = 0; i < db.size(); ++i)
    {
        const float expected = FastMath::gainOf (db[i]);
        EXPECT_EQ (bitsOf (gain[i]), bitsOf (expected)) << db[i] << " dB at " << i;
        if (! (db[i] > -3000.0f && db[i] < 3000.0f) || db[i] == 0.0f)
        {
            EXPECT_EQ (gain[i], 1.0f) << db[i] << " dB";
        }
    }
}
