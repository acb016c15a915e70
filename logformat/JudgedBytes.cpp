/*
 * Reads the last taken record and the file's trailing block through the caller's reader; each
 * comes back empty when it is absent or unreadable.
 */
#include "JudgedBytes.h"

#include <algorithm>

namespace LogExtent {

namespace {
QByteArray bytesAt(qint64 offset, qint64 length,
                   const std::function<bool(qint64 offset, qint64 length, char* out)>& read)
{
    if (length <= 0)
        return QByteArray();
    QByteArray bytes(int(length), Qt::Uninitialized);
    return read(offset, length, bytes.data()) ? bytes : QByteArray();
}
} // namespace

JudgedBytes judgedBytesOf(qint64 fileSize, const SwapFileHeader& header, qint64 recordCount,
                    const std::function<bool(qint64 offset, qint64 length, char* out)>& read)
{
    // A record holds one double per channel plus one more, so three channels give (3 + 1) × 8 = 32
    // bytes.
    const qint64 recordSize = (qint64(header.channelCount) + 1) * qint64(sizeof(double));
    JudgedBytes end;
    if (recordCount > 0)
        end.lastRecord = bytesAt(LogFormat::headerBlockSize + (recordCount - 1) * recordSize, recordSize, read);
    // Clamped to the end of the header, so a short file yields only the bytes after its header, or
    // none when it ends there.
    const qint64 endStart = std::max<qint64>(LogFormat::headerBlockSize, fileSize - LogFormat::reportSize);
    end.endBlock = bytesAt(endStart, fileSize - endStart, read);
    return end;
}

} // namespace LogExtent
