/*
 * Replaces the global operator new and delete forms with ones over malloc and free, and counts
 * each allocation while a HeapCount lives. The constructor zeroes the shared counter and then
 * switches counting on, and the destructor switches it off. allocations() therefore reports only
 * what happened in between.
 */
#include "HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> counted{0};

void* take(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        counted.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request still takes one byte, so that new gets a distinct non-null pointer even
    // where malloc(0) gives null.
    return std::malloc(size == 0 ? 1 : size);
}

void* takeOrThrow(std::size_t size)
{
    if (void* memory = take(size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

HeapCount::HeapCount()
{
    counted = 0;
    counting = true;
}

HeapCount::~HeapCount()
{
    counting = false;
}

long HeapCount::allocations() const
{
    return counted.load();
}

// Every form but the aligned ones, which stay the library's own with their deletes: what
// one form takes, the matching delete gives back to the same heap.
void* operator new(std::size_t size)
{
    return takeOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return takeOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms pass take's null straight back instead of throwing bad_alloc.
    return take(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return take(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
