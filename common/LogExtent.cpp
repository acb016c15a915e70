#include "LogExtent.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace LogExtent {

qint64 recordCount(qint64 fileSize, qint64 recordSize)
{
    const qint64 dataBytes = fileSize - LogFormat::headerAndReportSize;
    if (dataBytes <= 0 || recordSize <= 0)
        return 0;
    return dataBytes / recordSize;
}

qint64 recordCountWithoutReport(qint64 fileSize, qint64 recordSize)
{
    const qint64 dataBytes = fileSize - LogFormat::headerBlockSize;
    if (dataBytes <= 0 || recordSize <= 0)
        return 0;
    return dataBytes / recordSize;
}

bool fitsReport(qint64 fileSize, qint64 recordSize)
{
    const qint64 dataBytes = fileSize - LogFormat::headerAndReportSize;
    return recordSize > 0 && dataBytes >= 0 && dataBytes % recordSize == 0;
}

namespace {

// A cut-off log is read forward in pieces of about this size.
constexpr qint64 scanBytes = 4 * 1024 * 1024;

// Keys are sample numbers times the period, so two records lie at least one period
// apart; half a period leaves room for the rounding of the period itself.
constexpr double leastStepPeriods = 0.5;

// The instruments number their samples with a 24-bit counter, and a counter that runs
// back moves the keys on by at most its range and one report: no step between two
// records, nor the first key, comes near twice that range.
constexpr double mostStepPeriods = double(1 << 25);

// A key is a whole sample number times the period. Dividing it back gives that number
// up to the rounding of the two products, which grows with the number; a record read
// from other bytes lands between two sample times far more often than on one.
bool onSampleGrid(double periods)
{
    constexpr double slack = 1e-4;
    constexpr double slackPerPeriod = 1e-12;
    return std::abs(periods - std::round(periods)) <= slack + slackPerPeriod * periods;
}

// Sample counts below this, read as a double, are subnormal numbers: no instrument gives
// such a value, so a block-sized tail that holds one where the count lies is a report
// block, never records.
constexpr qint64 subnormalBound = qint64(1) << 52;

struct Log
{
    qint64 fileSize;
    qint64 recordSize;
    int values;    // channel values per record
    double period; // seconds between two samples
    // The analyzer's report block holds the run's statistics; a supply's run keeps none
    // and leaves the block as the fresh statistics record.
    bool reportHasFigures;
    const ByteReader& read;

