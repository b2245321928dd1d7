#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

// A sanitizer's run-time owns the process's allocation functions itself; however the sanitizer
// was switched on, the compiler says so, and the replacements are then left out.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__) || defined (__SANITIZE_HWADDRESS__)
 #define KALVOR_SANITIZED_BUILD 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer) || __has_feature (memory_sanitizer) \
     || __has_feature (hwaddress_sanitizer)
  #define KALVOR_SANITIZED_BUILD 1
 #endif
#endif

/**
    Counts the heap allocations and frees one thread makes while it counts.

    The executable that links AllocationCounter.cpp replaces malloc, calloc, realloc, free, the
    aligned allocation functions and the global operators new and delete (each one hands the work
    to the C library's allocator). The dynamic linker binds every call to them in the process to
    these replacements, the calls made by a plug-in bundle loaded later included: the executable
    comes first in the global lookup scope. A call counts when the thread making it is between
    start() and stop() of a counter; other threads pay one thread-local test.

    The places calls were counted from (the first few dozen) are recorded, so that a test can say
    which code allocated and in which loaded file it lies.

    In a build with a sanitizer there are no replacements and nothing is counted (see canCount).
*/
class AllocationCounter
{
public:
   #if defined (KALVOR_SANITIZED_BUILD)
    static constexpr bool canCount = false;
   #else
    static constexpr bool canCount = true;
   #endif

    AllocationCounter() = default;

    /** Counts the calling thread's allocations and frees into this counter until stop(). */
    void start() noexcept;
    void stop() noexcept;

    /** Totals so far; read them once the counting thread has been synchronised with (joined). */
    int getAllocations() const noexcept  { return allocations.load(); }
    int getFrees() const noexcept        { return frees.load(); }

    /** True when a recorded call was made from code in the loaded file that holds the address. */
    bool sawCallFromFileHolding (const void* addressInFile) const;

    /** The calls (allocations and frees) made from code outside the loaded file that holds the
        address; a call whose place was not recorded counts as outside. */
    int countCallsOutsideFileHolding (const void* addressInFile) const;

    /** One line per place a call was made from: allocation or free, how many times, the file,
        the offset in it and the function (when the file names it). */
    std::string describeCalls() const;

    /** The replacements report every call here; they count for the calling thread's counter. */
    static void noteAllocation (const void* caller) noexcept;
    static void noteFree (const void* caller) noexcept;

private:
    struct Place
    {
        const void* caller = nullptr;
        bool isFree = false;
        int count = 0;
    };

    void record (const void* caller, bool isFree) noexcept;

    std::atomic<int> allocations { 0 }, frees { 0 };
    std::array<Place, 32> places {};
    std::atomic<int> numPlaces { 0 };
    int unrecordedCalls = 0;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};
