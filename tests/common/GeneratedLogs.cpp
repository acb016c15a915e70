#include "GeneratedLogs.h"

#include "LogRecord.h"

#include <QByteArray>
#include <QSet>
#include <QVector>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <random>

namespace GeneratedLogs {

namespace {

constexpr qint64 creation = 1700000000123;
constexpr int header = LogFormat::headerBlockSize;
constexpr int blockSize = LogFormat::reportSize;

using Value = std::function<double(qint64 sample, int channel)>;

struct Kind
{
    const char* name;
    quint8 deviceKind;
    int channels;
    quint16 period; // 100 µs units
    int records;
    Value value;
    // Sample numbers lost before record `gapAt` (packets that never arrived).
    int gapAt = -1;
    int gapLength = 0;
};

double everyday(qint64 sample, int channel)
{
    return 4.95 + 1.1 * channel + 0.001 * double((sample * 7 + channel) % 13);
}

// Values that rise like keys: a report block's averages then rise as well.
double ramp(qint64 sample, int channel)
{
    return 1000.0 * (channel + 1) + double(sample);
}

double zero(qint64, int)
{
    return 0;
}

double supplyVolts(qint64 sample, int)
{
    return 12.0 + 0.01 * double(sample);
}

SwapFileHeader headerOf(const Kind& kind)
{
    SwapFileHeader h = defaultSwapFileHeader(kind.deviceKind);
    h.channelCount = quint8(kind.channels);
    h.samplePeriod = kind.period;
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

QByteArray doubleBytes(double value)
{
    char field[sizeof(double)];
    writeDoubleLE(field, value);
    return QByteArray(field, sizeof field);
}

QByteArray blockBytes(const ChannelStatistics& statistics)
{
    QByteArray block(blockSize, '\0');
    encodeStatistics(statistics, block.data());
    return block;
}

// A log as the logger writes it: keys are sample numbers times the period, the report
// block is the analyzer's statistics of the records or, for a supply, the fresh record.
struct Log
{
    Kind kind;
    qint64 recordSize = 0;
    QByteArray head;
    QVector<double> keys;
    QByteArray records;
    ChannelStatistics statistics = freshStatistics();

    explicit Log(const Kind& k)
        : kind(k), recordSize((k.channels + 1) * qint64(sizeof(double)))
    {
        head = encodeHeaderBlock(headerOf(k), creation);
        const double period = k.period / 10000.0;
        const bool analyzer = k.deviceKind == LogFormat::Analyzer;
        qint64 sample = 0;
        for (int r = 0; r < k.records; ++r, ++sample) {
            if (r == k.gapAt)
                sample += k.gapLength;
            const double key = double(sample) * period;
            keys.append(key);
            records += doubleBytes(key);
            for (int c = 0; c < k.channels; ++c) {
                records += doubleBytes(k.value(sample, c));
                if (analyzer)
                    accumulateSample(statistics, c, key, k.value(sample, c), c == 0);
            }
        }
    }
    QByteArray block() const { return blockBytes(statistics); }
    QByteArray sound() const { return head + records + block(); }
    qint64 offsetOf(qint64 record) const { return header + record * recordSize; }
};

bool zeroFrom(const QByteArray& bytes, qint64 offset)
{
    return std::all_of(bytes.constBegin() + offset, bytes.constEnd(), [](char c) { return c == 0; });
}

// Damage that leaves a file as another damage left it (zeros over zeros) is one case.
QSet<QByteArray> added;

// One row: `bytes` holds the log's first `genuine` records whole and then something
// else. Exactly the sound log is sound; anything else shows its genuine records, less
// those of zero bytes that nothing but zero bytes follows.
void addRow(const Log& log, const QString& name, const QByteArray& bytes, qint64 genuine)
{
    if (added.contains(bytes))
        return;
    added.insert(bytes);
    const bool sound = bytes == log.sound();
    qint64 records = sound ? log.kind.records : genuine;
    while (!sound && records > 0 && zeroFrom(bytes, log.offsetOf(records - 1)))
        --records;
    const double lastKey = records > 0 ? log.keys.at(records - 1) : 0.0;
    QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(log.kind.name), name)))
        << bytes << log.kind.deviceKind << records << lastKey << !sound;
}

QByteArray randomBytes(std::mt19937& random, int length)
{
    QByteArray bytes(length, '\0');
    for (char& c : bytes)
        c = char(random() & 0xFF);
    return bytes;
}

