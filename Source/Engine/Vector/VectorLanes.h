#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined (__GNUC__)
 #define KALVOR_ALWAYS_INLINE inline __attribute__ ((always_inline))
#else
 #define KALVOR_ALWAYS_INLINE inline
#endif

/**
    N float lanes (4 or 8) in the compiler's vector types, with the level
    conversions of FastMath written once for any width.

    Every lane computes exactly what FastMath's scalar and SSE2 code computes
    (the same operations in the same order, no fused multiply-add), so a block
    function may run eight lanes where the processor has AVX2, four elsewhere,
    and give the same bits. Eight-lane code is only compiled inside functions
    built for AVX2 (the functions here are always inlined into them).
*/
#if (defined (__x86_64__) || defined (__i386__)) && defined (__GNUC__)
 #define KALVOR_EIGHT_LANES 1
 /** Marks a function built for processors with AVX2 (call it only when eightLanesAvailable()). */
 #define KALVOR_EIGHT_LANE_BUILD __attribute__ ((target ("avx2")))
#else
 #define KALVOR_EIGHT_LANES 0
 #define KALVOR_EIGHT_LANE_BUILD
#endif

/** True when this processor runs the eight-lane (AVX2) builds. The first call makes the check:
    let it happen before audio runs (the engine's constructors call it). */
inline bool eightLanesAvailable() noexcept
{
   #if KALVOR_EIGHT_LANES
    static const bool avx2 = __builtin_cpu_supports ("avx2");
    return avx2;
   #else
    return false;
   #endif
}

/** The widest lane count this build can run: 8 on x86, 4 elsewhere. */
constexpr int widestLanes = KALVOR_EIGHT_LANES ? 8 : 4;

/** Marks a function the loader builds twice, for the given instruction set (without fused
    multiply-add, so with the same bits) and for the baseline, and picks one at load time:
    KALVOR_CLONED_FOR ("avx2"). GCC only; ThreadSanitizer instruments the clones' resolver, which
    the loader runs before the sanitizer has started, so such builds take the baseline only. */
#if (defined (__x86_64__) || defined (__i386__)) && defined (__GNUC__) && ! defined (__clang__) \
     && ! defined (__SANITIZE_THREAD__)
 #define KALVOR_CLONED_FOR(isa) __attribute__ ((target_clones (isa, "default")))
#else
 #define KALVOR_CLONED_FOR(isa)
#endif

/** Code between these two marks may take and give eight-lane values: they only ever live inside
    AVX2 functions, so the warning about passing them to functions built without AVX does not apply. */
#if defined (__GNUC__)     // GCC and clang
 #define KALVOR_NEVER_INLINE __attribute__ ((noinline))
 #define KALVOR_SCALAR_TAIL _Pragma ("GCC unroll 1")
 #define KALVOR_EIGHT_LANE_VALUES_BEGIN _Pragma ("GCC diagnostic push") _Pragma ("GCC diagnostic ignored \"-Wpsabi\"")
 #define KALVOR_EIGHT_LANE_VALUES_END _Pragma ("GCC diagnostic pop")
#else
 #define KALVOR_NEVER_INLINE
 #define KALVOR_SCALAR_TAIL
 #define KALVOR_EIGHT_LANE_VALUES_BEGIN
 #define KALVOR_EIGHT_LANE_VALUES_END
#endif

KALVOR_EIGHT_LANE_VALUES_BEGIN

namespace VectorLaneTypes
{
    template <int N> struct Of;

    template <> struct Of<4>
    {
        typedef float Floats __attribute__ ((vector_size (16)));
        typedef int32_t Ints __attribute__ ((vector_size (16)));
        typedef uint32_t Bits __attribute__ ((vector_size (16)));
    };

    template <> struct Of<8>
    {
        typedef float Floats __attribute__ ((vector_size (32)));
        typedef int32_t Ints __attribute__ ((vector_size (32)));
        typedef uint32_t Bits __attribute__ ((vector_size (32)));
    };
}

template <int N>
struct VectorLanes
{
    static_assert (N == 4 || N == 8, "four or eight lanes");
    static constexpr int lanes = N;

    using Floats = typename VectorLaneTypes::Of<N>::Floats;
    using Ints = typename VectorLaneTypes::Of<N>::Ints;
    using Bits = typename VectorLaneTypes::Of<N>::Bits;

    static KALVOR_ALWAYS_INLINE Floats load (const float* p) noexcept     { Floats v; std::memcpy (&v, p, sizeof v); return v; }
    static KALVOR_ALWAYS_INLINE void store (float* p, Floats v) noexcept  { std::memcpy (p, &v, sizeof v); }

