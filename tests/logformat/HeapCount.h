#pragma once

// Counts what the program takes from the heap through operator new (the standard
// containers, std::function) while one of these lives: a test program that links this
// replaces the global operators new and delete with counting ones over malloc and free.

class HeapCount
{
public:
    HeapCount();
    ~HeapCount();
    HeapCount(const HeapCount&) = delete;
    HeapCount& operator=(const HeapCount&) = delete;

    // The allocations since this began.
    long allocations() const;
};
