#include "ThreeBandsEqualizer.h"

#include "ScopedFlushDenormals.h"
#include "VectorOps.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

// Every filter kernel (scalar, four- and eight-lane) must round exactly alike, also when the
// build targets a processor with fused multiply-add: keep products and sums separate.
#if defined (__clang__)
 #pragma clang fp contract (off)
#elif defined (__GNUC__)
 #pragma GCC optimize ("fp-contract=off")
#endif

#if (defined (__x86_64__) || defined (__i386__)) && defined (__GNUC__)
 #define KALVOR_CROSSOVER_WIDE 1
#else
 #define KALVOR_CROSSOVER_WIDE 0
#endif

namespace
{
    typedef float Lanes __attribute__ ((vector_size (16)));

    ParameterSignal offsetBy (const ParameterSignal& signal, uint64_t offset) noexcept
    {
        if (! signal.isPerSample())
            return signal;

        return { signal.value, signal.perSample + offset, true };
    }

    bool isUnity (const ParameterSignal& gainDb) noexcept
    {
        return ! gainDb.isPerSample() && gainDb.value == 0.0f;
    }

    /*  Where a pair of channels keeps one state value: s = 0 (s1) or 1 (s2), section k, group g,
        filter f (the group's lane pair), channel ch of the pair. The eight values of one (s, k) are
        then [ c0 A0, c1 A0, c0 A1, c1 A1, c0 B0, c1 B0, c0 B1, c1 B1 ]: group A's four lanes, then
        group B's, exactly as both kernels hold them.
    */
    constexpr size_t pairIndex (int s, int k, int g, int f, int ch) noexcept
    {
        return (size_t) (((((s * ThreeBandsEqualizer::order + k) * 2 + g) * 2 + f) * 2) + ch);
    }

    constexpr size_t valuesPerPair = pairIndex (2, 0, 0, 0, 0);

    // x * 0 is NaN exactly when x is NaN or infinite, and a NaN survives every sum:
    // eight independent sums keep the check in vector lanes.
    bool isFinite (const float* values, size_t count, size_t stride) noexcept
    {
        float checks[8] = {};
        for (size_t i = 0; i < count; i += 8)
            for (size_t l = 0; l < 8; ++l)
                checks[l] += values[(i + l) * stride] * 0.0f;

        const float check = ((checks[0] + checks[1]) + (checks[2] + checks[3]))
                          + ((checks[4] + checks[5]) + (checks[6] + checks[7]));
        return ! std::isnan (check);
    }
}

/*  Lane layout of the two four-lane groups, for a pair of channels (c0, c1):

        group A: [ LP(low) c0, LP(low) c1, HP(low) c0, HP(low) c1 ]   input [x0, x1, x0, x1]
        group B: [ HP(high) c0, HP(high) c1, LP(high) c0, LP(high) c1 ] input [x0, x1, hp0, hp1]

    so group A yields the low band and the high-passed signal of the mid band,
    group B the high band and the mid band. Each group runs `order` identical
    sections in transposed direct form II, with exactly the arithmetic of
    BiquadFilter.
*/
struct ThreeBandsEqualizer::Kernel
{
    struct Coefficients
    {
        Lanes b0, b1, b2, a1, a2;
    };

    struct Outputs
    {
        float* low[2];
        float* mid[2];
        float* high[2];
    };

    static Coefficients makeCoefficients (const BiquadCoefficients& first, const BiquadCoefficients& second) noexcept
    {
        return { Lanes { first.b0, first.b0, second.b0, second.b0 },
                 Lanes { first.b1, first.b1, second.b1, second.b1 },
                 Lanes { first.b2, first.b2, second.b2, second.b2 },
                 Lanes { first.a1, first.a1, second.a1, second.a1 },
                 Lanes { first.a2, first.a2, second.a2, second.a2 } };
    }

    static inline Lanes section (Lanes x, Lanes& s1, Lanes& s2, const Coefficients& c) noexcept
    {
        const Lanes y = c.b0 * x + s1;
        s1 = (c.b1 * x + s2) - c.a1 * y;
        s2 = c.b2 * x - c.a2 * y;
        return y;
    }

