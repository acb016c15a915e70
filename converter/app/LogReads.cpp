/*
 * Reads a log's bytes at fixed offsets, where a range counts only if it arrives whole. A record's
 * time key is the first double at that record's offset.
 */
#include "LogReads.h"

#include "PositionalRead.h"

bool readFileAt(QFile& file, qint64 offset, qint64 length, char* out)
{
    return offset >= 0 && length > 0
        && PositionalRead::readAt(file.handle(), offset, length, out) == PositionalRead::whole;
}

bool readRecordKey(QFile& file, const LogLayout& layout, qint64 index, double& key)
{
    char bytes[sizeof(double)];
    if (!readFileAt(file, layout.recordOffset(index), sizeof bytes, bytes))
        return false;
    key = readDoubleLE(bytes);
    return true;
}
