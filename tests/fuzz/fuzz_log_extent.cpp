// The rule that finds a log's samples, over arbitrary bytes read through its byte-reader
// seam, some of which cannot be read. The input's first four bytes name a stretch of the
// file whose reads fail (its start in 16-byte units, its length in bytes; a length of 0
// fails nothing); the rest is the file. Whatever the bytes, the answer is the same twice,
// and the same judged on one thread or shared among several; it names whole records before any report block, its holes lie in file order strictly among
// the samples, and every record it takes as a sample was read whole and has a key above
// the one before it.

#include "FuzzCheck.h"

#include "LogExtent.h"
#include "LogFormat.h"
#include "LogHeaderRule.h"

#include <cstdint>
#include <cstring>

namespace {

struct FailingStretch
{
    qint64 start = 0;
    qint64 length = 0;
    bool touches(qint64 offset, qint64 bytes) const
    {
        return length > 0 && offset < start + length && start < offset + bytes;
    }
};

bool sameAnswer(const LogExtent::Records& a, const LogExtent::Records& b)
{
    if (a.count != b.count || a.cutOff != b.cutOff || a.readFailed != b.readFailed
        || a.holes.size() != b.holes.size())
        return false;
    for (size_t i = 0; i < a.holes.size(); ++i) {
        const LogExtent::Hole& x = a.holes[i];
        const LogExtent::Hole& y = b.holes[i];
        if (x.first != y.first || x.count != y.count || x.unreadable != y.unreadable
            || x.recordsBefore != y.recordsBefore)
            return false;
    }
    return true;
}

void checkShape(const LogExtent::Records& records, qint64 fileSize, qint64 recordSize)
{
    FUZZ_CHECK(records.count >= 0);
    FUZZ_CHECK(records.count <= LogExtent::recordCountWithoutReport(fileSize, recordSize));
    if (!records.cutOff) {
        FUZZ_CHECK(LogExtent::fitsReport(fileSize, recordSize));
        FUZZ_CHECK(records.count == LogExtent::recordCount(fileSize, recordSize));
    }
    qint64 end = 0;
    qint64 covered = 0;
    for (const LogExtent::Hole& hole : records.holes) {
        FUZZ_CHECK(hole.count > 0);
        FUZZ_CHECK(hole.first >= end);
        FUZZ_CHECK(hole.recordsBefore == covered);
        end = hole.first + hole.count;
        covered += hole.count;
    }
    // The last record is a sample: a stretch with none after it is the end, not a hole.
    FUZZ_CHECK(records.holes.empty() || end < records.count);
    FUZZ_CHECK(records.samples() >= 0);
}

void checkSamples(const LogExtent::Records& records, const uint8_t* file, qint64 recordSize,
                  const FailingStretch& failing)
{
    double keyBefore = 0;
    for (qint64 sample = 0; sample < records.samples(); ++sample) {
        const qint64 record = records.recordOf(sample);
        FUZZ_CHECK(record >= 0 && record < records.count);
        const qint64 offset = LogFormat::headerBlockSize + record * recordSize;
        FUZZ_CHECK(!failing.touches(offset, recordSize));
        double key;
        std::memcpy(&key, file + offset, sizeof key);
        FUZZ_CHECK(sample == 0 || key > keyBefore);
        keyBefore = key;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 + size_t(LogFormat::headerBlockSize))
        return 0;
    FailingStretch failing;
    failing.start = qint64(data[0] | (data[1] << 8)) * 16;
    failing.length = qint64(data[2] | (data[3] << 8));
    const uint8_t* file = data + 4;
    const qint64 fileSize = qint64(size - 4);

    SwapFileHeader header;
    std::memcpy(&header, file, sizeof header);
    const LogHeaderRule::Verdict verdict = LogHeaderRule::judge(header);
    if (verdict == LogHeaderRule::Verdict::NotALog || verdict == LogHeaderRule::Verdict::NewerVersion)
        return 0;
    const qint64 recordSize = (qint64(header.channelCount) + 1) * qint64(sizeof(double));

    const LogExtent::ByteReader read = [&](qint64 offset, qint64 length, char* out) {
        if (offset < 0 || length < 0 || offset + length > fileSize || failing.touches(offset, length))
            return false;
        std::memcpy(out, file + offset, size_t(length));
        return true;
    };
    // Runs handed to a reader lie among the records (one taken past a hole may be taken
    // back later, and the runs after it handed again).
    const qint64 records = LogExtent::recordCountWithoutReport(fileSize, recordSize);
    const LogExtent::Visit visit = [&](const char*, qint64 first, qint64 count, bool) {
        FUZZ_CHECK(first >= 0 && count > 0 && first + count <= records);
    };

    LogExtent::shareScan(0);
    const LogExtent::Records everyRecord =
        LogExtent::findRecords(fileSize, header, read, {}, visit, LogExtent::Reading::EveryRecord);
    checkShape(everyRecord, fileSize, recordSize);
    checkSamples(everyRecord, file, recordSize, failing);
    FUZZ_CHECK(sameAnswer(everyRecord, LogExtent::findRecords(fileSize, header, read)));
    // Shared among threads in stretches of a record or more, the answer is the same.
    LogExtent::shareScan(3, 1 + data[0] % 4);
    FUZZ_CHECK(sameAnswer(everyRecord, LogExtent::findRecords(fileSize, header, read)));
    LogExtent::shareScan(0);

    const LogExtent::Records endOnly =
        LogExtent::findRecords(fileSize, header, read, {}, {}, LogExtent::Reading::EndOnly);
    checkShape(endOnly, fileSize, recordSize);
    return 0;
}
