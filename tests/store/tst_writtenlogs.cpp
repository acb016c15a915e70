#include "GeneratedRun.h"
#include "LogExtent.h"
#include "LogFormat.h"
#include "LoggerState.h"
#include "RecordFile.h"
#include "SampleClock.h"
#include "SwapFile.h"
#include "WrittenRun.h"

#include <QTest>

#include <algorithm>

#include <unistd.h>
#include <random>

// Logs written by the logger's own writing code (the header's write, the store's append
// of the chart's maps, the statistics the window keeps of each report, the end block's
// write), over every channel set an instrument offers, each kind, divisor and custom
// rates, everyday and all-zero values, lost reports and a sample counter that goes round.
// Every log the logger writes opens whole in the reader both programs share and in the
// logger's own, with no notice. Damaged as a crash, a full disk, a cut copy or a bad
// sector leaves it, every genuine record outside the damage stays a sample, and nothing
// else becomes one: a hole of zeros or an unreadable stretch among the records costs
// only the records it covers, whether the end block is whole or cut, and a sector a
// crash lost (all zero, where a run writes none) takes every record that reaches into it.
using namespace WrittenRun;

class TestWrittenLogs : public QObject
{
    Q_OBJECT

    struct Written
    {
        QByteArray bytes;
        SwapFileHeader header;
        qint64 records = 0;
        qint64 recordSize = 0;
        QString path;

        // The key of record `place` as the run wrote it.
        double keyOf(qint64 place) const
        {
            return readDoubleLE(bytes.constData() + LogFormat::headerBlockSize + place * recordSize);
        }
        // Puts `damaged` in place of the log on disk.
        bool damage(const QByteArray& damaged) const
        {
            QFile file(path);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(damaged) == damaged.size();
        }
    };

    // One run recorded through the logger's writing code, and its bytes.
    Written write(const Plan& plan, const QString& name)
    {
        Written out;
        out.path = QDir::temp().absoluteFilePath(name);
        if (!record(plan, out.path))
            return out;
        QFile written(out.path);
        if (!written.open(QIODevice::ReadOnly))
            return out;
        out.bytes = written.readAll();
        out.header = decodeHeader(out.bytes.constData());
        out.recordSize = (qint64(out.header.channelCount) + 1) * 8;
        out.records = (out.bytes.size() - LogFormat::headerAndReportSize) / out.recordSize;
        return out;
    }

    static LogExtent::Records judge(const QByteArray& bytes, const SwapFileHeader& header, qint64 badFrom = -1,
                                    qint64 badTo = -1)
    {
        return GeneratedRun::extentOf(bytes, header, badFrom, badTo);
    }

    // The record places judged to be samples.
    static QVector<qint64> samplePlaces(const LogExtent::Records& records)
    {
        QVector<qint64> places;
        for (qint64 s = 0; s < records.samples(); ++s)
            places.append(records.recordOf(s));
        return places;
    }