void addDamagedCopies(const Log& log, std::mt19937& random)
{
    const int n = log.kind.records;
    const QByteArray sound = log.sound();
    const QByteArray records = log.head + log.records;
    const QByteArray block = log.block();
    const qint64 recordSize = log.recordSize;

    addRow(log, QStringLiteral("sound"), sound, n);

    // Cut at every byte of the last record and of the end block.
    for (qint64 end = log.offsetOf(std::max(0, n - 1)); end < sound.size(); ++end)
        addRow(log, QStringLiteral("cut at %1").arg(end), sound.left(end),
               std::min<qint64>(n, (end - header) / recordSize));

    // The end block zeroed from each of its bytes on: the file's last page lost.
    for (int from = 0; from < blockSize; ++from) {
        QByteArray zeroed = sound;
        std::fill(zeroed.begin() + records.size() + from, zeroed.end(), '\0');
        addRow(log, QStringLiteral("block zeroed from %1").arg(from), zeroed, n);
    }

    // Zero fill of various lengths after the records or after the block.
    for (int length : {1, int(recordSize), 72, blockSize, 4096}) {
        const QByteArray fill(length, '\0');
        addRow(log, QStringLiteral("records, %1 zero bytes").arg(length), records + fill, n);
        addRow(log, QStringLiteral("block, %1 zero bytes").arg(length), sound + fill, n);
    }

    // Bytes after a whole end block.
    addRow(log, QStringLiteral("block, newline"), sound + "\n", n);
    addRow(log, QStringLiteral("block, CRLF"), sound + "\r\n", n);
    addRow(log, QStringLiteral("block, 37 random bytes"), sound + randomBytes(random, 37), n);
    addRow(log, QStringLiteral("block, 256 random bytes"), sound + randomBytes(random, 256), n);
    addRow(log, QStringLiteral("block twice"), sound + block, n);
    if (n > 0)
        addRow(log, QStringLiteral("block, record"), sound + log.records.right(recordSize), n);

    // The block displaced by bytes before it: random ones (many fills, so that bytes
    // which happen to read as a rising key are met), zeros, or a record keyed between
    // two sample times.
    for (int length : {45, int(3 * recordSize)}) {
        for (int fill = 0; fill < 32; ++fill)
            addRow(log, QStringLiteral("%1 random bytes (fill %2), block").arg(length).arg(fill),
                   records + randomBytes(random, length) + block, n);
        if (n > 0)
            addRow(log, QStringLiteral("%1 zero bytes, block").arg(length), records + QByteArray(length, '\0') + block,
                   n);
    }

    if (n > 0) {
        QByteArray offGrid = log.records.right(recordSize);
        offGrid.replace(0, int(sizeof(double)), doubleBytes(log.keys.constLast() + 1.5 * log.kind.period / 10000.0));
        addRow(log, QStringLiteral("record between sample times, block"), records + offGrid + block, n);
    }
    // Two stray records whose keys rise from one no sample has (negative) to one just
    // above 0, before the block: the last record following the one before it is no
    // proof that the records are samples.
    {
        QByteArray strays = QByteArray(2 * int(recordSize), '\0');
        strays.replace(0, int(sizeof(double)), doubleBytes(-1.0));
        strays.replace(int(recordSize), int(sizeof(double)), doubleBytes(1e-300));
        addRow(log, QStringLiteral("stray records, block"), records + strays + block, n);
    }

    // The last records keyed as the one before them: a key that does not rise is no
    // sample, even where equal keys end a cut-off log.
    if (n >= 3) {
        QByteArray repeated = records;
        for (int r = n - 2; r < n; ++r)
            repeated.replace(int(log.offsetOf(r)), int(sizeof(double)), doubleBytes(log.keys.at(n - 3)));
        addRow(log, QStringLiteral("last two keys repeated"), repeated, n - 2);
    }

    // An analyzer's block one period late: its statistics counted a sample whose record
    // never reached the file (its averages step on like keys with the ramp values).
    if (log.kind.deviceKind == LogFormat::Analyzer && n > 0) {
        ChannelStatistics late = log.statistics;
        late.latestKey = log.keys.constLast() + log.kind.period / 10000.0;
        addRow(log, QStringLiteral("block one period late"), records + blockBytes(late), n);
        addRow(log, QStringLiteral("block one period late, newline"), records + blockBytes(late) + "\n", n);
        addRow(log, QStringLiteral("block one period late, zero page"),
               records + blockBytes(late) + QByteArray(4096, '\0'), n);
        late.count += 1;
        addRow(log, QStringLiteral("block one period and one sample late"), records + blockBytes(late), n);
    }
}

} // namespace

void addRows()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint8>("kind");
    QTest::addColumn<qint64>("records");
    QTest::addColumn<double>("lastKey");
    QTest::addColumn<bool>("cutOff");

    const quint8 analyzer = LogFormat::Analyzer;
    const QVector<Kind> kinds = {
        {"analyzer 3 ch", analyzer, 3, 10, 8, everyday, 3, 2},
        {"analyzer 3 ch zero", analyzer, 3, 10, 8, zero, 5, 16},
        {"analyzer 2 ch zero", analyzer, 2, 10, 6, zero},
        {"analyzer 1 ch ramp", analyzer, 1, 10, 8, ramp},
        {"supply", LogFormat::PowerSupply, 1, 1000, 8, supplyVolts},
        {"second model zero", LogFormat::PowerSupply600, 2, 100, 8, zero},
        {"analyzer 3 ch empty", analyzer, 3, 10, 0, everyday},
        {"supply empty", LogFormat::PowerSupply, 1, 1000, 0, supplyVolts},
    };
    added.clear();
    std::mt19937 random(45);
    for (const Kind& kind : kinds)
        addDamagedCopies(Log(kind), random);
}

} // namespace GeneratedLogs