    /*  The eight sections (four of group A, then four of group B) form a
        pipeline: at step i, section k works on sample i - k. Within a step the
        sections then depend only on values of the previous step, so they all
        run in parallel instead of waiting for each other; every section still
        sees exactly the same inputs in the same order as without the skew.
        The first and last seven steps run only the sections that have a sample.
    */
    static void run (const float* in0, const float* in1, const Outputs& out, size_t n,
                     const Coefficients& ca, const Coefficients& cb,
                     Lanes* stateA1, Lanes* stateA2, Lanes* stateB1, Lanes* stateB2) noexcept
    {
        static_assert (order == 4, "the pipeline is unrolled for four sections per group");

        if (n == 0)
            return;

        const Coefficients A = ca, B = cb;
        Lanes a10 = stateA1[0], a11 = stateA1[1], a12 = stateA1[2], a13 = stateA1[3];
        Lanes a20 = stateA2[0], a21 = stateA2[1], a22 = stateA2[2], a23 = stateA2[3];
        Lanes b10 = stateB1[0], b11 = stateB1[1], b12 = stateB1[2], b13 = stateB1[3];
        Lanes b20 = stateB2[0], b21 = stateB2[1], b22 = stateB2[2], b23 = stateB2[3];

        // outputs of each section from the previous step
        Lanes pa0 {}, pa1 {}, pa2 {}, pa3 {}, pb0 {}, pb1 {}, pb2 {};

        float* const low0 = out.low[0];
        float* const low1 = out.low[1];
        float* const mid0 = out.mid[0];
        float* const mid1 = out.mid[1];
        float* const high0 = out.high[0];
        float* const high1 = out.high[1];

        constexpr size_t depth = 2 * order;   // sections in the pipeline

        const auto step = [&] (size_t i, auto partial)
        {
            constexpr bool isPartial = decltype (partial)::value;
            const auto active = [&] (size_t k) { return ! isPartial || (i >= k && i - k < n); };

            // last section first, so that each one reads its predecessor's previous output
            if (active (7))
            {
                const Lanes y = section (pb2, b13, b23, B);
                const size_t j = i - 7;
                high0[j] = y[0];
                high1[j] = y[1];
                mid0[j] = y[2];
                mid1[j] = y[3];
            }
            if (active (6))  pb2 = section (pb1, b12, b22, B);
            if (active (5))  pb1 = section (pb0, b11, b21, B);
            if (active (4))
            {
                const size_t j = i - 4;
                pb0 = section (Lanes { in0[j], in1[j], pa3[2], pa3[3] }, b10, b20, B);
            }
            if (active (3))
            {
                pa3 = section (pa2, a13, a23, A);
                low0[i - 3] = pa3[0];
                low1[i - 3] = pa3[1];
            }
            if (active (2))  pa2 = section (pa1, a12, a22, A);
            if (active (1))  pa1 = section (pa0, a11, a21, A);
            if (active (0))
            {
                const float x0 = in0[i], x1 = in1[i];
                pa0 = section (Lanes { x0, x1, x0, x1 }, a10, a20, A);
            }
        };

        using Partial = std::true_type;
        using Full = std::false_type;

        const size_t steps = n + depth - 1;
        const size_t fullBegin = depth - 1;            // first step at which every section has a sample
        const size_t fullEnd = n;                      // one past the last such step

        size_t i = 0;
        for (; i < std::min (fullBegin, steps); ++i)
            step (i, Partial {});
        for (; i < fullEnd; ++i)
            step (i, Full {});
        for (; i < steps; ++i)
            step (i, Partial {});

        stateA1[0] = a10; stateA1[1] = a11; stateA1[2] = a12; stateA1[3] = a13;
        stateA2[0] = a20; stateA2[1] = a21; stateA2[2] = a22; stateA2[3] = a23;
        stateB1[0] = b10; stateB1[1] = b11; stateB1[2] = b12; stateB1[3] = b13;
        stateB2[0] = b20; stateB2[1] = b21; stateB2[2] = b22; stateB2[3] = b23;
    }

    // The four values of group g's section k (s1 or s2) in a pair's memory are the group's four lanes.
    static void load (const float* pairStates, int g, Lanes* s1, Lanes* s2) noexcept
    {
        for (int k = 0; k < order; ++k)
        {
            std::memcpy (&s1[k], pairStates + pairIndex (0, k, g, 0, 0), sizeof (Lanes));
            std::memcpy (&s2[k], pairStates + pairIndex (1, k, g, 0, 0), sizeof (Lanes));
        }
    }

    static void store (float* pairStates, int g, const Lanes* s1, const Lanes* s2) noexcept
    {
        for (int k = 0; k < order; ++k)
        {
            std::memcpy (pairStates + pairIndex (0, k, g, 0, 0), &s1[k], sizeof (Lanes));
            std::memcpy (pairStates + pairIndex (1, k, g, 0, 0), &s2[k], sizeof (Lanes));
        }
    }
};

#if KALVOR_CROSSOVER_WIDE
/*  The same pipeline on eight-lane vectors (AVX, without fused multiply-add, so
    every lane computes exactly what the four-lane kernel computes). Lanes 0-3
    hold group A, lanes 4-7 group B, and group B runs four samples behind:
    vector section k works on sample i - k in group A and on sample i - 4 - k in
    group B. At step i all four vector sections read only outputs of step i - 1.
*/
namespace
{
    typedef float WideLanes __attribute__ ((vector_size (32)));
    typedef int WideMask __attribute__ ((vector_size (32)));

    struct WideCoefficients
    {
        WideLanes b0, b1, b2, a1, a2;
    };

    struct WidePipeline
    {
        WideLanes s1[ThreeBandsEqualizer::order], s2[ThreeBandsEqualizer::order];
        WideLanes y[ThreeBandsEqualizer::order];     // each section's output of the previous step
    };