    /** x in every lane. Written as an integer sum with zero (x's bits exactly), which the compiler
        broadcasts once and lifts out of loops; a constructor of float lanes is rebuilt lane by
        lane on every pass of a loop in the eight-lane builds. */
    static KALVOR_ALWAYS_INLINE Floats splat (float x) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        return (Floats) (Bits {} + bits);
    }

    /** a where the mask is set, else b. */
    static KALVOR_ALWAYS_INLINE Floats select (Ints mask, Floats a, Floats b) noexcept   { return mask ? a : b; }

    /** The SSE minimum and maximum: the second operand when either is NaN. */
    static KALVOR_ALWAYS_INLINE Floats min (Floats a, Floats b) noexcept  { return a < b ? a : b; }
    static KALVOR_ALWAYS_INLINE Floats max (Floats a, Floats b) noexcept  { return a > b ? a : b; }

    /** True when every lane of a comparison result is set. */
    static KALVOR_ALWAYS_INLINE bool allSet (Ints mask) noexcept
    {
        if constexpr (N == 8)
            mask &= swapHalves (mask);
        mask &= swapPairs (mask);
        mask &= swapNeighbours (mask);
        return mask[0] != 0;
    }

    /** The largest lane, for lanes that are never NaN (then the order of comparisons does not matter). */
    static KALVOR_ALWAYS_INLINE float maxOfLanes (Floats x) noexcept
    {
        if constexpr (N == 8)
            x = max (x, swapHalves (x));
        x = max (x, swapPairs (x));
        x = max (x, swapNeighbours (x));
        return x[0];
    }

    /** The larger of each lane pair of a's two halves in the lower half of the result, of b's in
        the upper half (lanes 0 and N/2 of the result, then, hold a lane of a and one of b). */
    static KALVOR_ALWAYS_INLINE Floats maxOfHalves (Floats a, Floats b) noexcept
    {
        if constexpr (N == 8)
            return max (__builtin_shufflevector (a, b, 0, 1, 2, 3, 8, 9, 10, 11), __builtin_shufflevector (a, b, 4, 5, 6, 7, 12, 13, 14, 15));
        else
            return max (__builtin_shufflevector (a, b, 0, 1, 4, 5), __builtin_shufflevector (a, b, 2, 3, 6, 7));
    }

    static KALVOR_ALWAYS_INLINE Floats abs (Floats x) noexcept   { return (Floats) ((Bits) x & 0x7fffffffu); }

    /** The lanes of x rearranged (lanes of Floats or Ints): the two halves of eight lanes
        exchanged, each pair of lanes with its neighbouring pair, each lane with its neighbour.
        __builtin_shufflevector takes constant lane numbers and is understood by GCC and clang alike. */
    template <typename V>
    static KALVOR_ALWAYS_INLINE V swapHalves (V x) noexcept
    {
        static_assert (N == 8, "halves of eight lanes");
        return __builtin_shufflevector (x, x, 4, 5, 6, 7, 0, 1, 2, 3);
    }

    template <typename V>
    static KALVOR_ALWAYS_INLINE V swapPairs (V x) noexcept
    {
        if constexpr (N == 8) return __builtin_shufflevector (x, x, 2, 3, 0, 1, 6, 7, 4, 5);
        else return __builtin_shufflevector (x, x, 2, 3, 0, 1);
    }

    template <typename V>
    static KALVOR_ALWAYS_INLINE V swapNeighbours (V x) noexcept
    {
        if constexpr (N == 8) return __builtin_shufflevector (x, x, 1, 0, 3, 2, 5, 4, 7, 6);
        else return __builtin_shufflevector (x, x, 1, 0, 3, 2);
    }

    /** FastMath::lnPositive lane by lane. */
    static KALVOR_ALWAYS_INLINE Floats lnPositive (Floats x) noexcept
    {
        const Bits bits = (Bits) x - 0x3f3504f3u;
        const Floats e = __builtin_convertvector ((Ints) bits >> 23, Floats);
        const Floats m = (Floats) ((bits & 0x007fffffu) + 0x3f3504f3u);
        const Floats one = splat (1.0f);
        const Floats s = (m - one) / (m + one);
        const Floats s2 = s * s;
        Floats p = splat (0.285714286f) + s2 * splat (0.222222222f);
        p = splat (0.4f) + s2 * p;
        p = splat (0.666666667f) + s2 * p;
        p = splat (2.0f) + s2 * p;
        return e * splat (0.693147181f) + s * p;
    }

    /** FastMath::expClamped lane by lane. */
    static KALVOR_ALWAYS_INLINE Floats expClamped (Floats x) noexcept
    {
        Floats t = x * splat (1.44269504f);
        t = max (t, splat (-126.0f));
        t = min (t, splat (127.0f));
        const Ints k = __builtin_convertvector (t + splat (128.5f), Ints) - 128;
        const Floats f = t - __builtin_convertvector (k, Floats);
        Floats p = splat (0.00133335581f) + f * splat (0.000154035304f);
        p = splat (0.00961812911f) + f * p;
        p = splat (0.0555041087f) + f * p;
        p = splat (0.240226507f) + f * p;
        p = splat (0.693147182f) + f * p;
        p = splat (1.0f) + f * p;
        const Floats scale = (Floats) ((Bits) (k + 127) << 23);
        return p * scale;
    }
};