    // Whether the samples found in `damaged` (a copy of `whole` whose bytes from
    // `from` to `to` are zero or unreadable and which ends at `end`) are every genuine
    // record the damage leaves alone, and nothing but genuine records whose key the
    // damage left as it was.
    static bool holdsWhatWasLeft(const Written& whole, const QByteArray& damaged, const LogExtent::Records& found,
                                 qint64 from, qint64 to, qint64 end, bool unreadable, QByteArray* why)
    {
        const QVector<qint64> places = samplePlaces(found);
        QSet<qint64> seen(places.cbegin(), places.cend());
        for (qint64 p = 0; p < whole.records; ++p) {
            const qint64 begin = LogFormat::headerBlockSize + p * whole.recordSize;
            const qint64 stop = begin + whole.recordSize;
            const bool touched = begin < to && from < stop;
            // A first record of zeros (time 0, values 0) with only zeros after it (or what
            // an empty run's end block leaves) reads as zero fill as well: either answer is
            // right.
            const bool zeroFirst = p == 0 && whole.bytes.mid(begin, whole.recordSize).count('\0') == whole.recordSize
                && GeneratedRun::emptyRunLeft(damaged);
            // A record that reaches into a sector a crash lost did not survive whole.
            const bool lost = GeneratedRun::inLostSector(damaged, whole.bytes, whole.recordSize, p);
            if (!touched && !lost && stop <= end && !seen.contains(p) && !zeroFirst) {
                *why = "genuine record " + QByteArray::number(p) + " lost";
                return false;
            }
        }
        if (qEnvironmentVariableIsSet("WRITTEN_LOGS_ALL")) {
            QByteArray h;
            for (const auto& hole : found.holes)
                h += " [" + QByteArray::number(hole.first) + "+" + QByteArray::number(hole.count) + "]";
            *why = "count " + QByteArray::number(found.count) + (found.cutOff ? " cut" : "") + h + "; ";
        }
        for (qint64 p : places) {
            const qint64 begin = LogFormat::headerBlockSize + p * whole.recordSize;
            if (p >= whole.records || begin + whole.recordSize > damaged.size()) {
                *why += "record place " + QByteArray::number(p) + " taken as a sample, past the genuine ones";
                return false;
            }
            if (GeneratedRun::inLostSector(damaged, whole.bytes, whole.recordSize, p)) {
                *why += "record " + QByteArray::number(p) + " that a lost sector cuts taken as a sample";
                return false;
            }
            const bool keyTouched = begin < to && from < begin + 8;
            // A first record of zeros reads as a sample at time 0 of value 0: either
            // answer is right.
            const bool zeroFirst = p == 0 && !unreadable
                && damaged.mid(begin, whole.recordSize).count('\0') == whole.recordSize;
            if (keyTouched && !zeroFirst && (unreadable || damaged.mid(begin, 8) != whole.bytes.mid(begin, 8))) {
                *why += "record " + QByteArray::number(p) + " with a damaged key taken as a sample";
                return false;
            }
        }
        // Each hole lies between samples, and is told by the keys of those on its sides;
        // one before the first sample from no earlier than the log's first record.
        const auto keyOf = [&](const QByteArray& bytes, qint64 place) {
            return readDoubleLE(bytes.constData() + LogFormat::headerBlockSize + place * whole.recordSize);
        };
        const double firstKey = keyOf(whole.bytes, 0);
        qint64 next = 0; // the first place a hole can start at
        for (const LogExtent::Hole& hole : found.holes) {
            const qint64 after = hole.first + hole.count;
            const bool toldBefore = hole.first > 0
                ? seen.contains(hole.first - 1) && hole.keyBefore == keyOf(damaged, hole.first - 1)
                : hole.keyBefore >= firstKey - 1e-9 * std::max(1.0, firstKey) && hole.keyBefore < hole.keyAfter;
            if (hole.first < next || hole.count < 1 || !seen.contains(after) || hole.keyAfter != keyOf(damaged, after)
                || !toldBefore) {
                *why += "the hole of " + QByteArray::number(hole.count) + " records at " + QByteArray::number(hole.first)
                    + " told from " + QByteArray::number(hole.keyBefore) + " s to " + QByteArray::number(hole.keyAfter)
                    + " s";
                return false;
            }
            next = after + 1;
        }
        return true;
    }

    QVector<Plan> plans()
    {
        std::mt19937 random(58);
        QVector<Plan> all;
        const QList<QList<int>> analyzerSets = {{0}, {1}, {2}, {0, 1}, {0, 2}, {1, 2}, {0, 1, 2}};
        const QList<QList<int>> supplySets = {{0}, {1, 2}, {0, 3}, {2, 5, 7}, {0, 1, 2, 3, 4}};
        const QList<QList<int>> secondSupplySets = {{0, 9, 12}, {1, 2}, {4}, {0, 15, 31}};
        const quint32 counters[] = {0, 1, 1000, 1u << 23, quint32(SampleClock::counterRange - 3)};
        for (int n = 0; n < 260; ++n) {
            Plan plan;
            const int kindPick = int(random() % 4);
            plan.kind = kindPick < 2 ? LogFormat::Analyzer
                                     : (kindPick == 2 ? LogFormat::PowerSupply : LogFormat::PowerSupply600);
            const auto& sets = plan.kind == LogFormat::Analyzer
                                   ? analyzerSets
                                   : (plan.kind == LogFormat::PowerSupply ? supplySets : secondSupplySets);
            plan.channels = sets.at(int(random() % sets.size()));
            const quint16 words[] = {1, 2, 10, 100, 1000};
            plan.word = words[random() % 5];
            if (plan.kind != LogFormat::Analyzer && random() % 3 == 0) {
                // A custom rate, taken to the nearest one that divides 10000 Hz.
                const quint16 customWords[] = {3, 7, 40, 333};
                plan.word = customWords[random() % 4];
                plan.customRate = true;
            }
            plan.rows = int(1 + random() % 10);
            plan.reports = int(1 + random() % 400);
            plan.firstCounter = counters[random() % 5];
            plan.lostAt = random() % 3 == 0 ? int(random() % plan.reports) : -1;
            plan.zero = random() % 4 == 0;
            all.append(plan);
        }
        // One sample at time 0 of value 0: its end block, cut or zeroed, is all that tells
        // it from zero fill and from an empty run's block.
        for (const QList<int>& channels : analyzerSets) {
            Plan plan;
            plan.channels = channels;
            plan.reports = 1;
            plan.rows = 1;
            plan.zero = true;
            all.append(plan);
        }
        return all;
    }

