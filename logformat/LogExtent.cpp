// The judgment: where a log's samples end, what that rests on (its end block or the scan
// of its records), and where each sample lies among the holes.

#include "LogExtent.h"

#include "LogHeaderRule.h"
#include "LogScan.h"
#include "ReportBlockChecks.h"

#include <algorithm>
#include <atomic>

namespace LogExtent {

using namespace detail;

namespace {

std::atomic<qint64> totalRead{0};

} // namespace

qint64 bytesRead()
{
    return totalRead.load();
}

Records findRecords(qint64 fileSize, const SwapFileHeader& header, const ByteReader& reader,
                    const Progress& progress, const Visit& visit, Reading reading)
{
    const ByteReader read = [&reader](qint64 offset, qint64 length, char* out) {
        totalRead += length;
        return reader(offset, length, out);
    };
    const bool supply = header.deviceKind == LogFormat::PowerSupply || header.deviceKind == LogFormat::PowerSupply600;
    std::array<bool, LogFormat::statisticsChannels> slotWritten{};
    for (int channel = 0; channel < 32; ++channel) { // every channel a header can list
        const int slot = LogFormat::statisticsSlotOf(channel);
        if (slot >= 0 && LogHeaderRule::recordsChannelOfKind(header, channel))
            slotWritten[size_t(slot)] = true;
    }
    const Log log{fileSize,
                  (qint64(header.channelCount) + 1) * qint64(sizeof(double)),
                  int(header.channelCount),
                  SamplePeriods(header, supply),
                  !supply,
                  slotWritten,
                  read};
    Records records;
    records.cutOff = true;
    if (fitsReport(fileSize, log.recordSize)) {
        const qint64 count = recordCount(fileSize, log.recordSize);
        char block[LogFormat::reportSize];
        char lastKeyBytes[sizeof(double)] = {};
        const bool lastRead = count == 0 || read(log.offsetOf(count - 1), qint64(sizeof lastKeyBytes), lastKeyBytes);
        const double lastKey = readDoubleLE(lastKeyBytes);
        if (lastRead && read(fileSize - LogFormat::reportSize, LogFormat::reportSize, block)
            && reportAgrees(log, block, count, lastKey)) {
            // The block vouches for the records up to the last; the scan finds what holes
            // a crash or a bad sector left among them.
            if (reading == Reading::EndOnly) {
                records.count = count;
                records.cutOff = false;
                return records;
            }
            scanSamples(log, count, &lastKey, progress, visit, records);
            records.cutOff = records.count != count;
            return records;
        }
    }
    scanSamples(log, recordCountWithoutReport(fileSize, log.recordSize), nullptr, progress, visit, records);
    if (records.cancelled || records.readFailed)
        return records;
    // Samples found past a hole up to the block at the file's end, which holds the last
    // one's key: the log is whole but for the hole (the record before the last, which
    // the block's check reads, lay in it).
    if (!records.holes.empty() && fitsReport(fileSize, log.recordSize)
        && records.count == recordCount(fileSize, log.recordSize)) {
        char block[LogFormat::reportSize];
        char lastKeyBytes[sizeof(double)];
        if (read(log.offsetOf(records.count - 1), qint64(sizeof lastKeyBytes), lastKeyBytes)
            && read(fileSize - LogFormat::reportSize, LogFormat::reportSize, block)
            && reportAgrees(log, block, records.count, readDoubleLE(lastKeyBytes), [] { return true; }))
            records.cutOff = false;
        return records;
    }
    // A lone record at time 0 is no sample when it is part of zero fill or of an empty
    // recording's report block.
    if (records.count == 1 && emptyRecordingOrZeroFill(log))
        records.count = 0;
    return records;
}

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

qint64 Records::recordOf(qint64 sample) const
{
    // The holes before the sample are those that start at or before its place.
    const auto after = std::upper_bound(holes.begin(), holes.end(), sample, [](qint64 s, const Hole& hole) {
        return s < hole.first - hole.recordsBefore;
    });
    if (after == holes.begin())
        return sample;
    const Hole& last = *(after - 1);
    return sample + last.recordsBefore + last.count;
}

qint64 Records::runFrom(qint64 sample) const
{
    const auto next = std::upper_bound(holes.begin(), holes.end(), sample, [](qint64 s, const Hole& hole) {
        return s < hole.first - hole.recordsBefore;
    });
    const qint64 end = next == holes.end() ? samples() : next->first - next->recordsBefore;
    return std::max<qint64>(0, end - sample);
}

bool holdsUnreadable(const std::vector<Hole>& holes)
{
    return std::any_of(holes.begin(), holes.end(), [](const Hole& hole) { return hole.unreadable; });
}

bool Records::holdsUnreadable() const
{
    return LogExtent::holdsUnreadable(holes);
}

} // namespace LogExtent
