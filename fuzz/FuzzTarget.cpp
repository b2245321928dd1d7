// The libFuzzer main of one fuzz target: KALVOR_FUZZ_ENTRY names the entry point.

#include "FuzzEntries.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

// libFuzzer calls this once before any input, because the entries need their private HOME and JUCE
// set up first.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEntries::initialiseProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Refused inputs are normal and return 0 like accepted ones; only broken aborts, which
    // libFuzzer records as a crash and saves the input.
    if (FuzzEntries::KALVOR_FUZZ_ENTRY (data, size) == FuzzEntries::Outcome::broken)
    {
        std::fprintf (stderr, "The entry point's own check failed for this input.\n");
        std::abort();
    }

    return 0;
}