    __attribute__ ((always_inline))
    inline void wideSection (const WideLanes& x, WideLanes& s1, WideLanes& s2, const WideCoefficients& c, WideLanes& y) noexcept
    {
        y = c.b0 * x + s1;
        s1 = (c.b1 * x + s2) - c.a1 * y;
        s2 = c.b2 * x - c.a2 * y;
    }

    /** Runs vector section k on its input; in a partial step only the halves that have a sample keep their new state. */
    template <bool partial>
    __attribute__ ((always_inline))
    inline void advance (size_t k, const WideLanes& input, bool activeA, bool activeB, WidePipeline& p, const WideCoefficients& c) noexcept
    {
        if (! partial)
        {
            wideSection (input, p.s1[k], p.s2[k], c, p.y[k]);
            return;
        }

        WideLanes s1 = p.s1[k], s2 = p.s2[k];
        wideSection (input, s1, s2, c, p.y[k]);
        const int a = activeA ? -1 : 0, b = activeB ? -1 : 0;
        const WideMask m { a, a, a, a, b, b, b, b };
        p.s1[k] = m ? s1 : p.s1[k];
        p.s2[k] = m ? s2 : p.s2[k];
    }

    template <bool partial>
    __attribute__ ((always_inline))
    inline void wideStep (size_t i, size_t n, const float* in0, const float* in1,
                          float* const* outputs, WidePipeline& p, const WideCoefficients& c) noexcept
    {
        const auto activeA = [n, i] (size_t k) { return i >= k && i - k < n; };
        const auto activeB = [n, i] (size_t k) { return i >= k + 4 && i - 4 - k < n; };

        const float x0 = (! partial || i < n) ? in0[i] : 0.0f;
        const float x1 = (! partial || i < n) ? in1[i] : 0.0f;
        const bool delayedValid = ! partial || activeB (0);
        const float d0 = delayedValid ? in0[i - 4] : 0.0f;
        const float d1 = delayedValid ? in1[i - 4] : 0.0f;

        const WideLanes y3 = p.y[3];
        const WideLanes first { x0, x1, x0, x1, d0, d1, y3[2], y3[3] };
        const WideLanes second = p.y[0], third = p.y[1], fourth = p.y[2];

        advance<partial> (0, first, activeA (0), activeB (0), p, c);
        advance<partial> (1, second, activeA (1), activeB (1), p, c);
        advance<partial> (2, third, activeA (2), activeB (2), p, c);
        advance<partial> (3, fourth, activeA (3), activeB (3), p, c);

        const WideLanes out = p.y[3];

        if (! partial || activeA (3))
        {
            outputs[0][i - 3] = out[0];
            outputs[1][i - 3] = out[1];
        }

        if (! partial || activeB (3))
        {
            const size_t j = i - 7;
            outputs[2][j] = out[4];
            outputs[3][j] = out[5];
            outputs[4][j] = out[6];
            outputs[5][j] = out[7];
        }
    }

    /** A full step that hands its last section's output back instead of storing it. */
    __attribute__ ((always_inline))
    inline void fullStep (size_t i, const float* in0, const float* in1, WidePipeline& p,
                          const WideCoefficients& c, WideLanes& out) noexcept
    {
        const float x0 = in0[i], x1 = in1[i];
        const WideLanes y3 = p.y[3];
        const WideLanes first { x0, x1, x0, x1, in0[i - 4], in1[i - 4], y3[2], y3[3] };
        const WideLanes second = p.y[0], third = p.y[1], fourth = p.y[2];

        advance<false> (0, first, true, true, p, c);
        advance<false> (1, second, true, true, p, c);
        advance<false> (2, third, true, true, p, c);
        advance<false> (3, fourth, true, true, p, c);

        out = p.y[3];
    }