    static QByteArray describe(const Plan& plan)
    {
        QByteArray text = "kind " + QByteArray::number(plan.kind) + ", channels";
        for (int c : plan.channels)
            text += " #" + QByteArray::number(c);
        return text + ", word " + QByteArray::number(plan.word) + (plan.customRate ? " custom" : "") + ", "
            + QByteArray::number(plan.reports) + " reports of " + QByteArray::number(plan.rows) + " from "
            + QByteArray::number(plan.firstCounter) + (plan.zero ? ", zero" : "")
            + (plan.lostAt >= 0 ? ", one lost" : "");
    }

    static inline qint64 bytesThroughReads = 0;
    static ssize_t countedRead(int fd, void* buffer, size_t size, off_t offset)
    {
        const ssize_t got = ::pread(fd, buffer, size, offset);
        if (got > 0)
            bytesThroughReads += got;
        return got;
    }

private slots:
    // The end of a run as the window ends it: the end time is read from the log's end
    // alone (no pass the window would wait for without a word), and the overview's pass,
    // under its dialog, is the one that looks the records through for holes: the log is
    // read once. A page lost meanwhile is a hole, and the overview skips it, also where
    // the page begins inside a record.
    void theEndOfARunReadsTheLogOnce_data()
    {
        QTest::addColumn<QList<int>>("channels");
        QTest::newRow("#0 #1 #2, the page begins with a record") << QList<int>{0, 1, 2};
        QTest::newRow("#0 #2, the page begins after a key") << QList<int>{0, 2};
    }
    void theEndOfARunReadsTheLogOnce()
    {
        QFETCH(QList<int>, channels);
        Plan plan;
        plan.channels = channels;
        plan.word = 1;
        plan.reports = 2000;
        plan.rows = 10;
        const QString path = QDir::temp().absoluteFilePath(QStringLiteral("run-end.talvo"));
        qint64 endRead = -1;
        qint64 overviewRead = -1;
        int holes = -1;
        double overviewEnd = -1;
        double endTime = 0;
        RecordFile::readCall() = &TestWrittenLogs::countedRead;
        const bool recorded = record(plan, path, [&](SwapFile& file) {
            // A page the disk lost under the run.
            QFile other(path);
            const qint64 size = QFileInfo(path).size();
            if (!other.open(QIODevice::ReadWrite) || !other.seek(size / 2 / 4096 * 4096)
                || other.write(QByteArray(4096, '\0')) != 4096)
                return;
            other.close();
            bytesThroughReads = 0;
            if (!file.readEndTime())
                return;
            endRead = bytesThroughReads;
            bytesThroughReads = 0;
            if (!file.decimateAll(nullptr))
                return;
            overviewRead = bytesThroughReads;
            holes = int(file.holes().size());
            overviewEnd = file.overview->isEmpty() ? -1 : (file.overview->constEnd() - 1)->key;
            endTime = file.endTime();
        });
        RecordFile::readCall() = RecordFile::defaultReadCall();
        const qint64 size = QFileInfo(path).size();
        QFile::remove(path);
        QVERIFY(recorded);
        QVERIFY2(endRead >= 0 && endRead < 4096, QByteArray::number(endRead).constData());
        QVERIFY2(overviewRead >= size - 4096 && overviewRead < size + size / 10,
                 QByteArray::number(overviewRead).constData());
        QCOMPARE(holes, 1);
        QVERIFY(endTime > 0);
        QCOMPARE(overviewEnd, endTime);
    }

