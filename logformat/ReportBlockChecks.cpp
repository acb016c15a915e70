// The checks of the report block at a log's end: a channel's figures in its slot, whether
// the block fits the log and its records, and where a block stands that was written out
// of place.

#include "ReportBlockChecks.h"

#include "PieceBuffer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace LogExtent::detail {

const QByteArray& freshReport()
{
    static const QByteArray bytes = [] {
        QByteArray block(LogFormat::reportSize, '\0');
        encodeStatistics(freshStatistics(), block.data());
        return block;
    }();
    return bytes;
}

bool isFreshReport(const char* block)
{
    return std::memcmp(block, freshReport().constData(), LogFormat::reportSize) == 0;
}

namespace {

constexpr qint64 countAt = qint64(offsetof(ChannelStatistics, count));

} // namespace

qint64 countOf(const char* block)
{
    return qFromLittleEndian<qint64>(block + countAt);
}

namespace {

// Whether these bytes, from the lower key on, are the fresh statistics record's: its
// "no value" markers are no value an instrument gives, so no run of records holds them.
bool freshFromLowerKey(const char* block)
{
    return std::memcmp(block + lowerKeyAt, freshReport().constData() + lowerKeyAt, LogFormat::reportSize - lowerKeyAt)
        == 0;
}

// Whether a channel's figures are the fresh record's: no value of it was counted.
bool freshChannel(const ChannelStatistics::Channel& f)
{
    return f.minimum == DBL_MAX && f.maximum == DBL_MIN && f.average == 0 && f.sum == 0;
}

} // namespace

// Whether a block's figures can be those of a run of this log: the slots no channel of
// the log writes to hold the fresh record's markers, and each other slot holds them too
// (none of its values was given) or a finite minimum no larger than its maximum.
bool figuresFitLog(const Log& log, const ChannelStatistics& statistics)
{
    for (int slot = 0; slot < LogFormat::statisticsChannels; ++slot) {
        const ChannelStatistics::Channel& f = statistics.channel[slot];
        const bool fresh = freshChannel(f);
        const bool figures = std::isfinite(f.minimum) && std::isfinite(f.maximum) && f.minimum <= f.maximum;
        if (!log.slotWritten[size_t(slot)] ? !fresh : !fresh && !figures)
            return false;
    }
    return true;
}

namespace {

// Whether a block's figures are those of a run of `count` samples of this log: they fit
// the log, and each channel with values holds no marker and an average between its
// minimum and maximum that is its sum over the count, as the logger keeps them. Figures
// that are all zero say nothing that zero fill and stray zeros do not, so they count
// only beside the markers of a slot no channel of the log writes to.
bool figuresOfRun(const Log& log, const char* block, qint64 count)
{
    const ChannelStatistics statistics = decodeStatistics(block);
    if (!figuresFitLog(log, statistics))
        return false;
    bool saysSomething = std::find(log.slotWritten.begin(), log.slotWritten.end(), false) != log.slotWritten.end();
    for (int slot = 0; slot < LogFormat::statisticsChannels; ++slot) {
        const ChannelStatistics::Channel& f = statistics.channel[slot];
        if (!log.slotWritten[size_t(slot)] || freshChannel(f))
            continue;
        for (double figure : {f.minimum, f.maximum, f.average, f.sum}) {
            if (!std::isfinite(figure) || isMarker(figure))
                return false;
        }
        const double size = std::max(std::abs(f.minimum), std::abs(f.maximum));
        const double total = f.average * double(count);
        if (f.average < f.minimum - 1e-9 * size || f.average > f.maximum + 1e-9 * size
            || std::abs(total - f.sum) > 1e-9 * std::max(std::abs(total), std::abs(f.sum)))
            return false;
        saysSomething = saysSomething || f.minimum != 0 || f.maximum != 0 || f.sum != 0;
    }
    return saysSomething;
}
// Whether the records that follow a block at record `index` go on from the record
// before it (keyed `previous`; none before the first record) and reach one keyed its
// latest key, `latest`, no more of them than it counts: a run's block written before its
// last records. A record reads its key again only where the logger wrote it, so the
// bytes of a sample never reach back to it.
bool runResumesAfter(const Log& whole, qint64 index, double previous, double latest, qint64 count)
{
    if (!(latest >= 0))
        return false;
    const Log log = whole; // narrows a copy of the periods: the scan goes on with them all
    const qint64 perPiece = std::max<qint64>(1, scanBytes / log.recordSize);
    const qint64 start = log.offsetOf(index) + LogFormat::reportSize;
    const qint64 available = (log.fileSize - start) / log.recordSize;
    PieceBuffer piece;
    bool first = index == 0;
    for (qint64 done = 0; done < available && done < count; done += perPiece) {
        const qint64 records = std::min(perPiece, available - done);
        char* const bytes = piece.room(records * log.recordSize);
        if (!log.read(start + done * log.recordSize, records * log.recordSize, bytes))
            return false;
        for (qint64 r = 0; r < records && done + r < count; ++r) {
            const char* record = bytes + r * log.recordSize;
            if (!isSample(log, record, first, previous))
                return false;
            previous = readDoubleLE(record);
            first = false;
            // Zero bytes read as a record keyed 0: one that reaches a latest key of 0
            // holds a value.
            if (previous >= latest)
                return previous == latest && (latest > 0 || !allZero(record, log.recordSize));
        }
    }
    return false;
}

} // namespace