    /** Four full steps, each output written four samples at once (wide stores, which the
        readers' wide loads can take over directly). */
    __attribute__ ((always_inline))
    inline void fullSteps4 (size_t i, const float* in0, const float* in1, float* const* outputs,
                            WidePipeline& p, const WideCoefficients& c) noexcept
    {
        typedef float Quad __attribute__ ((vector_size (16)));

        WideLanes o0, o1, o2, o3;
        fullStep (i, in0, in1, p, c, o0);
        fullStep (i + 1, in0, in1, p, c, o1);
        fullStep (i + 2, in0, in1, p, c, o2);
        fullStep (i + 3, in0, in1, p, c, o3);

        // Transposed in registers: u0 = [ lane 0 of o0..o3 | lane 4 of o0..o3 ], u1 the same for
        // lanes 1 and 5, u2 for 2 and 6, u3 for 3 and 7 (lanes 2 and 3 feed group B only).
        const WideLanes t0 = __builtin_shufflevector (o0, o1, 0, 8, 1, 9, 4, 12, 5, 13);
        const WideLanes t1 = __builtin_shufflevector (o2, o3, 0, 8, 1, 9, 4, 12, 5, 13);
        const WideLanes t2 = __builtin_shufflevector (o0, o1, 2, 10, 3, 11, 6, 14, 7, 15);
        const WideLanes t3 = __builtin_shufflevector (o2, o3, 2, 10, 3, 11, 6, 14, 7, 15);
        const WideLanes u0 = __builtin_shufflevector (t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
        const WideLanes u1 = __builtin_shufflevector (t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
        const WideLanes u2 = __builtin_shufflevector (t2, t3, 0, 1, 8, 9, 4, 5, 12, 13);
        const WideLanes u3 = __builtin_shufflevector (t2, t3, 2, 3, 10, 11, 6, 7, 14, 15);

        const auto store = [] (const WideLanes& v, int half, float* destination)
        {
            Quad q;
            std::memcpy (&q, reinterpret_cast<const char*> (&v) + half * sizeof (Quad), sizeof (q));
            std::memcpy (destination, &q, sizeof (q));
        };

        store (u0, 0, outputs[0] + i - 3);
        store (u1, 0, outputs[1] + i - 3);
        store (u0, 1, outputs[2] + i - 7);
        store (u1, 1, outputs[3] + i - 7);
        store (u2, 1, outputs[4] + i - 7);
        store (u3, 1, outputs[5] + i - 7);
    }

    /** The memory of the four vector sections as group A's halves had it after their last sample. */
    struct KeptHalves
    {
        WideLanes s1[ThreeBandsEqualizer::order], s2[ThreeBandsEqualizer::order];
    };

    constexpr WideMask groupAHalf { -1, -1, -1, -1, 0, 0, 0, 0 };

    /** Gives the group B half of section k the memory its run started with (still in pairStates). */
    __attribute__ ((always_inline))
    inline void takeInitialGroupB (WidePipeline& p, int k, const float* pairStates) noexcept
    {
        WideLanes s1, s2;
        std::memcpy (&s1, pairStates + 8 * k, sizeof (s1));
        std::memcpy (&s2, pairStates + 8 * (ThreeBandsEqualizer::order + k), sizeof (s2));
        p.s1[k] = groupAHalf ? p.s1[k] : s1;
        p.s2[k] = groupAHalf ? p.s2[k] : s2;
    }

    /*  The first and last seven steps of a run of at least eight samples, with the active
        halves of each section known at compile time: filling, step I (0..6); draining, step
        n + I. A section with no sample in either half is skipped (its state stays, and its
        output is read only by sections that have no sample either).

        A section with a sample in one half only runs in both: the other half's lanes compute
        values nobody reads (lanes never mix), and its memory is put right once. While filling,
        group B's half of section k has no sample before step k + 4: at that step it takes back
        the memory the run started with (takeInitialGroupB; for section 3 at step 7, after the
        filling steps). While draining, group A's half of section k has had its last sample
        before step k: its memory is kept then and put back when the run ends (restoreGroupA).
    */
    template <size_t I, bool draining>
    struct KnownStep
    {
        static constexpr bool activeA (size_t k) noexcept   { return draining ? I < k : I >= k; }
        static constexpr bool activeB (size_t k) noexcept   { return draining ? I < k + 4 : I >= k + 4; }

        template <size_t k>
        __attribute__ ((always_inline))
        static inline void advance (const WideLanes& input, WidePipeline& p, const WideCoefficients& c,
                                    const float* initial, KeptHalves& finalA) noexcept
        {
            constexpr bool a = activeA (k), b = activeB (k);

            if constexpr (! a && ! b)
                return;

            if constexpr (! draining && I == k + 4)
            {
                takeInitialGroupB (p, (int) k, initial);
            }

            if constexpr (draining && I == k)
            {
                finalA.s1[k] = p.s1[k];
                finalA.s2[k] = p.s2[k];
            }

            wideSection (input, p.s1[k], p.s2[k], c, p.y[k]);
        }

        __attribute__ ((always_inline))
        static inline void run (size_t n, const float* in0, const float* in1, float* const* outputs, WidePipeline& p,
                                const WideCoefficients& c, const float* initial, KeptHalves& finalA) noexcept
        {
            const size_t i = draining ? n + I : I;

            const float x0 = draining ? 0.0f : in0[i];
            const float x1 = draining ? 0.0f : in1[i];
            const float d0 = activeB (0) ? in0[i - 4] : 0.0f;
            const float d1 = activeB (0) ? in1[i - 4] : 0.0f;

            const WideLanes y3 = p.y[3];
            const WideLanes first { x0, x1, x0, x1, d0, d1, y3[2], y3[3] };
            const WideLanes second = p.y[0], third = p.y[1], fourth = p.y[2];

            advance<0> (first, p, c, initial, finalA);
            advance<1> (second, p, c, initial, finalA);
            advance<2> (third, p, c, initial, finalA);
            advance<3> (fourth, p, c, initial, finalA);

            const WideLanes out = p.y[3];

            if constexpr (activeA (3))
            {
                outputs[0][i - 3] = out[0];
                outputs[1][i - 3] = out[1];
            }

            if constexpr (activeB (3))
            {
                const size_t j = i - 7;
                outputs[2][j] = out[4];
                outputs[3][j] = out[5];
                outputs[4][j] = out[6];
                outputs[5][j] = out[7];
            }
        }
    };

    __attribute__ ((always_inline))
    inline void restoreGroupA (WidePipeline& p, const KeptHalves& finalA) noexcept
    {
        #pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
        {
            p.s1[k] = groupAHalf ? finalA.s1[k] : p.s1[k];
            p.s2[k] = groupAHalf ? finalA.s2[k] : p.s2[k];
        }
    }

    template <bool draining, size_t... Is>
    __attribute__ ((always_inline))
    inline void knownSteps (std::index_sequence<Is...>, size_t n, const float* in0, const float* in1, float* const* outputs,
                            WidePipeline& p, const WideCoefficients& c, const float* initial, KeptHalves& finalA) noexcept
    {
        (KnownStep<Is, draining>::run (n, in0, in1, outputs, p, c, initial, finalA), ...);
    }

    /*  Runs a pair of channels on their memory (pairStates, in the pair layout, which is the
        pipeline's own: s1 of sections 0-3, then s2). Returns false when the memory it leaves
        may hold a value that is not finite: the sum of all state lanes is then NaN or infinite
        (the sum can only overflow for values near the float limit; the caller then checks
        each channel on its own).
    */
    __attribute__ ((always_inline))
    inline bool runWideBody (const float* in0, const float* in1, float* const* outputs, size_t n,
                  const float* coefficients,    // b0 b1 b2 a1 a2, eight lanes each (group A, then group B)
                  float* pairStates) noexcept
    {
        WideCoefficients c;
        std::memcpy (&c.b0, coefficients, sizeof (WideLanes));
        std::memcpy (&c.b1, coefficients + 8, sizeof (WideLanes));
        std::memcpy (&c.b2, coefficients + 16, sizeof (WideLanes));
        std::memcpy (&c.a1, coefficients + 24, sizeof (WideLanes));
        std::memcpy (&c.a2, coefficients + 32, sizeof (WideLanes));

        constexpr size_t s2Offset = pairIndex (1, 0, 0, 0, 0);

        WidePipeline p;
        #pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
        {
            std::memcpy (&p.s1[k], pairStates + 8 * k, sizeof (WideLanes));
            std::memcpy (&p.s2[k], pairStates + s2Offset + 8 * k, sizeof (WideLanes));
            p.y[k] = WideLanes {};
        }

        constexpr size_t depth = 8;
        const size_t steps = n + depth - 1;
        const size_t fullBegin = depth - 1;

        if (n >= depth)
        {
            // the memory the run started with stays in pairStates until the run ends
            KeptHalves finalA;
            const float* const initial = pairStates;

            knownSteps<false> (std::make_index_sequence<depth - 1>(), n, in0, in1, outputs, p, c, initial, finalA);
            takeInitialGroupB (p, 3, initial);
            size_t i = fullBegin;
            for (; i + 4 <= n; i += 4)
                fullSteps4 (i, in0, in1, outputs, p, c);
            for (; i < n; ++i)
                wideStep<false> (i, n, in0, in1, outputs, p, c);
            knownSteps<true> (std::make_index_sequence<depth - 1>(), n, in0, in1, outputs, p, c, initial, finalA);
            restoreGroupA (p, finalA);
        }
        else
        {
            size_t i = 0;
            for (; i < std::min (fullBegin, steps); ++i)
                wideStep<true> (i, n, in0, in1, outputs, p, c);
            for (; i < steps; ++i)
                wideStep<true> (i, n, in0, in1, outputs, p, c);
        }

        WideLanes sum {};
        #pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
        {
            std::memcpy (pairStates + 8 * k, &p.s1[k], sizeof (WideLanes));
            std::memcpy (pairStates + s2Offset + 8 * k, &p.s2[k], sizeof (WideLanes));
            sum += p.s1[k] + p.s2[k];
        }

        // A lane is NaN exactly when its sum is NaN or infinite, and a NaN survives the folding.
        typedef float Quad __attribute__ ((vector_size (16)));
        const WideLanes check = sum * 0.0f;
        Quad lower, upper;
        std::memcpy (&lower, &check, sizeof (lower));
        std::memcpy (&upper, reinterpret_cast<const char*> (&check) + sizeof (lower), sizeof (upper));
        Quad folded = lower + upper;
        folded += __builtin_shufflevector (folded, folded, 2, 3, 0, 1);
        folded += __builtin_shufflevector (folded, folded, 1, 0, 3, 2);
        return ! std::isnan (folded[0]);
    }

    // The same pipeline for processors with AVX, and for those with AVX-512, whose 32 vector
    // registers hold the whole pipeline. Contraction into fused multiply-adds is off, so every
    // variant computes exactly the same values.
    __attribute__ ((target ("avx")))
    bool runWideAvx (const float* in0, const float* in1, float* const* outputs, size_t n,
                     const float* coefficients, float* pairStates) noexcept
    {
        return runWideBody (in0, in1, outputs, n, coefficients, pairStates);
    }

   #if defined (__clang__)
    __attribute__ ((target ("avx512f,avx512vl")))
   #else
    __attribute__ ((target ("avx512f,avx512vl"), optimize ("fp-contract=off")))
   #endif
    bool runWideAvx512 (const float* in0, const float* in1, float* const* outputs, size_t n,
                        const float* coefficients, float* pairStates) noexcept
    {
        return runWideBody (in0, in1, outputs, n, coefficients, pairStates);
    }

    ThreeBandsEqualizer::VectorPath fastestSupportedPath() noexcept
    {
        static const auto path = __builtin_cpu_supports ("avx512vl") && __builtin_cpu_supports ("avx512f")
                                   ? ThreeBandsEqualizer::eightLanesAvx512
                                   : (__builtin_cpu_supports ("avx") ? ThreeBandsEqualizer::eightLanesAvx
                                                                     : ThreeBandsEqualizer::fourLanes);
        return path;
    }
}
#endif

void ThreeBandsEqualizer::Deleter::operator() (float* p) const noexcept   { VectorOps::release (p); }

ThreeBandsEqualizer::ThreeBandsEqualizer()
    : zeros (VectorOps::allocate (maxBlockSize)),
      sink (VectorOps::allocate (3 * maxBlockSize))
{
    blockSize = maxBlockSize;
    allocateChannels (numChannels);
}

ThreeBandsEqualizer::~ThreeBandsEqualizer() = default;

void ThreeBandsEqualizer::allocateChannels (int32_t channels)
{
    channels = std::max<int32_t> (channels, 0);

    if (channels != allocatedChannels || bandStorage == nullptr)
    {
        bandStorage.reset (VectorOps::allocate ((size_t) std::max<int32_t> (channels, 1) * 3 * maxBlockSize));
        allocatedChannels = channels;
    }

    states.assign ((size_t) (channels + 1) / 2 * statesPerPair, 0.0f);
    memoryChanged();
    resolveBandPointers();
}

void ThreeBandsEqualizer::resolveBandPointers() noexcept
{
    bandPointers.resize ((size_t) allocatedChannels);

    for (size_t c = 0; c < bandPointers.size(); ++c)
    {
        float* const own = bandStorage.get() + c * 3 * maxBlockSize;
        const bool handedOver = c < callerBands.size() && callerBands[c][low] != nullptr;
        bandPointers[c] = handedOver ? callerBands[c] : BandPointers { own, own + maxBlockSize, own + 2 * maxBlockSize };
    }

    if (bandPointers.size() >= 2)
    {
        const BandPointers& bands0 = bandPointers[0];
        const BandPointers& bands1 = bandPointers[1];
        firstPairOutputs = { bands0[low], bands1[low], bands0[high], bands1[high], bands0[mid], bands1[mid] };
    }

    if (bandPointers.empty())
    {
        lowBuffer = bandStorage.get();
        midBuffer = lowBuffer + maxBlockSize;
        highBuffer = midBuffer + maxBlockSize;
    }
    else
    {
        showBandsOf (0);
    }
}

void ThreeBandsEqualizer::setBandBuffers (uint64_t channel, float* lowBand, float* midBand, float* highBand)
{
    const bool complete = lowBand != nullptr && midBand != nullptr && highBand != nullptr;

    if (channel >= callerBands.size())
    {
        if (! complete)
            return;

        callerBands.resize ((size_t) channel + 1, BandPointers {});
    }

    callerBands[(size_t) channel] = complete ? BandPointers { lowBand, midBand, highBand } : BandPointers {};
    resolveBandPointers();
}

void ThreeBandsEqualizer::prepare (int32_t newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (std::max<int32_t> (newNumChannels, 0), newSampleRate);
    blockSize = maxBlockSize;
    allocateChannels (numChannels);
    gain.prepare (numChannels, newSampleRate);
    designedRate = -1.0f;
}

void ThreeBandsEqualizer::reset()
{
}

void ThreeBandsEqualizer::clearState() noexcept
{
    std::fill (states.begin(), states.end(), 0.0f);
    memoryChanged();
}

namespace
{
    std::atomic<uint64_t> nextIdentity { 1 };
}

ThreeBandsEqualizer::MemoryVersion ThreeBandsEqualizer::newIdentity() noexcept
{
    return { nextIdentity.fetch_add (1, std::memory_order_relaxed), 0 };
}

bool ThreeBandsEqualizer::hasSameMemoryAs (const ThreeBandsEqualizer& other) const noexcept
{
    // Nothing has changed on either side since this memory was copied from the other's.
    if (copiedFrom == other.version && version.changes == changesAfterCopy)
        return true;

    return states.size() == other.states.size()
        && (states.empty() || std::memcmp (states.data(), other.states.data(), states.size() * sizeof (float)) == 0);
}

void ThreeBandsEqualizer::copyMemoryFrom (const ThreeBandsEqualizer& other) noexcept
{
    if (states.size() != other.states.size())
        return;

    std::copy (other.states.begin(), other.states.end(), states.begin());
    memoryChanged();
    copiedFrom = other.version;
    changesAfterCopy = version.changes;
}

void ThreeBandsEqualizer::designCoefficients (float lowFrequency, float highFrequency) noexcept
{
    const float rate = (float) sampleRate;

    if (rate != designedRate)
    {
        lowLowPass.sampleRate = lowHighPass.sampleRate = highLowPass.sampleRate = highHighPass.sampleRate = rate;
        designedLow = designedHigh = std::nanf ("");
    }

    if (! (lowFrequency == designedLow))
    {
        lowLowPass.design (lowFrequency, crossoverQ, 0.0f, BiquadCoefficients::lowPass);
        lowHighPass.design (lowFrequency, crossoverQ, 0.0f, BiquadCoefficients::highPass);
        designedLow = lowFrequency;
    }

    if (! (highFrequency == designedHigh))
    {
        highLowPass.design (highFrequency, crossoverQ, 0.0f, BiquadCoefficients::lowPass);
        highHighPass.design (highFrequency, crossoverQ, 0.0f, BiquadCoefficients::highPass);
        designedHigh = highFrequency;
    }

    designedRate = rate;

    // The eight-lane layout of the coefficients: per field, group A's four lanes then group B's.
    const BiquadCoefficients* const lanes[8] = { &lowLowPass, &lowLowPass, &lowHighPass, &lowHighPass,
                                                 &highHighPass, &highHighPass, &highLowPass, &highLowPass };
    for (int l = 0; l < 8; ++l)
    {
        wideCoefficients[l] = lanes[l]->b0;
        wideCoefficients[8 + l] = lanes[l]->b1;
        wideCoefficients[16 + l] = lanes[l]->b2;
        wideCoefficients[24 + l] = lanes[l]->a1;
        wideCoefficients[32 + l] = lanes[l]->a2;
    }
}

bool ThreeBandsEqualizer::runPair (const float* in0, const float* in1, const BandPointers& bands0, const BandPointers& bands1,
                                   size_t n, float* pairStates) const noexcept
{
   #if KALVOR_CROSSOVER_WIDE
    const VectorPath path = std::min (fastestPath, fastestSupportedPath());

    if (path != fourLanes)
    {
        float* const outputs[6] = { bands0[low], bands1[low], bands0[high], bands1[high], bands0[mid], bands1[mid] };
        return path == eightLanesAvx512 ? runWideAvx512 (in0, in1, outputs, n, wideCoefficients, pairStates)
                                        : runWideAvx (in0, in1, outputs, n, wideCoefficients, pairStates);
    }
   #endif

    Lanes a1[order], a2[order], b1[order], b2[order];
    Kernel::load (pairStates, 0, a1, a2);
    Kernel::load (pairStates, 1, b1, b2);

    const Kernel::Outputs out { { bands0[low], bands1[low] }, { bands0[mid], bands1[mid] }, { bands0[high], bands1[high] } };
    const auto coefficientsA = Kernel::makeCoefficients (lowLowPass, lowHighPass);
    const auto coefficientsB = Kernel::makeCoefficients (highHighPass, highLowPass);
    Kernel::run (in0, in1, out, n, coefficientsA, coefficientsB, a1, a2, b1, b2);

    Kernel::store (pairStates, 0, a1, a2);
    Kernel::store (pairStates, 1, b1, b2);
    return isFinite (pairStates, valuesPerPair, 1);
}

void ThreeBandsEqualizer::clearNonFiniteChannels (float* pairStates) noexcept
{
    for (size_t ch = 0; ch < 2; ++ch)
        if (! isFinite (pairStates + ch, valuesPerPair / 2, 2))
            for (size_t i = ch; i < valuesPerPair; i += 2)
                pairStates[i] = 0.0f;
}

void ThreeBandsEqualizer::runAlone (const float* samples, uint64_t channel, size_t n) noexcept
{
    // The channel takes its lanes of its pair; the partner's lanes run on silence into the sink,
    // and the partner's memory is put back as it was.
    float* const pairStates = states.data() + (size_t) (channel / 2) * statesPerPair;
    const size_t lane = (size_t) (channel % 2);
    const uint64_t partner = channel ^ 1;
    const bool partnerExists = partner < (uint64_t) allocatedChannels;

    float kept[valuesPerPair / 2];
    if (partnerExists)
        for (size_t i = 0; i < valuesPerPair / 2; ++i)
            kept[i] = pairStates[2 * i + (lane ^ 1)];

    float* const sinkBand = sink.get();
    const BandPointers sinkBands { sinkBand, sinkBand + maxBlockSize, sinkBand + 2 * maxBlockSize };
    const float* const silence = zeros.get();

    const bool finite = lane == 0 ? runPair (samples, silence, bandPointers[(size_t) channel], sinkBands, n, pairStates)
                                  : runPair (silence, samples, sinkBands, bandPointers[(size_t) channel], n, pairStates);

    if (partnerExists)
        for (size_t i = 0; i < valuesPerPair / 2; ++i)
            pairStates[2 * i + (lane ^ 1)] = kept[i];

    if (! finite)
        clearNonFiniteChannels (pairStates);
}

void ThreeBandsEqualizer::finishChannel (float* samples, uint64_t channel, size_t n,
                                         const ThreeBandsEqualizerParameters& params) noexcept
{
    const BandPointers& bands = bandPointers[(size_t) channel];

    if (! isUnity (params.lowGain))   gain.process (bands[low], (uint32_t) n, params.lowGain);
    if (! isUnity (params.midGain))   gain.process (bands[mid], (uint32_t) n, params.midGain);
    if (! isUnity (params.highGain))  gain.process (bands[high], (uint32_t) n, params.highGain);

    if (sumBands)
    {
        VectorOps::add (bands[low], bands[mid], samples, n);
        VectorOps::add (samples, bands[high], samples, n);
    }
}

void ThreeBandsEqualizer::process (float* samples, uint64_t n, uint64_t channel, ThreeBandsEqualizerParameters params)
{
    if (channel >= (uint64_t) allocatedChannels)
        return;

    const ScopedFlushDenormals noDenormals;

    memoryChanged();

    for (uint64_t done = 0; done < n; done += maxBlockSize)
    {
        const size_t count = (size_t) std::min<uint64_t> (maxBlockSize, n - done);
        const ThreeBandsEqualizerParameters chunkParams { offsetBy (params.lowFrequency, done), offsetBy (params.highFrequency, done),
                                                          offsetBy (params.lowGain, done), offsetBy (params.midGain, done),
                                                          offsetBy (params.highGain, done) };
        updateCoefficients (params.lowFrequency.at (done), params.highFrequency.at (done));
        runAlone (samples + done, channel, count);
        finishChannel (samples + done, channel, count, chunkParams);
    }

    if (n > 0)
        showBandsOf (channel);
}

void ThreeBandsEqualizer::processChannels (float* const* channels, uint64_t numChannelsToProcess, uint64_t n,
                                           const ThreeBandsEqualizerParameters& params)
{
    // Band gains at 0 dB leave the bands as they are: a split without a sum then ends with the filters.
    const bool finishing = sumBands || ! (isUnity (params.lowGain) && isUnity (params.midGain) && isUnity (params.highGain));

    // The usual call, a stereo split of one sub-block: the pair runs once.
    if (numChannelsToProcess == 2 && allocatedChannels >= 2 && n > 0 && n <= maxBlockSize && ! finishing)
    {
        const ScopedFlushDenormals noDenormals;
        memoryChanged();
        updateCoefficients (params.lowFrequency.at (0), params.highFrequency.at (0));

       #if KALVOR_CROSSOVER_WIDE
        const VectorPath path = std::min (fastestPath, fastestSupportedPath());
        const bool finite = path == eightLanesAvx512 ? runWideAvx512 (channels[0], channels[1], firstPairOutputs.data(), (size_t) n, wideCoefficients, states.data())
                          : path == eightLanesAvx ? runWideAvx (channels[0], channels[1], firstPairOutputs.data(), (size_t) n, wideCoefficients, states.data())
                                                  : runPair (channels[0], channels[1], bandPointers[0], bandPointers[1], (size_t) n, states.data());
       #else
        const bool finite = runPair (channels[0], channels[1], bandPointers[0], bandPointers[1], (size_t) n, states.data());
       #endif

        if (! finite)
            clearNonFiniteChannels (states.data());

        showBandsOf (1);
        return;
    }

    processChannelsInChunks (channels, numChannelsToProcess, n, params, finishing);
}

void ThreeBandsEqualizer::processChannelsInChunks (float* const* channels, uint64_t numChannelsToProcess, uint64_t n,
                                                   const ThreeBandsEqualizerParameters& params, bool finishing) noexcept
{
    const uint64_t count = std::min<uint64_t> (numChannelsToProcess, (uint64_t) allocatedChannels);

    if (count == 0 || n == 0)
        return;

    const ScopedFlushDenormals noDenormals;
    memoryChanged();

    for (uint64_t done = 0; done < n; done += maxBlockSize)
    {
        const size_t length = (size_t) std::min<uint64_t> (maxBlockSize, n - done);

        // Each chunk is designed from the frequencies at its first sample.
        updateCoefficients (params.lowFrequency.at (done), params.highFrequency.at (done));

        for (uint64_t c = 0; c + 1 < count; c += 2)
        {
            float* const pairStates = states.data() + (size_t) (c / 2) * statesPerPair;

            if (! runPair (channels[c] + done, channels[c + 1] + done, bandPointers[(size_t) c], bandPointers[(size_t) c + 1],
                           length, pairStates))
                clearNonFiniteChannels (pairStates);
        }

        if (count % 2 != 0)
            runAlone (channels[count - 1] + done, count - 1, length);

        if (finishing)
        {
            const ThreeBandsEqualizerParameters chunkParams { offsetBy (params.lowFrequency, done), offsetBy (params.highFrequency, done),
                                                              offsetBy (params.lowGain, done), offsetBy (params.midGain, done),
                                                              offsetBy (params.highGain, done) };
            for (uint64_t c = 0; c < count; ++c)
                finishChannel (channels[c] + done, c, length, chunkParams);
        }
    }

    showBandsOf (count - 1);
}
