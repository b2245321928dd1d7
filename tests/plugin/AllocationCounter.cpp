/*
 * Replaces the process's C allocation functions and the global operators new and delete so that
 * each call is reported to the counter its thread has started, then passes the work to the C
 * library's own entry points. noteAllocation and noteFree read the thread-local countingCounter
 * that start sets and stop clears; while it is null they do nothing. A counter keeps distinct call
 * sites, by return address and kind, in a fixed array and lumps the overflow into unrecordedCalls;
 * the queries map those addresses to loaded files with dladdr. A sanitized build leaves the
 * replacements out.
 */
#include "AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <malloc.h>
#include <memory>
#include <new>
#include <sstream>

// The C library's allocator under the names it exports beside malloc and friends: the
// replacements below hand their work to it.
extern "C"
{
void* __libc_malloc (std::size_t) noexcept;
void* __libc_calloc (std::size_t, std::size_t) noexcept;
void* __libc_realloc (void*, std::size_t) noexcept;
void* __libc_memalign (std::size_t, std::size_t) noexcept;
void __libc_free (void*) noexcept;
}

namespace
{
// The counter the calling thread counts for, or null. Plain thread-local data of the
// executable: reading it allocates nothing, even on a thread's first call.
thread_local AllocationCounter* countingCounter = nullptr;

// True for a nonzero power of two that is a multiple of the pointer size: on a 64-bit build 16
// passes, 4 fails the multiple test and 24 fails the power test. Its only caller is compiled out
// in a sanitized build, hence maybe_unused.
[[maybe_unused]] bool isValidAlignment (std::size_t alignment) noexcept
{
    return alignment != 0 && (alignment & (alignment - 1)) == 0 && alignment % sizeof (void*) == 0;
}

// Gives text such as "file +0xoffset (function)" for describeCalls. The offset is measured from
// the file's load base, so it matches addresses inside that file. This allocates, so it is only
// called while reading results.
std::string describeAddress (const void* address)
{
    Dl_info info {};

    if (dladdr (address, &info) == 0)
        return "unknown code";

    std::ostringstream text;
    // An empty or missing file name is shown as the executable.
    text << (info.dli_fname != nullptr && *info.dli_fname != 0 ? info.dli_fname : "the executable")
         << " +0x" << std::hex << (std::uintptr_t) address - (std::uintptr_t) info.dli_fbase;

    if (info.dli_sname != nullptr)
    {
        int status = -1;
        // __cxa_demangle returns a malloc'd buffer, which the unique_ptr frees; when demangling
        // fails (status not zero), the raw symbol name is printed.
        const std::unique_ptr<char, decltype (&std::free)> demangled (abi::__cxa_demangle (info.dli_sname, nullptr, nullptr, &status),
                                                                      &std::free);
        text << " (" << (status == 0 && demangled != nullptr ? demangled.get() : info.dli_sname) << ")";
    }

    return text.str();
}

// Files are told apart by load base: two addresses lie in the same file when their bases match.
// Null when dladdr finds no file.
const void* baseOfFileHolding (const void* address) noexcept
{
    Dl_info info {};
    return dladdr (address, &info) != 0 ? info.dli_fbase : nullptr;
}
} // namespace

// Both only set the calling thread's pointer: starting a second counter on a thread replaces the
// first, and stop clears whichever counter is current.
void AllocationCounter::start() noexcept  { countingCounter = this; }
void AllocationCounter::stop() noexcept   { countingCounter = nullptr; }

void AllocationCounter::noteAllocation (const void* caller) noexcept
{
    if (auto* counter = countingCounter)
    {
        // Relaxed is enough because the totals are read only after the counting thread has been
        // joined.
        counter->allocations.fetch_add (1, std::memory_order_relaxed);
        counter->record (caller, false);
    }
}

void AllocationCounter::noteFree (const void* caller) noexcept
{
    if (auto* counter = countingCounter)
    {
        counter->frees.fetch_add (1, std::memory_order_relaxed);
        counter->record (caller, true);
    }
}

// A linear search finds the slot with the same caller and kind; a new pair takes the next free
// slot. Once every slot is taken, a further new caller only raises unrecordedCalls, which
// countCallsOutsideFileHolding counts as outside. Nothing here allocates, so counting never counts
// itself.
void AllocationCounter::record (const void* caller, bool isFree) noexcept
{
    // Only the counting thread writes; the totals are read once it has been joined.
    const auto count = numPlaces.load (std::memory_order_relaxed);

    for (int i = 0; i < count; ++i)
    {
        auto& place = places[(size_t) i];

        if (place.caller == caller && place.isFree == isFree)
        {
            ++place.count;
            return;
        }
    }

    if (count == (int) places.size())
    {
        ++unrecordedCalls;
        return;
    }

    places[(size_t) count] = { caller, isFree, 1 };
    // The release store makes the slot written above visible before the larger count that the
    // queries load with acquire.
    numPlaces.store (count + 1, std::memory_order_release);
}

bool AllocationCounter::sawCallFromFileHolding (const void* addressInFile) const
{
    const auto* base = baseOfFileHolding (addressInFile);
    // This acquire pairs with the release in record, so every slot below the count has been fully
    // written.
    const auto count = numPlaces.load (std::memory_order_acquire);

    for (int i = 0; i < count; ++i)
        if (base != nullptr && baseOfFileHolding (places[(size_t) i].caller) == base)
            return true;

    return false;
}

