/*
 * Builds one logger run in memory, together with helpers that tests use to damage its log and to
 * judge what is left. Log's constructor dates reports of kind.rows samples from a 24-bit counter,
 * and append writes each record as a key followed by one double per channel while folding it into
 * figures. doubleBytes and blockBytes produce the bytes that records and end blocks are made of.
 * zeroFrom, inLostSector and emptyRunLeft tell what a damaged copy still holds. extentOf runs the
 * record finder over a buffer on one thread and again shared across threads, while writeInPlace,
 * zeroInPlace and WithinOneSecond change a file under a reader that keeps it open.
 */
#include "GeneratedRun.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace GeneratedRun {

namespace {

constexpr qint64 creation = 1700000000123;

// The PowerSupply600 kind keeps only bit 0 in the 8-bit mask and lists its channels in the 32-bit
// mask and numbers. Other kinds set one bit per channel, so three channels give mask 0b111 and
// numbers 0, 1, 2. A nonzero customRate is stored only as the flag 1.
SwapFileHeader headerOf(const Kind& kind)
{
    SwapFileHeader h = defaultSwapFileHeader(kind.deviceKind);
    h.channelCount = quint8(kind.channels);
    h.samplePeriod = kind.word;
    h.customRate = kind.customRate != 0 ? 1 : 0;
    // Cleared first so that only the run's own channels end up set.
    h.channelMask = 0;
    for (int c = 0; c < kind.channels; ++c) {
        if (kind.deviceKind == LogFormat::PowerSupply600) {
            h.channelMask = 0x01;
            h.channelMask32 |= 1u << c;
            h.channelNumbers32[c] = quint8(c);
        } else {
            h.channelMask |= quint8(1u << c);
            h.channelNumbers[c] = quint8(c);
        }
    }
    return h;
}

} // namespace

double everyday(qint64 sample, int channel)
{
    return 4.95 + 1.1 * channel + 0.001 * double((sample * 7 + channel) % 13);
}

double ramp(qint64 sample, int channel)
{
    return 1000.0 * (channel + 1) + double(sample % 100000);
}

double zero(qint64, int)
{
    return 0;
}

double supplyVolts(qint64 sample, int)
{
    return 12.0 + 0.01 * double(sample % 1000);
}

QByteArray doubleBytes(double value)
{
    char field[sizeof(double)];
    writeDoubleLE(field, value);
    return QByteArray(field, sizeof field);
}

QByteArray blockBytes(const ChannelStatistics& statistics)
{
    // Zero-filled first, so any byte the encoder does not write reads as zero.
    QByteArray block(blockSize, '\0');
    encodeStatistics(statistics, block.data());
    return block;
}

bool zeroFrom(const QByteArray& bytes, qint64 offset)
{
    // An offset equal to the size gives an empty range and so true.
    return std::all_of(bytes.constBegin() + offset, bytes.constEnd(), [](char c) { return c == 0; });
}

namespace {
// Whether a record of `written` lies whole in `file` after byte `from`, as it was written.
bool writtenRecordFrom(const QByteArray& file, const QByteArray& written, qint64 recordSize, qint64 from)
{
    // Only record slots lying inside both the file and the written records (its size less the end
    // block) are compared.
    const qint64 recordsEnd = std::min<qint64>(file.size(), written.size() - blockSize);
    // Rounds `from` up to the record grid after the header: with 32-byte records, from = header +
    // 40 starts at header + 64. A `from` before the header clamps to the first record.
    for (qint64 at = header + std::max<qint64>(0, (from - header + recordSize - 1) / recordSize) * recordSize;
         at + recordSize <= recordsEnd; at += recordSize) {
        if (std::memcmp(file.constData() + at, written.constData() + at, size_t(recordSize)) == 0)
            return true;
    }
    return false;
}
} // namespace

bool inLostSector(const QByteArray& file, const QByteArray& written, qint64 recordSize, qint64 record)
{
    constexpr qint64 sector = 512;
    const qint64 begin = header + record * recordSize;
    const qint64 end = std::min<qint64>(begin + recordSize, file.size());
    // Sectors lie on absolute offsets: a record at bytes 1000 to 1031 checks the sectors starting
    // at 512 and 1024.
    for (qint64 at = begin / sector * sector; at < end; at += sector) {
        const qint64 stop = std::min<qint64>(at + sector, file.size());
        // This is the first record boundary at or after the sector start, but never record 0,
        // because only keys after the first must lie above 0.
        const qint64 next = std::max<qint64>(1, (at - header + recordSize - 1) / recordSize);
        const qint64 key = header + next * recordSize;
        if (key + qint64(sizeof(double)) <= stop
            && std::all_of(file.constBegin() + at, file.constBegin() + stop, [](char c) { return c == 0; })
            && writtenRecordFrom(file, written, recordSize, stop))
            return true;
    }
    return false;
}

bool emptyRunLeft(const QByteArray& file)
{
    const QByteArray fresh = blockBytes(freshStatistics());
    qint64 at = header;
    // A cut block stops this walk at the file's end, and a zeroed one at its first differing byte;
    // everything after must then be zero. The size test comes first, so zeroFrom never gets an
    // offset past the end.
    while (at < file.size() && at - header < fresh.size() && file.at(at) == fresh.at(at - header))
        ++at;
    return file.size() >= header && zeroFrom(file, at);
}

