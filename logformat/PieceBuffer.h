#pragma once

// Room for a piece of a log read for the rule to look at. A small log's pieces fit in the
// room the buffer has in itself, so that judging one allocates nothing. A larger piece
// goes to the heap, into memory the thread keeps from one log to the next: the largest
// piece it has read, at most one piece of a scan (a few MiB), so that judging one log
// after another does not take and give back a piece's memory each time.

#include <QtGlobal>

#include <memory>
#include <utility>

class PieceBuffer
{
public:
    PieceBuffer() = default;
    ~PieceBuffer()
    {
        Heap& kept = keptByThread();
        if (m_heap.size > kept.size)
            std::swap(kept, m_heap);
    }
    PieceBuffer(const PieceBuffer&) = delete;
    PieceBuffer& operator=(const PieceBuffer&) = delete;

    // Room for `size` bytes, valid up to the next call; what it held before is not kept.
    char* room(qint64 size)
    {
        if (size <= qint64(sizeof m_inPlace))
            return m_inPlace;
        if (!m_heap.bytes)
            std::swap(m_heap, keptByThread());
        if (m_heap.size < size) // bytes the read overwrites: nothing to set them to first
            m_heap = Heap{std::unique_ptr<char[]>(new char[size_t(size)]), size};
        return m_heap.bytes.get();
    }

private:
    struct Heap
    {
        std::unique_ptr<char[]> bytes;
        qint64 size = 0;
    };

    static Heap& keptByThread()
    {
        thread_local Heap kept;
        return kept;
    }

    char m_inPlace[8192];
    Heap m_heap;
};