int AllocationCounter::countCallsOutsideFileHolding (const void* addressInFile) const
{
    // Unrecorded calls start the total because their callers are unknown; with a null base every
    // recorded call counts too. Example: 3 calls from the executable, 2 from another library and 1
    // unrecorded give 3 when asked about the executable.
    const auto* base = baseOfFileHolding (addressInFile);
    const auto count = numPlaces.load (std::memory_order_acquire);
    auto outside = unrecordedCalls;

    for (int i = 0; i < count; ++i)
        if (base == nullptr || baseOfFileHolding (places[(size_t) i].caller) != base)
            outside += places[(size_t) i].count;

    return outside;
}

std::string AllocationCounter::describeCalls() const
{
    std::string text;
    const auto count = numPlaces.load (std::memory_order_acquire);

    for (int i = 0; i < count; ++i)
    {
        const auto& place = places[(size_t) i];
        // Lines follow the order in which the places were first seen.
        text += "  " + std::to_string (place.count) + (place.isFree ? " free(s) from " : " allocation(s) from ");
        text += describeAddress (place.caller) + "\n";
    }

    if (unrecordedCalls > 0)
        text += "  " + std::to_string (unrecordedCalls) + " call(s) from more places\n";

    return text;
}

#if ! defined (KALVOR_SANITIZED_BUILD)
//==============================================================================
// The C allocation functions. realloc counts as an allocation, or as a free when it only frees.
extern "C" void* malloc (std::size_t size) noexcept
{
    // __builtin_return_address(0) points into the code that called malloc, not into this function,
    // so that caller is the place recorded; noting before the call also counts an allocation that
    // fails.
    AllocationCounter::noteAllocation (__builtin_return_address (0));
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size) noexcept
{
    AllocationCounter::noteAllocation (__builtin_return_address (0));
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* pointer, std::size_t size) noexcept
{
    // realloc with a non-null pointer and size zero counts as a free; every other realloc counts
    // as one allocation, so each call counts exactly once.
    if (pointer != nullptr && size == 0)
        AllocationCounter::noteFree (__builtin_return_address (0));
    else
        AllocationCounter::noteAllocation (__builtin_return_address (0));

    return __libc_realloc (pointer, size);
}

extern "C" void free (void* pointer) noexcept
{
    // free(nullptr) does nothing and is not counted, so frees match real releases.
    if (pointer == nullptr)
        return;

    AllocationCounter::noteFree (__builtin_return_address (0));
    __libc_free (pointer);
}

extern "C" void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    AllocationCounter::noteAllocation (__builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    AllocationCounter::noteAllocation (__builtin_return_address (0));
    // Served by __libc_memalign with the same arguments.
    return __libc_memalign (alignment, size);
}

extern "C" int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    // Counted before the alignment check, so a rejected request still counts; EINVAL and ENOMEM
    // both leave *result untouched.
    AllocationCounter::noteAllocation (__builtin_return_address (0));

    if (! isValidAlignment (alignment))
        return EINVAL;

    auto* memory = __libc_memalign (alignment, size);

    if (memory == nullptr)
        return ENOMEM;

    *result = memory;
    return 0;
}

//==============================================================================
// The global operators new and delete, so that a call is recorded where the code that used the
// new-expression lies (the nothrow forms reach these through the C++ library).
void* operator new (std::size_t size)
{
    AllocationCounter::noteAllocation (__builtin_return_address (0));

    // Zero bytes become one so that new returns a distinct non-null pointer, as the language
    // requires; a null from the C allocator becomes bad_alloc.
    if (auto* memory = __libc_malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    AllocationCounter::noteAllocation (__builtin_return_address (0));

    if (auto* memory = __libc_malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    AllocationCounter::noteAllocation (__builtin_return_address (0));

    // The alignment value is passed straight through as the memalign alignment.
    if (auto* memory = __libc_memalign ((std::size_t) alignment, size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    AllocationCounter::noteAllocation (__builtin_return_address (0));

    if (auto* memory = __libc_memalign ((std::size_t) alignment, size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void operator delete (void* pointer) noexcept
{
    // Deleting null does nothing and is not counted, the same as free.
    if (pointer == nullptr)
        return;

    AllocationCounter::noteFree (__builtin_return_address (0));
    __libc_free (pointer);
}

void operator delete[] (void* pointer) noexcept
{
    if (pointer == nullptr)
        return;

    AllocationCounter::noteFree (__builtin_return_address (0));
    __libc_free (pointer);
}

void operator delete (void* pointer, std::align_val_t) noexcept
{
    if (pointer == nullptr)
        return;

    AllocationCounter::noteFree (__builtin_return_address (0));
    __libc_free (pointer);
}

void operator delete[] (void* pointer, std::align_val_t) noexcept
{
    if (pointer == nullptr)
        return;

    AllocationCounter::noteFree (__builtin_return_address (0));
    __libc_free (pointer);
}

// The sized forms, where the compiler has sized deallocation (without it, the C++ library's own
// sized forms pass the call on to the forms above).
#if defined (__cpp_sized_deallocation)
void operator delete (void* pointer, std::size_t) noexcept
{
    // The size is not needed: __libc_free releases the block exactly as the unsized forms do.
    if (pointer == nullptr)
        return;

    AllocationCounter::noteFree (__builtin_return_address (0));
    __libc_free (pointer);
}

void operator delete[] (void* pointer, std::size_t) noexcept
{
    if (pointer == nullptr)
        return;

    AllocationCounter::noteFree (__builtin_return_address (0));
    __libc_free (pointer);
}

void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept
{
    if (pointer == nullptr)
        return;

    AllocationCounter::noteFree (__builtin_return_address (0));
    __libc_free (pointer);
}

// The aligned forms also end in __libc_free, which in glibc releases blocks from __libc_memalign
// as well.
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept
{
    if (pointer == nullptr)
        return;

    AllocationCounter::noteFree (__builtin_return_address (0));
    __libc_free (pointer);
}
#endif
#endif // the replacements