    // A sector a crash lost that begins inside a record (after its key, or after one of
    // its values) takes that record with it: the logger shows the samples on both sides,
    // no point of the record at 0, names the stretch from the last whole record before
    // the sector to the first after it, and its report bar's figures leave it out.
    void aLostSectorTakesTheRecordItCuts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<qint64>("sector");
        QTest::addColumn<int>("cut");
        // 400 records 1 ms apart from 0.001 s; the sector begins after the key of the
        // record at 0.086 s, the next whole record is at 0.108 s.
        for (int cut : {0, 120, 1000}) {
            QTest::addRow("analyzer #0 #2, block cut by %d", cut)
                << int(LogFormat::Analyzer) << QList<int>{0, 2} << qint64(2560) << cut;
        }
        // Records of 48 bytes: the sector begins 16 bytes into record 21, 32 into record 10.
        for (qint64 sector : {1536, 1024}) {
            for (int cut : {0, 120}) {
                QTest::addRow("supply of 5 values, sector at %lld, block cut by %d", sector, cut)
                    << int(LogFormat::PowerSupply) << QList<int>{0, 1, 2, 3, 4} << sector << cut;
            }
        }
    }
    void aLostSectorTakesTheRecordItCuts()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, channels);
        QFETCH(qint64, sector);
        QFETCH(int, cut);
        Plan plan;
        plan.kind = quint8(kind);
        plan.channels = channels;
        plan.reports = 100;
        plan.rows = 4;
        plan.firstCounter = 1;
        const Written whole = write(plan, QStringLiteral("lost-sector.talvo"));
        QCOMPARE(whole.records, qint64(400));
        QByteArray damaged = whole.bytes.left(whole.bytes.size() - cut);
        std::memset(damaged.data() + sector, 0, 512);
        QVERIFY(whole.damage(damaged));
        QVector<double> kept;
        qint64 before = -1;
        qint64 after = -1;
        for (qint64 p = 0; p < whole.records; ++p) {
            const qint64 begin = LogFormat::headerBlockSize + p * whole.recordSize;
            if (begin + whole.recordSize > damaged.size())
                break;
            if (begin < sector + 512 && sector < begin + whole.recordSize) {
                if (before < 0)
                    before = p - 1;
                continue;
            }
            if (before >= 0 && after < 0)
                after = p;
            kept.append(whole.keyOf(p));
        }
        SwapFile reader;
        ChannelMaps maps;
        for (int i = 0; i < std::max<int>(3, channels.size()); ++i)
            maps.append(ChannelMap::create());
        const bool loaded = kind == LogFormat::Analyzer ? reader.load(whole.path, 1000, maps)
                                                        : reader.loadPowerLog(whole.path, 1000, maps);
        detachInstrument();
        QVERIFY(loaded);
        const ChannelMap& shown = kind == LogFormat::Analyzer ? maps.at(channels.first()) : maps.at(0);
        QVector<double> keys;
        for (auto it = shown->constBegin(); it != shown->constEnd(); ++it) {
            keys.append(it->key);
            QVERIFY2(it->value != 0, QByteArray::number(it->key, 'f', 4).constData());
        }
        QCOMPARE(keys, kept);
        QCOMPARE(reader.holes().size(), size_t(1));
        QCOMPARE(reader.holes().front().keyBefore, whole.keyOf(before));
        QCOMPARE(reader.holes().front().keyAfter, whole.keyOf(after));
        if (kind == LogFormat::Analyzer) {
            const ChannelStatistics figures = reader.readReport();
            QCOMPARE(figures.count, qint64(kept.size()));
            QVERIFY(figures.channel[LogFormat::statisticsSlotOf(0)].minimum > 0);
        }
        QFile::remove(whole.path);
    }

    // A sector a crash lost, beginning at every place inside a record that a sector can
    // begin at, in logs of every channel set of the analyzer and every record size of the
    // supplies, everyday and all-zero values, the end block whole, cut or gone: no record
    // it touches is a sample, and every other record is one.
    void aLostSectorAnywhereInARecordCostsOnlyTheRecordsItTouches()
    {
        QVector<Plan> all;
        for (const QList<int>& channels : {QList<int>{0}, {1}, {2}, {0, 1}, {0, 2}, {1, 2}, {0, 1, 2}}) {
            Plan plan;
            plan.channels = channels;
            all.append(plan);
        }
        for (quint8 kind : {quint8(LogFormat::PowerSupply), quint8(LogFormat::PowerSupply600)}) {
            for (int values = 1; values <= (kind == LogFormat::PowerSupply ? 8 : 32); ++values) {
                Plan plan;
                plan.kind = kind;
                for (int c = 0; c < values; ++c)
                    plan.channels.append(c);
                all.append(plan);
            }
        }
        int failures = 0;
        qint64 cases = 0;
        QByteArray firstFailure;
        for (Plan plan : std::as_const(all)) {
            for (bool zero : {false, true}) {
                plan.zero = zero;
                plan.firstCounter = zero ? 0 : 1000;
                plan.reports = 120;
                const Written whole = write(plan, QStringLiteral("lost-sectors.talvo"));
                QVERIFY2(!whole.bytes.isEmpty(), describe(plan).constData());
                const qint64 recordsEnd = LogFormat::headerBlockSize + whole.records * whole.recordSize;
                QSet<qint64> offsets;
                for (qint64 at = LogFormat::headerBlockSize; at + 512 <= recordsEnd; at += 512) {
                    const qint64 offset = (at - LogFormat::headerBlockSize) % whole.recordSize;
                    if (offsets.contains(offset))
                        continue;
                    offsets.insert(offset);
                    // One sector, or two with one between them, whose records may be a
                    // lone sample between two holes. The second is known by its zeros.
                    for (qint64 sectors : {1, 2}) {
                        if (sectors == 2 && at + 3 * 512 > recordsEnd)
                            continue;
                        for (qint64 cut : {0, 60, 120}) {
                            QByteArray damaged = whole.bytes.left(whole.bytes.size() - cut);
                            std::memset(damaged.data() + at, 0, 512);
                            if (sectors == 2)
                                std::memset(damaged.data() + at + 2 * 512, 0, 512);
                            const LogExtent::Records found = judge(damaged, whole.header);
                            QByteArray why;
                            ++cases;
                            if (!holdsWhatWasLeft(whole, damaged, found, at, at + 512, damaged.size(), false, &why)
                                && failures++ == 0)
                                firstFailure = describe(plan) + ": " + QByteArray::number(sectors) + " sectors "
                                    + QByteArray::number(offset) + " bytes into a record at " + QByteArray::number(at)
                                    + ", block cut by " + QByteArray::number(cut) + ": " + why;
                        }
                    }
                }
                QFile::remove(whole.path);
            }
        }
        QVERIFY2(failures == 0, (QByteArray::number(failures) + " of " + QByteArray::number(cases)
                                 + " logs with a lost sector lose or invent samples; first: " + firstFailure)
                                    .constData());
    }

    // A zero-valued run of channels #0 and #2 cut off by a crash after record 107: the
    // values of its last record run into the sector after its key, which holds nothing
    // but them and the zero fill after the records. No sample follows those zeros, so
    // they are where the run stopped, and the logger shows all 107 records and names no
    // stretch lost. The same zeros with the run's records going on after them are a
    // sector lost among the records, and the record they cut goes with the hole.
    void aZeroValuedRunCutOffKeepsItsLastRecord_data()
    {
        QTest::addColumn<bool>("recordsGoOn");
        QTest::newRow("cut off after record 107, 1 KiB of zeros") << false;
        QTest::newRow("1 KiB of zeros after record 107, the records going on") << true;
    }
    void aZeroValuedRunCutOffKeepsItsLastRecord()
    {
        QFETCH(bool, recordsGoOn);
        Plan plan;
        plan.channels = {0, 2};
        plan.zero = true;
        plan.reports = 100;
        const Written whole = write(plan, QStringLiteral("zero-valued.talvo"));
        QCOMPARE(whole.records, qint64(400));
        const qint64 zerosFrom = LogFormat::headerBlockSize + 107 * whole.recordSize;
        const qint64 zerosTo = zerosFrom + 1024;
        QByteArray damaged = recordsGoOn ? whole.bytes : whole.bytes.left(zerosTo);
        std::memset(damaged.data() + zerosFrom, 0, size_t(zerosTo - zerosFrom));
        QVERIFY(whole.damage(damaged));
        // Record 106's key lies before the sector at 3072, its values in it.
        QVector<double> kept;
        qint64 after = -1; // the first record after the zeros
        for (qint64 p = 0; p < whole.records; ++p) {
            const qint64 begin = LogFormat::headerBlockSize + p * whole.recordSize;
            if (begin + whole.recordSize > damaged.size())
                break;
            if (begin < zerosTo && zerosFrom < begin + whole.recordSize)
                continue;
            if (begin >= zerosTo && after < 0)
                after = p;
            if (p != 106 || !recordsGoOn)
                kept.append(whole.keyOf(p));
        }
        SwapFile reader;
        ChannelMaps maps;
        for (int i = 0; i < 3; ++i)
            maps.append(ChannelMap::create());
        QVERIFY(reader.load(whole.path, 1000, maps));
        for (int channel : plan.channels) {
            QVector<double> keys;
            for (auto it = maps.at(channel)->constBegin(); it != maps.at(channel)->constEnd(); ++it) {
                keys.append(it->key);
                QCOMPARE(it->value, 0.0);
            }
            QCOMPARE(keys, kept);
        }
        QCOMPARE(reader.recordsHeld(), qint64(kept.size()));
        QCOMPARE(reader.isCutOff(), !recordsGoOn);
        QCOMPARE(reader.holes().size(), size_t(recordsGoOn ? 1 : 0));
        if (recordsGoOn) {
            QCOMPARE(reader.holes().front().keyBefore, whole.keyOf(105));
            QCOMPARE(reader.holes().front().keyAfter, whole.keyOf(after));
        }
        QFile::remove(whole.path);
    }

    // Runs of every record size the instruments write, their values all zero or everyday,
    // cut off by a crash after any one of their records: zero fill to 1 KiB past them or
    // to the end of their last page, or the next record begun (its first half written)
    // before zeros a page beyond. Every record before the cut stays a
    // sample, the last too where its zero values run into the zeros of the sector after
    // its key: no record follows them. The runs are long enough that their records end at
    // every place in a sector that a record of their size can end at.
    void aRunCutOffAfterAnyRecordKeepsThemAll()
    {
        QVector<Plan> all;
        for (const QList<int>& channels : {QList<int>{0}, {0, 2}, {0, 1, 2}}) {
            Plan plan;
            plan.channels = channels;
            all.append(plan);
        }
        for (int values = 1; values <= 32; ++values) {
            Plan plan;
            plan.kind = values <= 8 ? LogFormat::PowerSupply : LogFormat::PowerSupply600;
            for (int c = 0; c < values; ++c)
                plan.channels.append(c);
            all.append(plan);
        }
        constexpr qint64 page = 4096;
        int failures = 0;
        qint64 cases = 0;
        QByteArray firstFailure;
        for (Plan plan : std::as_const(all)) {
            for (bool zero : {true, false}) {
                plan.zero = zero;
                // A sector of records, then 64 more: the end of a record comes back to the
                // same place in a sector after at most 64 records of a size that is a
                // multiple of 8.
                const qint64 recordSize = (plan.channels.size() + 1) * qint64(sizeof(double));
                plan.reports = int((512 / recordSize + 64) / plan.rows + 1);
                const Written whole = write(plan, QStringLiteral("cut-off.talvo"));
                QVERIFY2(!whole.bytes.isEmpty(), describe(plan).constData());
                for (qint64 kept = 1; kept <= whole.records; ++kept) {
                    const qint64 end = LogFormat::headerBlockSize + kept * whole.recordSize;
                    const QByteArray records = whole.bytes.left(end);
                    const qint64 pageEnd = (end / page + 1) * page;
                    const QByteArray begun = whole.bytes.mid(end, whole.recordSize / 2);
                    const QPair<QByteArray, QByteArray> copies[] = {
                        {"1 KiB of zeros", records + QByteArray(1024, '\0')},
                        {"zeros to the page's end", records + QByteArray(pageEnd - end, '\0')},
                        {"the next record begun",
                         records + begun + QByteArray(pageEnd + page - end - begun.size(), '\0')}};
                    for (const auto& [damage, damaged] : copies) {
                        const LogExtent::Records found = judge(damaged, whole.header);
                        QByteArray why;
                        ++cases;
                        if (!holdsWhatWasLeft(whole, damaged, found, end, damaged.size(), end, false, &why)
                            && failures++ == 0)
                            firstFailure = describe(plan) + ": cut off after " + QByteArray::number(kept)
                                + " records, " + damage + ": " + why;
                    }
                }
                QFile::remove(whole.path);
            }
        }
        QVERIFY2(failures == 0, (QByteArray::number(failures) + " of " + QByteArray::number(cases)
                                 + " logs cut off after a record lose or invent samples; first: " + firstFailure)
                                    .constData());
    }

    // A long run's log, cut off and with sectors lost where the pieces of its scan are cut
    // into the stretches other threads judge: read as on one thread (judge() compares
    // the two), every genuine record the damage leaves is a sample.
    void aLongCutOffLogReadsTheSameOnSeveralThreads_data()
    {
        QTest::addColumn<QList<int>>("channels");
        QTest::newRow("one channel") << QList<int>{0};
        QTest::newRow("two channels") << QList<int>{0, 2};
        QTest::newRow("three channels") << QList<int>{0, 1, 2};
    }

    void aLongCutOffLogReadsTheSameOnSeveralThreads()
    {
        QFETCH(QList<int>, channels);
        Plan plan;
        plan.channels = channels;
        plan.word = 1;
        plan.reports = 3000;
        plan.rows = 200;
        plan.lostAt = 1400;
        const Written whole = write(plan, QStringLiteral("long.talvo"));
        QVERIFY(whole.records > 2 * (4 << 20) / whole.recordSize);
        // The scan reads 4 MiB pieces, which judge() cuts into four stretches.
        const qint64 perPiece = (4 << 20) / whole.recordSize;
        const qint64 stretch = (perPiece + 3) / 4;
        QVector<qint64> lost;
        for (qint64 record : {stretch, 2 * stretch - 1, 3 * stretch + 1, perPiece, perPiece + stretch})
            lost.append(LogFormat::headerBlockSize + record * whole.recordSize);
        for (qint64 cut : {qint64(LogFormat::reportSize), qint64(LogFormat::reportSize) + 100}) {
            QByteArray damaged = whole.bytes.left(whole.bytes.size() - cut);
            const LogExtent::Records plain = judge(damaged, whole.header);
            QCOMPARE(plain.samples(), (damaged.size() - LogFormat::headerBlockSize) / whole.recordSize);
            for (qint64 at : std::as_const(lost))
                std::memset(damaged.data() + at / 512 * 512, 0, 512);
            const LogExtent::Records found = judge(damaged, whole.header);
            QByteArray why;
            for (qint64 at : std::as_const(lost)) {
                const qint64 from = at / 512 * 512;
                QVERIFY2(holdsWhatWasLeft(whole, damaged, found, from, from + 512, damaged.size(), false, &why),
                         why.constData());
            }
            QCOMPARE(qsizetype(found.holes.size()), lost.size());
        }
        QFile::remove(whole.path);
    }

    // The runs are shared out among rows, each within the time a test function has under
    // the sanitizers on two busy cores.
    void everyWrittenLogOpensWholeAndDamageCostsOnlyWhatItTouches_data()
    {
        QTest::addColumn<int>("firstPlan");
        QTest::addColumn<int>("endPlan");
        const int count = int(plans().size());
        constexpr int perRow = 70;
        for (int first = 0; first < count; first += perRow) {
            const int end = std::min(count, first + perRow);
            QTest::addRow("runs %d to %d", first, end - 1) << first << end;
        }
    }
    void everyWrittenLogOpensWholeAndDamageCostsOnlyWhatItTouches()
    {
        QFETCH(int, firstPlan);
        QFETCH(int, endPlan);
        int failures = 0;
        qint64 cases = 0;
        QByteArray firstFailure;
        const auto check = [&](bool ok, const Plan& plan, const QByteArray& damage, const QByteArray& why) {
            ++cases;
            if (ok)
                return;
            if (failures++ == 0)
                firstFailure = describe(plan) + ": " + damage + ": " + why;
            if (qEnvironmentVariableIsSet("WRITTEN_LOGS_ALL"))
                qWarning() << describe(plan) << damage << why;
        };
        const QVector<Plan> all = plans();
        for (int n = firstPlan; n < endPlan; ++n) {
            const Plan& plan = all.at(n);
            const Written whole = write(plan, QStringLiteral("run.%1.talvo").arg(n));
            QVERIFY2(!whole.bytes.isEmpty(), describe(plan).constData());
            const qint64 recordsEnd = LogFormat::headerBlockSize + whole.records * whole.recordSize;
            // What the logger wrote opens whole: no notice, every record a sample.
            const LogExtent::Records sound = judge(whole.bytes, whole.header);
            check(!sound.cutOff && !sound.readFailed && sound.holes.empty() && sound.samples() == whole.records,
                  plan, "as written",
                  QByteArray::number(sound.samples()) + " of " + QByteArray::number(whole.records)
                      + (sound.cutOff ? " cut off" : "") + " holes " + QByteArray::number(qint64(sound.holes.size())));
            if (n % 8 == 0) {
                SwapFile reader;
                ChannelMaps maps;
                for (int i = 0; i < 3; ++i)
                    maps.append(ChannelMap::create());
                const bool loaded = plan.kind == LogFormat::Analyzer ? reader.load(whole.path, 10, maps)
                                                                      : reader.loadPowerLog(whole.path, 10, maps);
                check(loaded && !reader.isCutOff() && !reader.readFailed() && reader.holes().empty()
                          && reader.recordsHeld() == whole.records,
                      plan, "opened by the logger", QByteArray::number(reader.recordsHeld()));
                detachInstrument();
                // With a page of zeros in the middle of its records, the logger's reader
                // shows the samples on both sides and nothing of the hole.
                const qint64 middle = (LogFormat::headerBlockSize + recordsEnd) / 2 / 4096 * 4096;
                if (middle > LogFormat::headerBlockSize && middle + 4096 < recordsEnd) {
                    QByteArray holed = whole.bytes;
                    std::memset(holed.data() + middle, 0, 4096);
                    QFile file(whole.path);
                    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(holed) == holed.size());
                    file.close();
                    const LogExtent::Records found = judge(holed, whole.header);
                    QVector<double> keys;
                    for (qint64 place : samplePlaces(found))
                        keys.append(readDoubleLE(holed.constData() + LogFormat::headerBlockSize + place * whole.recordSize));
                    SwapFile holedReader;
                    ChannelMaps holedMaps;
                    for (int i = 0; i < 3; ++i)
                        holedMaps.append(ChannelMap::create());
                    const bool holedLoaded = plan.kind == LogFormat::Analyzer
                                                 ? holedReader.load(whole.path, 1000000, holedMaps)
                                                 : holedReader.loadPowerLog(whole.path, 1000000, holedMaps);
                    detachInstrument();
                    QVector<double> shown;
                    for (const ChannelMap& map : holedMaps) {
                        if (map->isEmpty())
                            continue;
                        for (auto it = map->constBegin(); it != map->constEnd(); ++it)
                            shown.append(it->key);
                        break;
                    }
                    check(holedLoaded && holedReader.holes().size() == 1 && shown == keys, plan,
                          "a page of zeros opened by the logger",
                          QByteArray::number(shown.size()) + " points shown of " + QByteArray::number(keys.size()));
                }
            }
            // Holes of zeros among the records: a sector, one, two and eight pages, at
            // sector places from the first record to the last, the end block whole, cut
            // or gone.
            for (qint64 length : {512, 4096, 8192, 32768}) {
                for (qint64 at = LogFormat::headerBlockSize; at < recordsEnd; at += std::max<qint64>(length, 4096) + 512) {
                    for (qint64 cut : {0, 60, 120}) {
                        QByteArray damaged = whole.bytes.left(whole.bytes.size() - cut);
                        const qint64 to = std::min<qint64>(at + length, recordsEnd);
                        std::memset(damaged.data() + at, 0, size_t(to - at));
                        const LogExtent::Records found = judge(damaged, whole.header);
                        QByteArray why;
                        check(holdsWhatWasLeft(whole, damaged, found, at, to, damaged.size(), false, &why), plan,
                              "zeros " + QByteArray::number(length) + " at " + QByteArray::number(at) + ", block cut by "
                                  + QByteArray::number(cut),
                              why);
                    }
                }
            }
            // A stretch that cannot be read (a bad sector on a stick), the block whole.
            for (qint64 length : {4096, 8192}) {
                for (qint64 at = 0; at < recordsEnd; at += 3 * 4096) {
                    const LogExtent::Records found = judge(whole.bytes, whole.header, at, at + length);
                    QByteArray why;
                    const bool covered = at + length <= LogFormat::headerBlockSize;
                    check(covered || holdsWhatWasLeft(whole, whole.bytes, found, at, at + length, whole.bytes.size(), true,
                                                      &why),
                          plan, "unreadable " + QByteArray::number(length) + " at " + QByteArray::number(at), why);
                }
            }
            // Cut at every byte of the last two records and of the block, those bytes zeroed
            // to the end, zero filled to the page's end and a page beyond (a crash before the
            // file system wrote them), or a stale page of zeros holding a small number: every
            // record before the damage stays, and nothing after it becomes a sample.
            if (n % 4 == 0 || whole.records == 1) {
                constexpr qint64 page = 4096;
                const qint64 from = LogFormat::headerBlockSize + std::max<qint64>(0, whole.records - 2) * whole.recordSize;
                for (qint64 at = from; at < whole.bytes.size(); ++at) {
                    const qint64 pageEnd = (at / page + 1) * page;
                    QVector<QPair<QByteArray, QByteArray>> copies{
                        {"cut at ", whole.bytes.left(at)},
                        {"zeroed from ", whole.bytes.left(at) + QByteArray(whole.bytes.size() - at, '\0')},
                        {"zeros to the page's end from ", whole.bytes.left(at) + QByteArray(pageEnd - at, '\0')},
                        {"zeros a page beyond from ", whole.bytes.left(at) + QByteArray(pageEnd + page - at, '\0')}};
                    if (at % 8 == 0) {
                        for (qint64 number : {qint64(1), qint64(255)}) {
                            for (qint64 word : {at, at + 8, at + 64}) {
                                QByteArray stale = whole.bytes.left(at) + QByteArray(pageEnd - at, '\0');
                                if (word + 8 <= stale.size()) {
                                    qToLittleEndian(number, stale.data() + word);
                                    copies.append({"a stale page holding a number from ", stale});
                                }
                            }
                        }
                    }
                    for (const auto& [damage, damaged] : copies) {
                        const LogExtent::Records found = judge(damaged, whole.header);
                        QByteArray why;
                        check(holdsWhatWasLeft(whole, damaged, found, at, std::max<qint64>(whole.bytes.size(), damaged.size()), at,
                                               false, &why),
                              plan, damage + QByteArray::number(at), why);
                    }
                }
            }
            QFile::remove(whole.path);
        }
        QVERIFY2(failures == 0, (QByteArray::number(failures) + " of " + QByteArray::number(cases)
                                 + " written logs lose or invent samples; first: " + firstFailure)
                                    .constData());
    }
};

QTEST_MAIN(TestWrittenLogs)
#include "tst_writtenlogs.moc"
