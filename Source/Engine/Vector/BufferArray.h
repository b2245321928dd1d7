#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <vector>

/**
    An owned array of channel buffers of `length` values each (zero-filled,
    64-byte aligned). Resizing keeps the buffers of the channels that remain.
*/
template <typename T>
class BufferArray
{
public:
    explicit BufferArray (int64_t channelCount = 0, uint64_t bufferLength = 4096)
        : length (bufferLength)
    {
        resize (channelCount);
    }

    virtual ~BufferArray() = default;

    BufferArray (const BufferArray&) = delete;
    BufferArray& operator= (const BufferArray&) = delete;

    /** Frees buffers at positions >= newCount and allocates zero-filled buffers for new positions. */
    void resize (int64_t newCount)
    {
        newCount = newCount < 0 ? 0 : newCount;
        buffers.resize ((size_t) newCount);
        pointers.resize ((size_t) newCount);

        for (size_t i = 0; i < buffers.size(); ++i)
        {
            if (buffers[i] == nullptr)
                buffers[i].reset (allocateBuffer());

            pointers[i] = buffers[i].get();
        }

        count = newCount;
    }

    T* operator[] (size_t channel) const noexcept     { return pointers[channel]; }

    /** The channel pointers, for functions that take an array of channels. */
    T* const* data() const noexcept                    { return pointers.data(); }

    int64_t size() const noexcept                      { return count; }
    uint64_t getLength() const noexcept                { return length; }

private:
    struct Deleter
    {
        void operator() (T* p) const noexcept    { std::free (p); }
    };

    T* allocateBuffer() const
    {
        const size_t bytes = ((std::max<size_t> ((size_t) length, 1) * sizeof (T) + 63) / 64) * 64;
        void* p = std::aligned_alloc (64, bytes);
        if (p == nullptr)
            throw std::bad_alloc();
        std::memset (p, 0, bytes);
        return static_cast<T*> (p);
    }

    std::vector<std::unique_ptr<T, Deleter>> buffers;
    std::vector<T*> pointers;
    int64_t count = 0;
    uint64_t length;
};