    qint64 offsetOf(qint64 record) const { return LogFormat::headerBlockSize + record * recordSize; }
};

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

bool allZero(const char* bytes, qint64 length)
{
    return std::all_of(bytes, bytes + length, [](char c) { return c == 0; });
}

// The fresh statistics record's "no value" markers.
bool isMarker(double value)
{
    return value == DBL_MAX || value == -DBL_MAX || value == DBL_MIN;
}

// Whether a key can be a sample's: finite, not negative, no "no value" marker, and a
// whole sample number times the period: 0 exactly for sample 0, else a period or more.
bool isSampleKey(const Log& log, double key)
{
    if (!std::isfinite(key) || std::signbit(key) || isMarker(key))
        return false;
    if (!(log.period > 0) || key == 0)
        return true;
    const double periods = key / log.period;
    return periods >= leastStepPeriods && onSampleGrid(periods);
}

// Whether a record can be a sample of the log after one keyed `previous` (the first
// record has none): a sample's key that rises by at least about a period and less than
// the sample counter can jump, and no "no value" marker among its values.
bool isSample(const Log& log, const char* record, bool first, double previous)
{
    const double key = readDoubleLE(record);
    if (!isSampleKey(log, key))
        return false;
    if (!first && !(key > previous))
        return false;
    if (log.period > 0) {
        const double step = first ? key : key - previous;
        if (!first && step < leastStepPeriods * log.period)
            return false;
        if (step > mostStepPeriods * log.period)
            return false;
    }
    for (int v = 1; v <= log.values; ++v) {
        if (isMarker(readDoubleLE(record + v * qint64(sizeof(double)))))
            return false;
    }
    return true;
}

// Whether record `index`, whose bytes start at `record` in a piece that ends at
// `pieceEnd`, is the start of a report block that counts the records before it (one
// more when the block was written a sample late): its lower key is 0 and its count,
// 112 bytes on, is that number. Samples never hold such a count: a value or a key read
// as a count that small is a subnormal number.
bool startsReport(const Log& log, qint64 index, const char* record, const char* pieceEnd)
{
    if (index == 0 || !allZero(record + offsetof(ChannelStatistics, lowerKey), sizeof(double)))
        return false;
    const qint64 countAt = qint64(offsetof(ChannelStatistics, count));
    char bytes[sizeof(qint64)];
    const char* field = record + countAt;
    if (pieceEnd - field < qint64(sizeof bytes)) {
        if (!log.read(log.offsetOf(index) + countAt, qint64(sizeof bytes), bytes))
            return false;
        field = bytes;
    }
    const qint64 count = qFromLittleEndian<qint64>(field);
    return count == index || count == index + 1;
}

// How many of the first `limit` records are samples: the run of records from the
// header block on up to the first that cannot follow the ones before it. An unreadable
// piece ends the run (scan.readFailed); `progress` hears of each piece before it is
// read and may stop the scan (scan.cancelled).
qint64 leadingSamples(const Log& log, qint64 limit, const Progress& progress, Records& scan)
{
    const qint64 perPiece = std::max<qint64>(1, scanBytes / log.recordSize);
    QByteArray piece;
    double previous = 0;
    for (qint64 first = 0; first < limit; first += perPiece) {
        if (progress && !progress(first * log.recordSize, limit * log.recordSize)) {
            scan.cancelled = true;
            return first;
        }
        const qint64 records = std::min(perPiece, limit - first);
        piece.resize(records * log.recordSize);
        if (!log.read(log.offsetOf(first), piece.size(), piece.data())) {
            scan.readFailed = true;
            return first;
        }
        for (qint64 r = 0; r < records; ++r) {
            const char* record = piece.constData() + r * log.recordSize;
            if (!isSample(log, record, first + r == 0, previous)
                || startsReport(log, first + r, record, piece.constData() + piece.size()))
                return first + r;
            previous = readDoubleLE(record);
        }
    }
    return limit;
}

// Whether the bytes from `offset` to the end of the file are all zero.
bool zeroToEnd(const Log& log, qint64 offset)
{
    QByteArray piece;
    while (offset < log.fileSize) {
        piece.resize(std::min(scanBytes, log.fileSize - offset));
        if (!log.read(offset, piece.size(), piece.data()) || !allZero(piece.constData(), piece.size()))
            return false;
        offset += piece.size();
    }
    return true;
}

// Whether the bytes after the header block are zero fill, or an empty recording's
// report block (the fresh statistics record), whole, or cut off or zeroed from some
// byte on. Its first bytes read as a record at time 0 whose values are zeros or what is
// left of a "no value" marker, and so do those of zero fill.
bool emptyRecordingOrZeroFill(const Log& log)
{
    const qint64 start = LogFormat::headerBlockSize;
    const qint64 length = std::min<qint64>(LogFormat::reportSize, log.fileSize - start);
    QByteArray bytes(length, '\0');
    if (length <= 0 || !log.read(start, length, bytes.data()))
        return false;
    const char* fresh = freshReport().constData();
    qint64 same = 0;
    while (same < length && bytes.at(same) == fresh[same])
        ++same;
    if (same == LogFormat::reportSize)
        return true;
    return allZero(bytes.constData() + same, length - same) && zeroToEnd(log, start + length);
}

// Whether the last two of `count` records are samples, the last following the one
// before it (a lone record: whether it can be the first): what a supply's block, which
// holds no figures, leaves to tell its records from zero fill or stray bytes before it.
bool lastRecordsAreSamples(const Log& log, qint64 count)
{
    const qint64 records = std::min<qint64>(count, 2);
    QByteArray bytes(records * log.recordSize, '\0');
    if (!log.read(log.offsetOf(count - records), bytes.size(), bytes.data()))
        return false;
    const char* last = bytes.constData() + (records - 1) * log.recordSize;
    if (records == 1)
        return isSample(log, last, true, 0.0);
    const double previous = readDoubleLE(bytes.constData());
    return isSampleKey(log, previous) && isSample(log, last, false, previous);
}

// Whether a report block is the one the logger writes after these `count` records:
// the fresh statistics record for a run without records and for a supply's run, which
// keeps no figures; otherwise the count of the records and the key of the last.
bool reportAgrees(const Log& log, const char* block, qint64 count, double lastKey)
{
    // A block that counts the records and holds the last key is the end of this log,
    // whatever its kind: a supply's log closed with its run's figures is sound too.
    const ChannelStatistics statistics = decodeStatistics(block);
    if (count > 0 && statistics.count == count && statistics.latestKey == lastKey)
        return true;
    if (count == 0 || !log.reportHasFigures)
        return isFreshReport(block) && (count == 0 || lastRecordsAreSamples(log, count));
    return false;
}

// Whether a block-sized tail that does not agree with the records is a report block all
// the same (one counted or dated differently from the records it follows): it holds the
// lower key 0 and a sample count that no record's value, read as a count, comes to.
bool isReport(const char* block)
{
    const ChannelStatistics statistics = decodeStatistics(block);
    return allZero(block + offsetof(ChannelStatistics, lowerKey), sizeof(double)) && statistics.count > 0
        && statistics.count < subnormalBound;
}

std::atomic<qint64> totalRead{0};

} // namespace

qint64 bytesRead()
{
    return totalRead.load();
}

Records findRecords(qint64 fileSize, const SwapFileHeader& header, const ByteReader& reader,
                    const Progress& progress)
{
    const ByteReader read = [&reader](qint64 offset, qint64 length, char* out) {
        totalRead += length;
        return reader(offset, length, out);
    };
    const bool supply = header.deviceKind == LogFormat::PowerSupply || header.deviceKind == LogFormat::PowerSupply600;
    const Log log{fileSize,
                  (qint64(header.channelCount) + 1) * qint64(sizeof(double)),
                  int(header.channelCount),
                  header.samplePeriod / 10000.0,
                  !supply,
                  read};
    Records records;
    records.cutOff = true;
    qint64 limit = recordCountWithoutReport(fileSize, log.recordSize);
    if (fitsReport(fileSize, log.recordSize)) {
        const qint64 count = recordCount(fileSize, log.recordSize);
        char block[LogFormat::reportSize];
        char lastKey[sizeof(double)] = {};
        const bool lastRead = count == 0 || read(log.offsetOf(count - 1), qint64(sizeof lastKey), lastKey);
        if (lastRead && read(fileSize - LogFormat::reportSize, LogFormat::reportSize, block)) {
            if (reportAgrees(log, block, count, readDoubleLE(lastKey))) {
                records.count = count;
                records.cutOff = false;
                return records;
            }
            if (isReport(block))
                limit = count;
        }
    }
    records.count = leadingSamples(log, limit, progress, records);
    if (records.cancelled || records.readFailed)
        return records;
    // A lone record at time 0 is no sample when it is part of zero fill or of an empty
    // recording's report block.
    if (records.count == 1 && emptyRecordingOrZeroFill(log))
        records.count = 0;
    return records;
}

} // namespace LogExtent
