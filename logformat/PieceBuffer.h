#pragma once

// Room for a piece of a log read for the rule to look at. A small log's pieces fit in the
// room the buffer has in itself, so that judging one allocates nothing; a larger piece
// goes to the heap, and the heap memory is kept from one piece to the next.

#include <QByteArray>
#include <QtGlobal>

class PieceBuffer
{
public:
    PieceBuffer() = default;
    PieceBuffer(const PieceBuffer&) = delete;
    PieceBuffer& operator=(const PieceBuffer&) = delete;

    // Room for `size` bytes, valid up to the next call; what it held before is not kept.
    char* room(qint64 size)
    {
        if (size <= qint64(sizeof m_inPlace))
            return m_inPlace;
        m_onHeap.resize(size);
        return m_onHeap.data();
    }

private:
    char m_inPlace[8192];
    QByteArray m_onHeap;
};