namespace {
bool sameRecords(const LogExtent::Records& a, const LogExtent::Records& b)
{
    const auto sameHole = [](const LogExtent::Hole& x, const LogExtent::Hole& y) {
        return x.first == y.first && x.count == y.count && x.keyBefore == y.keyBefore && x.keyAfter == y.keyAfter
            && x.unreadable == y.unreadable && x.recordsBefore == y.recordsBefore;
    };
    return a.count == b.count && a.cutOff == b.cutOff && a.readFailed == b.readFailed && a.cancelled == b.cancelled
        && a.holesKnown == b.holesKnown
        && std::equal(a.holes.begin(), a.holes.end(), b.holes.begin(), b.holes.end(), sameHole);
}
} // namespace

LogExtent::Records extentOf(const QByteArray& file, const SwapFileHeader& header, qint64 badFrom, qint64 badTo)
{
    const LogExtent::ByteReader read = [&](qint64 offset, qint64 length, char* out) {
        // With the defaults -1 and -1, no offset of 0 or more falls before badTo, so nothing
        // counts as unreadable.
        if (offset < 0 || length < 0 || offset + length > file.size() || (offset < badTo && badFrom < offset + length))
            return false;
        std::memcpy(out, file.constData() + offset, size_t(length));
        return true;
    };
    LogExtent::shareScan(0);
    const LogExtent::Records alone = LogExtent::findRecords(file.size(), header, read);
    // The second argument, 1 to 5, changes with the file size, so different files are split
    // differently.
    LogExtent::shareScan(3, 1 + file.size() % 5);
    const LogExtent::Records shared = LogExtent::findRecords(file.size(), header, read);
    LogExtent::shareScan();
    // qFail records the failure without returning, so the one-thread answer is still given back.
    if (!sameRecords(alone, shared))
        QTest::qFail("the records judged on several threads differ from those judged on one", __FILE__, __LINE__);
    return alone;
}

bool zeroInPlace(const QString& path, qint64 offset)
{
    const qint64 size = QFile(path).size();
    // An offset at the end writes no bytes but still redates the file.
    return offset <= size && writeInPlace(path, offset, QByteArray(size - offset, '\0'));
}

bool writeInPlace(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile log(path);
    const qint64 size = log.size();
    // The file is never grown: the bytes must fit inside its current size.
    if (offset + bytes.size() > size || !log.open(QIODevice::ReadWrite) || !log.seek(offset)
        || log.write(bytes) != bytes.size() || !log.flush())
        return false;
    // The access time is left alone, and the modification time becomes 1 s and 123456789 ns past
    // the epoch.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1, 123456789}};
    return ::futimens(log.handle(), times) == 0 && log.size() == size;
}

WithinOneSecond::WithinOneSecond()
{
    // Every stamp reads 1000 s and 0 ns, so changes made during a test cannot be told apart by
    // their times.
    stampTimes() = [](FileStamp& stamp) {
        stamp.modifiedSeconds = 1000;
        stamp.modifiedNanoseconds = 0;
    };
}

WithinOneSecond::~WithinOneSecond()
{
    stampTimes() = nullptr;
}

Log::Log(const Kind& k)
    : kind(k), recordSize((k.channels + 1) * qint64(sizeof(double)))
{
    head = encodeHeaderBlock(headerOf(k), creation);
    const double customMs = k.customRate > 0 ? 1000.0 / k.customRate : 0.0;
    // Word 10 gives 10 × 0.1 ms = 0.001 s per sample; a custom rate of 30 gives 1/30 s.
    period = k.customRate > 0 ? customMs / 1000.0 : k.word * 0.1 / 1000.0;
    quint64 lastIndex = 0;
    quint64 wrapOffset = k.startWraps * counterRange;
    quint64 number = k.firstNumber;
    for (int r = 0; r < k.records; r += k.rows) {
        if (k.gapAt >= r && k.gapAt < r + k.rows)
            number += quint64(k.gapLength);
        // The counter as the instrument sends it, and the number the logger makes of it
        // again.
        const quint64 index = number % counterRange;
        // With firstNumber = counterRange − 6 and 4 rows, the indices run R−6, R−2, then 2.
        // Because 2 is below R−2, wrapOffset grows by R, dated becomes R+2, and the keys keep
        // rising.
        if (index < lastIndex)
            wrapOffset += counterRange;
        lastIndex = index;
        const quint64 dated = index + wrapOffset;
        // The last report may be short: 9 records at 4 rows give reports at 0, 4 and 8 with 4, 4
        // and 1 rows, and lastReport ends as 8.
        const int rows = std::min(k.rows, k.records - r);
        for (int i = 0; i < rows; ++i) {
            const double key = customMs > 0 ? double(dated) * customMs / 1000.0 + i * customMs / 1000.0
                                            : double(dated) * period + i * period;
            // Values come from the unwrapped number, while keys come from dated, which startWraps
            // can lift far above it.
            append(key, qint64(number) + i);
        }
        lastReport = r;
        number += quint64(rows);
    }
}

ChannelStatistics Log::lastReportCounted(int times) const
{
    ChannelStatistics statistics = figures;
    // times = 1 returns figures unchanged; times = 3 adds the last report's records twice more.
    for (int again = 1; again < times; ++again) {
        for (int r = lastReport; r < kind.records; ++r)
            accumulateAt(statistics, keys.at(r), samples.at(r));
    }
    return statistics;
}

void Log::accumulateAt(ChannelStatistics& statistics, double key, qint64 sample) const
{
    for (int c = 0; c < kind.channels; ++c)
        accumulateSample(statistics, c, key, kind.value(sample, c), c == 0);
}

void Log::append(double key, qint64 sample)
{
    keys.append(key);
    samples.append(sample);
    // The key comes first and then each channel's value, which is the layout recordSize assumes.
    records += doubleBytes(key);
    for (int c = 0; c < kind.channels; ++c)
        records += doubleBytes(kind.value(sample, c));
    accumulateAt(figures, key, sample);
}

} // namespace GeneratedRun