// Whether a report block stands at record `index`, whose bytes start at `record` in a
// piece that ends at `pieceEnd`, though it does not hold the key of the record before it
// (keyed `previous`) as a block written after its run's last record does; a record
// there is a sample. Only what no record shows, nor the bytes a crash leaves after the
// last ones, makes these bytes a block: the fresh record's markers, or a count with a
// run's figures (a block written late, its run dated past the records that reached the
// file), or a count that the run's records after it bear out by reaching its latest key
// (a block written records early).
bool displacedReport(const Log& log, qint64 index, const char* record, const char* pieceEnd, double previous)
{
    if (!zeroWord(record + lowerKeyAt))
        return false;
    char bytes[LogFormat::reportSize];
    const char* block = record;
    if (pieceEnd - record < LogFormat::reportSize) {
        if (log.offsetOf(index) + LogFormat::reportSize > log.fileSize
            || !log.read(log.offsetOf(index), LogFormat::reportSize, bytes))
            return false;
        block = bytes;
    }
    if (freshFromLowerKey(block))
        return true;
    const qint64 count = countOf(block);
    if (count < 1 || count >= subnormalBound)
        return false;
    if (figuresOfRun(log, block, count))
        return true;
    return runResumesAfter(log, index, index >= 1 ? previous : 0.0, readDoubleLE(block), count);
}

namespace {

// Whether the bytes from `offset` to the end of the file are all zero.
bool zeroToEnd(const Log& log, qint64 offset)
{
    PieceBuffer piece;
    while (offset < log.fileSize) {
        const qint64 length = std::min(scanBytes, log.fileSize - offset);
        char* const bytes = piece.room(length);
        if (!log.read(offset, length, bytes) || !allZero(bytes, length))
            return false;
        offset += length;
    }
    return true;
}

// Where the first byte other than 0 lies from `offset` on: the file's size when there is
// none, -1 when a read fails.
qint64 firstNonZero(const Log& log, qint64 offset)
{
    PieceBuffer piece;
    while (offset < log.fileSize) {
        const qint64 length = std::min(scanBytes, log.fileSize - offset);
        char* const bytes = piece.room(length);
        if (!log.read(offset, length, bytes))
            return -1;
        const char* const found = std::find_if(bytes, bytes + length, [](char c) { return c != 0; });
        if (found != bytes + length)
            return offset + (found - bytes);
        offset += length;
    }
    return log.fileSize;
}

} // namespace

// Whether the bytes after the header block are zero fill, or an empty recording's
// report block (the fresh statistics record), whole, or cut off or zeroed from some
// byte on. Its first bytes read as a record at time 0 whose values are zeros or what is
// left of a "no value" marker, and so do those of zero fill. An analyzer's fresh block
// counts no sample, so zero bytes before a whole one hold none either; a cut one after
// zero bytes is no fresh block: the block of a one-sample run whose value was 0 has the
// same bytes once its figures end, with the sample before it.
bool emptyRecordingOrZeroFill(const Log& log)
{
    qint64 start = LogFormat::headerBlockSize;
    if (log.reportHasFigures) {
        const qint64 nonZero = firstNonZero(log, start);
        if (nonZero < 0 || nonZero == log.fileSize)
            return nonZero == log.fileSize;
        // The fresh block's keys, 0, are zero bytes too.
        start = std::max(start, nonZero - qint64(offsetof(ChannelStatistics, channel)));
    }
    const qint64 length = std::min<qint64>(LogFormat::reportSize, log.fileSize - start);
    char bytes[LogFormat::reportSize];
    if (length <= 0 || !log.read(start, length, bytes))
        return false;
    const char* fresh = freshReport().constData();
    qint64 same = 0;
    while (same < length && bytes[same] == fresh[same])
        ++same;
    if (same == LogFormat::reportSize)
        return true;
    return start == LogFormat::headerBlockSize && allZero(bytes + same, length - same)
        && zeroToEnd(log, start + length);
}

// Whether the last two of `count` records are samples, the last following the one
// before it (a lone record: whether it can be the first): what a block, which holds at
// most the last key, leaves to tell its records from zero fill or stray bytes before
// it. Only the first record can be keyed 0.
bool lastRecordsAreSamples(const Log& whole, qint64 count)
{
    const Log log = whole; // narrows a copy of the periods: the scan starts from them all
    const qint64 records = std::min<qint64>(count, 2);
    PieceBuffer piece;
    char* const bytes = piece.room(records * log.recordSize);
    if (!log.read(log.offsetOf(count - records), records * log.recordSize, bytes))
        return false;
    const char* last = bytes + (records - 1) * log.recordSize;
    if (records == 1)
        return isSample(log, last, true, 0.0);
    const double previous = readDoubleLE(bytes);
    return (previous > 0 || count == 2) && isSampleKey(log, previous) && isSample(log, last, false, previous);
}

bool reportAgrees(const Log& log, const char* block, qint64 count, double lastKey)
{
    return reportAgrees(log, block, count, lastKey, [&] { return lastRecordsAreSamples(log, count); });
}

} // namespace LogExtent::detail
