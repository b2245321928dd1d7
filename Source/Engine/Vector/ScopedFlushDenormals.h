#pragma once

#if defined (__SSE__) || defined (__x86_64__) || defined (_M_X64)
 #include <xmmintrin.h>
 #define KALVOR_HAS_MXCSR 1
#else
 #define KALVOR_HAS_MXCSR 0
#endif

/**
    Sets flush-to-zero and denormals-are-zero for the current thread while it
    lives and restores the previous mode afterwards.

    Recursive filters decay into denormal numbers after their input falls
    silent; on x86 those are handled in microcode and make silence far slower
    than signal. Filters hold one of these while they run.
*/
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals() noexcept
    {
       #if KALVOR_HAS_MXCSR
        previous = _mm_getcsr();
        const unsigned int wanted = previous | 0x8040u;   // FTZ | DAZ
        changed = (wanted != previous);
        if (changed)
            _mm_setcsr (wanted);
       #endif
    }

    ~ScopedFlushDenormals() noexcept
    {
       #if KALVOR_HAS_MXCSR
        if (changed)
            _mm_setcsr ((_mm_getcsr() & ~0x8040u) | (previous & 0x8040u));
       #endif
    }

    ScopedFlushDenormals (const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator= (const ScopedFlushDenormals&) = delete;

private:
   #if KALVOR_HAS_MXCSR
    unsigned int previous = 0;
    bool changed = false;
   #endif
};
