#pragma once

// The bytes a judgment of where a log's records end is made from, besides the file's
// stamp: the last record it takes and the file's last 120 bytes (the report block of a
// sound log, the bytes after the last records of a cut-off one). A file system that
// keeps whole-second times (ext2; FAT 2 s) gives a log rewritten in place at its size
// within the second it was judged in the same stamp; these bytes tell it, at the cost
// of two small reads.

#include "LogFormat.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>

namespace LogExtent {

struct JudgedBytes
{
    QByteArray lastRecord; // empty: no record taken, or it could not be read
    QByteArray endBlock;   // empty: the file ends with its header block, or they could not be read

    // Whether the bytes read `now` are these, where they could be read: a range that
    // cannot be read now is no sign of another file (the stamp says it is the same),
    // and the read that needs it fails and says why.
    bool agreeWith(const JudgedBytes& now) const
    {
        return (now.lastRecord.isEmpty() || now.lastRecord == lastRecord)
            && (now.endBlock.isEmpty() || now.endBlock == endBlock);
    }
};

// The end bytes of a log of `fileSize` bytes whose header is `header` and whose first
// `recordCount` records are taken, read by `read` (as LogExtent::ByteReader).
JudgedBytes judgedBytesOf(qint64 fileSize, const SwapFileHeader& header, qint64 recordCount,
                    const std::function<bool(qint64 offset, qint64 length, char* out)>& read);

} // namespace LogExtent
