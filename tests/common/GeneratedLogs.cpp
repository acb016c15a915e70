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
constexpr quint64 counterRange = quint64(1) << 24;

using Value = std::function<double(qint64 sample, int channel)>;

struct Kind
{
    const char* name;
    quint8 deviceKind;
    int channels;
    quint16 word; // the header's sample period, 100 µs units
    int records;
    Value value;
    int rows = 4;            // samples per report
    quint64 firstNumber = 0; // sample number of the run's first report
    // Samples lost before record `gapAt` (a report that never arrived); the report
    // after the gap starts there.
    int gapAt = -1;
    int gapLength = 0;
    // A supply run at a custom rate, dated at 1000/rate ms per sample (its word is
    // 10000/rate rounded down); 0 for a run dated by its word.
    int customRate = 0;
};

double everyday(qint64 sample, int channel)
{
    return 4.95 + 1.1 * channel + 0.001 * double((sample * 7 + channel) % 13);
}

// Values that rise like keys: a report block's averages then rise as well.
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

SwapFileHeader headerOf(const Kind& kind)
{
    SwapFileHeader h = defaultSwapFileHeader(kind.deviceKind);
    h.channelCount = quint8(kind.channels);
    h.samplePeriod = kind.word;
    h.customRate = kind.customRate != 0 ? 1 : 0;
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

// A log as the logger writes it. Sample numbers come from the instrument's 24-bit
// counter and are carried on past its range; a report's samples are keyed
// number × period + row × period (or, at a custom rate, by 1000/rate ms). The report
// block is the analyzer's statistics of the records; a supply's run keeps none and
// leaves the fresh record.
struct Log
{
    Kind kind;
    qint64 recordSize = 0;
    double period = 0; // seconds between two samples
    QByteArray head;
    QVector<double> keys;
    QVector<qint64> samples; // sample number of each record
    QByteArray records;
    ChannelStatistics figures = freshStatistics(); // the statistics of the records
    ChannelStatistics repeated = freshStatistics(); // with the last report counted twice

    explicit Log(const Kind& k)
        : kind(k), recordSize((k.channels + 1) * qint64(sizeof(double)))
    {
        head = encodeHeaderBlock(headerOf(k), creation);
        const double customMs = k.customRate > 0 ? 1000.0 / k.customRate : 0.0;
        period = k.customRate > 0 ? customMs / 1000.0 : k.word * 0.1 / 1000.0;
        quint64 lastIndex = 0;
        quint64 wrapOffset = 0;
        quint64 number = k.firstNumber;
        int lastReport = 0;
        for (int r = 0; r < k.records; r += k.rows) {
            if (k.gapAt >= r && k.gapAt < r + k.rows)
                number += quint64(k.gapLength);
            // The counter as the instrument sends it, and the number the logger makes
            // of it again.
            const quint64 index = number % counterRange;
            if (index < lastIndex)
                wrapOffset += counterRange;
            lastIndex = index;
            const quint64 dated = index + wrapOffset;
            const int rows = std::min(k.rows, k.records - r);
            for (int i = 0; i < rows; ++i) {
                const double key = customMs > 0 ? double(dated) * customMs / 1000.0 + i * customMs / 1000.0
                                                : double(dated) * period + i * period;
                append(key, qint64(number) + i);
            }
            lastReport = r;
            number += quint64(rows);
        }
        repeated = figures;
        for (int r = lastReport; r < k.records; ++r)
            accumulate(repeated, r, samples.at(r));
    }

    void accumulate(ChannelStatistics& statistics, int record, qint64 sample) const
    {
        for (int c = 0; c < kind.channels; ++c)
            accumulateSample(statistics, c, keys.at(record), kind.value(sample, c), c == 0);
    }

    void append(double key, qint64 sample)
    {
        keys.append(key);
        samples.append(sample);
        records += doubleBytes(key);
        for (int c = 0; c < kind.channels; ++c)
            records += doubleBytes(kind.value(sample, c));
        accumulate(figures, keys.size() - 1, sample);
    }

    bool analyzer() const { return kind.deviceKind == LogFormat::Analyzer; }
    QByteArray block() const { return analyzer() ? blockBytes(figures) : blockBytes(freshStatistics()); }
    QByteArray sound() const { return head + records + block(); }
    qint64 offsetOf(qint64 record) const { return header + record * recordSize; }
    QByteArray recordsFrom(qint64 first, qint64 end) const
    {
        return records.mid(int(first * recordSize), int((end - first) * recordSize));
    }
};

bool zeroFrom(const QByteArray& bytes, qint64 offset)
{
    return std::all_of(bytes.constBegin() + offset, bytes.constEnd(), [](char c) { return c == 0; });
}

// Damage that leaves a file as another damage left it (zeros over zeros) is one case.
QSet<QByteArray> added;

// One row: `bytes` holds the log's first `genuine` records whole and then something
// else. A sound log shows all of its records; anything else shows its genuine records,
// less those of zero bytes that nothing but zero bytes follows.
void addRow(const Log& log, const QString& name, const QByteArray& bytes, qint64 genuine, bool sound = false)
{
    if (added.contains(bytes))
        return;
    added.insert(bytes);
    sound = sound || bytes == log.sound();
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
    // which happen to read as a rising key are met), or zeros. In an analyzer's empty
    // recording, zeros read as a record at time 0 that its block, counting no sample,
    // says is none; a supply's block says nothing of its records, and there a record of
    // zeros is a sample.
    for (int length : {45, int(3 * recordSize)}) {
        for (int fill = 0; fill < 32; ++fill)
            addRow(log, QStringLiteral("%1 random bytes (fill %2), block").arg(length).arg(fill),
                   records + randomBytes(random, length) + block, n);
    }
    if (n > 0 || log.analyzer()) {
        for (int length : {32, 45, int(recordSize), int(3 * recordSize)})
            addRow(log, QStringLiteral("%1 zero bytes, block").arg(length), records + QByteArray(length, '\0') + block,
                   n);
    }

    // A record keyed between two sample times.
    if (n > 0) {
        QByteArray offGrid = log.records.right(recordSize);
        offGrid.replace(0, int(sizeof(double)), doubleBytes(log.keys.constLast() + 1.5 * log.period));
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
        QByteArray repeatedKeys = records;
        for (int r = n - 2; r < n; ++r)
            repeatedKeys.replace(int(log.offsetOf(r)), int(sizeof(double)), doubleBytes(log.keys.at(n - 3)));
        addRow(log, QStringLiteral("last two keys repeated"), repeatedKeys, n - 2);
    }

    if (n == 0)
        return;

    // A block that holds the run's figures (a supply's run closed with them too) but
    // was written late: its statistics counted samples whose records never reached the
    // file, or dated the run on past its last record.
    {
        ChannelStatistics late = log.figures;
        if (!log.analyzer())
            addRow(log, QStringLiteral("block with figures"), records + blockBytes(late), n, true);
        late.latestKey = log.keys.constLast() + log.period;
        addRow(log, QStringLiteral("block one period late"), records + blockBytes(late), n);
        addRow(log, QStringLiteral("block one period late, newline"), records + blockBytes(late) + "\n", n);
        addRow(log, QStringLiteral("block one period late, zero page"),
               records + blockBytes(late) + QByteArray(4096, '\0'), n);
        late.count += 1;
        addRow(log, QStringLiteral("block one period and one sample late"), records + blockBytes(late), n);
        late.latestKey = log.keys.constLast() + 2 * log.period;
        late.count += 1;
        addRow(log, QStringLiteral("block two periods and two samples late"), records + blockBytes(late), n);
        // A block that counted no sample, dated past the last record.
        ChannelStatistics fresh = freshStatistics();
        fresh.latestKey = log.keys.constLast() + log.period;
        addRow(log, QStringLiteral("fresh block one period late"), records + blockBytes(fresh), n);
    }

    // The run's block written k records before the end, the last records after it:
    // whatever it counts, it ends the samples there.
    for (int k = 1; k <= std::min(8, n); ++k) {
        addRow(log, QStringLiteral("block %1 records early").arg(k),
               log.head + log.recordsFrom(0, n - k) + block + log.recordsFrom(n - k, n), n - k);
        if (!log.analyzer())
            addRow(log, QStringLiteral("block with figures %1 records early").arg(k),
                   log.head + log.recordsFrom(0, n - k) + blockBytes(log.figures) + log.recordsFrom(n - k, n), n - k);
    }

    // The statistics of a run whose last report reached the program twice, counted
    // twice by a logger before this one: the log is sound.
    if (log.analyzer())
        addRow(log, QStringLiteral("repeated report counted twice"), records + blockBytes(log.repeated), n, true);
}

// A log read in more than one piece: damage on either side of the boundary between
// the first piece and the next.
void addLongLogCopies(const Log& log)
{
    const int n = log.kind.records;
    const qint64 pieceRecords = 4 * 1024 * 1024 / log.recordSize;
    const QByteArray block = log.block();
    const QByteArray sound = log.sound();
    addRow(log, QStringLiteral("sound"), sound, n);
    addRow(log, QStringLiteral("cut in its last record"), sound.left(int(log.offsetOf(n) - 3)), n - 1);
    addRow(log, QStringLiteral("block zeroed"), log.head + log.records + QByteArray(blockSize, '\0'), n);
    for (qint64 at : {pieceRecords - 1, pieceRecords, pieceRecords + 1}) {
        addRow(log, QStringLiteral("block before record %1").arg(at),
               log.head + log.recordsFrom(0, at) + block + log.recordsFrom(at, n), at);
        QByteArray stale = log.head + log.records;
        stale.replace(int(log.offsetOf(at)), int(sizeof(double)), doubleBytes(log.keys.at(int(at) - 1)));
        addRow(log, QStringLiteral("record %1 keyed as the one before it").arg(at), stale, at);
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
    const quint8 supply = LogFormat::PowerSupply;
    const quint8 second = LogFormat::PowerSupply600;
    const QVector<Kind> kinds = {
        {"analyzer 3 ch", analyzer, 3, 10, 8, everyday, 3, 0, 3, 2},
        {"analyzer 3 ch zero", analyzer, 3, 10, 8, zero, 5, 0, 5, 16},
        {"analyzer 2 ch zero", analyzer, 2, 10, 6, zero, 2},
        {"analyzer 1 ch ramp", analyzer, 1, 10, 8, ramp},
        {"analyzer 2 ch at 0.7 ms", analyzer, 2, 7, 9, everyday, 3, 1000003},
        {"analyzer 2 ch counter wrap", analyzer, 2, 10, 12, ramp, 4, counterRange - 6},
        {"supply", supply, 1, 1000, 8, supplyVolts, 2},
        {"supply one record", supply, 1, 1000, 1, supplyVolts, 1},
        {"second model zero", second, 2, 100, 8, zero},
        {"supply at 3 Hz", supply, 1, 3333, 8, supplyVolts, 2, 0, -1, 0, 3},
        {"second model at 7 Hz", second, 2, 1428, 8, supplyVolts, 3, 0, -1, 0, 7},
        {"supply at 30 Hz", supply, 1, 333, 9, supplyVolts, 3, 0, 6, 3, 30},
        {"second model at 3333 Hz", second, 3, 3, 8, supplyVolts, 4, 0, -1, 0, 3333},
        {"supply at 6667 Hz", supply, 2, 1, 8, supplyVolts, 4, 123456, -1, 0, 6667},
        {"analyzer 3 ch empty", analyzer, 3, 10, 0, everyday},
        {"supply empty", supply, 1, 1000, 0, supplyVolts},
    };
    added.clear();
    std::mt19937 random(45);
    for (const Kind& kind : kinds)
        addDamagedCopies(Log(kind), random);
    addLongLogCopies(Log(Kind{"long analyzer log", analyzer, 1, 10, 270000, ramp, 50}));
    added.clear();
}

} // namespace GeneratedLogs