//==============================================================================
/**
    The walk of an element-wise block function: N lanes at a time (eight where the processor has
    AVX2, four elsewhere), then four, then one sample at a time. Every sample gets exactly the
    arithmetic it would get with four lanes and a scalar tail, whichever N runs.

    A step is a small copyable object holding a block's pointers and values, with

        template <typename L> void lanes (size_t i) const noexcept    // samples i .. i + L::lanes - 1, L a VectorLanes
        void single (size_t i) const noexcept                         // sample i

    both always inlined. The leftovers after the widest lanes are at most a few samples: they run
    out of line, and only when there are any, so the loop of the usual block (a multiple of the
    lanes) carries no set-up for them; their scalar loop is not unrolled, for the same reason.
*/
struct LaneWalk
{
    /** Where the leftovers run: out of line (the usual choice), or in line, for a step whose loop
        keeps its loads and stores at indexed addresses only then. */
    enum class Leftovers { outOfLine, inLine };

    template <int N, Leftovers where = Leftovers::outOfLine, typename Step>
    static KALVOR_ALWAYS_INLINE void run (const Step& step, size_t n) noexcept
    {
        size_t i = 0;
        for (; i + N <= n; i += N)
            step.template lanes<VectorLanes<N>> (i);

        if constexpr (where == Leftovers::inLine)
            rest<N> (step, i, n);
        else if (i < n)
            leftovers (step, i, n);
    }

    /** The walk for each of a block's channels, stepOf (c) giving channel c's step: a stereo pair in
        one walk (one set-up for both), any other count one channel after another. */
    template <int N, typename StepOf>
    static KALVOR_ALWAYS_INLINE void runChannels (const StepOf& stepOf, int32_t channels, size_t n) noexcept
    {
        if (channels == 2)
            run<N> (both (stepOf (0), stepOf (1)), n);
        else
            for (int32_t c = 0; c < channels; ++c)
                run<N> (stepOf (c), n);
    }

    /** From sample i on: four lanes at a time, then one sample at a time. The step is taken by
        value, so the caller's copy stays in registers. */
    template <typename Step>
    static KALVOR_NEVER_INLINE void leftovers (Step step, size_t i, size_t n) noexcept
    {
        rest<8> (step, i, n);
    }

    /** After N lanes: four lanes (when N is wider), then one sample at a time. */
    template <int N, typename Step>
    static KALVOR_ALWAYS_INLINE void rest (const Step& step, size_t i, size_t n) noexcept
    {
        if constexpr (N > 4)
            for (; i + 4 <= n; i += 4)
                step.template lanes<VectorLanes<4>> (i);
        KALVOR_SCALAR_TAIL
        for (; i < n; ++i)
            step.single (i);
    }

    /** Two steps taken sample by sample in one walk, the first before the second. */
    template <typename First, typename Second>
    struct Both
    {
        First first;
        Second second;

        template <typename L>
        KALVOR_ALWAYS_INLINE void lanes (size_t i) const noexcept   { first.template lanes<L> (i); second.template lanes<L> (i); }
        KALVOR_ALWAYS_INLINE void single (size_t i) const noexcept  { first.single (i); second.single (i); }
    };

    template <typename First, typename Second>
    static KALVOR_ALWAYS_INLINE Both<First, Second> both (First first, Second second) noexcept  { return { first, second }; }
};

//==============================================================================
/**
    A block function in its two builds, for eight lanes (AVX2) and for four, and the choice between
    them. Body is a class with

        template <int N> static R run (Args...) noexcept

    always inlined; Signature is R (Args...). No vector is passed between the builds and their
    callers (clang refuses an eight-lane argument between functions built for different targets).
*/
template <typename Body, typename Signature>
struct LaneBuilds;

template <typename Body, typename R, typename... Args>
struct LaneBuilds<Body, R (Args...)>
{
    using Function = R (*) (Args...) noexcept;

    static R four (Args... args) noexcept                            { return Body::template run<4> (args...); }
    KALVOR_EIGHT_LANE_BUILD static R eight (Args... args) noexcept   { return Body::template run<widestLanes> (args...); }

    /** The widest build this processor runs. */
    static R run (Args... args) noexcept     { return eightLanesAvailable() ? eight (args...) : four (args...); }

    /** The same, as a function to keep: make the choice where the audio thread does not run. */
    static Function widest() noexcept        { return eightLanesAvailable() ? eight : four; }
};

KALVOR_EIGHT_LANE_VALUES_END
