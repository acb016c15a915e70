#include "GeneratedLogs.h"
#include "GeneratedRun.h"

#include "LogFormat.h"

#include <QByteArray>
#include <QSet>
#include <QTest>
#include <QVector>

#include <algorithm>
#include <functional>
#include <random>

namespace GeneratedLogs {

namespace {

using namespace GeneratedRun;

// A load switched off for the run's last samples: the first channel reads 0.
double loadSwitchedOff(qint64 sample, int channel)
{
    return channel == 0 && sample % 9 >= 5 ? 0.0 : everyday(sample, channel);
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
    // A record past the genuine ones is the first of a late block's bytes, dated by it.
    const double lastKey = records > log.kind.records ? readDoubleLE(bytes.constData() + log.offsetOf(records - 1))
        : records > 0                                 ? log.keys.at(records - 1)
                                                      : 0.0;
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

    // A page lost in the middle: the record before the last reads as zeros, and what
    // follows it is no longer known to follow the samples.
    if (n >= 3) {
        QByteArray lostRecord = sound;
        lostRecord.replace(int(log.offsetOf(n - 2)), int(recordSize), QByteArray(int(recordSize), '\0'));
        addRow(log, QStringLiteral("record before the last zeroed"), lostRecord, n - 2);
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
    // file, or dated the run on past its last record. Where its figures are all zero and
    // no channel is left without values, nothing tells its bytes from a zero-valued
    // record followed by stray zeros and a count, and its first record's bytes stand as
    // a sample: a genuine record is never taken for a block.
    {
        const bool figuresOfZeros = log.kind.channels >= LogFormat::statisticsChannels
            && zeroFrom(blockBytes(log.figures).mid(int(offsetof(ChannelStatistics, channel)),
                                                     int(offsetof(ChannelStatistics, count) - offsetof(ChannelStatistics, channel))),
                        0);
        const qint64 lateRecords = figuresOfZeros ? n + 1 : n;
        ChannelStatistics late = log.figures;
        if (!log.analyzer())
            addRow(log, QStringLiteral("block with figures"), records + blockBytes(late), n, true);
        late.latestKey = log.keys.constLast() + log.period;
        addRow(log, QStringLiteral("block one period late"), records + blockBytes(late), lateRecords);
        addRow(log, QStringLiteral("block one period late, newline"), records + blockBytes(late) + "\n", lateRecords);
        addRow(log, QStringLiteral("block one period late, zero page"),
               records + blockBytes(late) + QByteArray(4096, '\0'), lateRecords);
        // Samples the run counted whose records never reached the file.
        const qint64 next = log.samples.constLast() + 1;
        late = log.figures;
        log.accumulateAt(late, log.keys.constLast() + log.period, next);
        addRow(log, QStringLiteral("block one period and one sample late"), records + blockBytes(late), lateRecords);
        log.accumulateAt(late, log.keys.constLast() + 2 * log.period, next + 1);
        addRow(log, QStringLiteral("block two periods and two samples late"), records + blockBytes(late), lateRecords);
        // A block that counted no sample, dated past the last record.
        ChannelStatistics fresh = freshStatistics();
        fresh.latestKey = log.keys.constLast() + log.period;
        addRow(log, QStringLiteral("fresh block one period late"), records + blockBytes(fresh), n);
    }

    // The run's block written k records before the end, the last records after it: the
    // samples end there, the records after it reaching its latest key. (A block before
    // every record whose first bytes are zeros reads as a first sample at time 0 of value
    // 0, as the first record it stands before: either answer is right there.)
    for (int k = 1; k <= std::min(8, n); ++k) {
        if (k == n && block.left(int(recordSize)).count('\0') == recordSize)
            continue;
        addRow(log, QStringLiteral("block %1 records early").arg(k),
               log.head + log.recordsFrom(0, n - k) + block + log.recordsFrom(n - k, n), n - k);
        if (!log.analyzer())
            addRow(log, QStringLiteral("block with figures %1 records early").arg(k),
                   log.head + log.recordsFrom(0, n - k) + blockBytes(log.figures) + log.recordsFrom(n - k, n), n - k);
    }

    // The statistics of a run whose last report reached the program more than once,
    // counted at every arrival by a logger before this one: the log is sound.
    if (log.analyzer()) {
        for (int times = 2; times <= 4; ++times)
            addRow(log, QStringLiteral("last report counted %1 times").arg(times),
                   records + blockBytes(log.lastReportCounted(times)), n, true);
    }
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
        {"analyzer 2 ch zero from sample 1000", analyzer, 2, 10, 4, zero, 4, 1000},
        {"analyzer 1 ch one zero sample", analyzer, 1, 10, 1, zero, 1},
        {"analyzer 3 ch load switched off", analyzer, 3, 10, 9, loadSwitchedOff, 3, 1u << 23},
        {"analyzer 1 ch past 2^31", analyzer, 1, 1, 8, everyday, 4, 77, -1, 0, 0, 128},
        {"second model zero from 2^23", second, 2, 100, 4, zero, 2, 1u << 23},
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
