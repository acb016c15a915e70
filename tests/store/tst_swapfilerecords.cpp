// Records: append from the chart's maps, and reading windows, the first seconds, the end
// time and a channel's average back out of logs with and without gaps.

#include "../ui/FileSizeLimit.h"
#include "GeneratedLogs.h"
#include "GeneratedRun.h"
#include "DeviceControl.h"
#include "LogExtent.h"
#include "LogFixture.h"
#include "LoggerState.h"
#include "RecordFile.h"
#include "RefusedThreads.h"
#include "SwapFile.h"
#include "SwapFileWriter.h"
#include "TruncationFault.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <optional>

#include <unistd.h>

namespace {
constexpr quint16 period8Hz = 1250; // 0.125 s: every key is exact in binary

// A disk that goes wrong under the store's reads while it lives, at the first read that
// reaches past `from` bytes: from then on reads past `from` fail (EIO, as a failing
// stick's do), or another program has cut the file to `from` bytes just before that read.
class DiskFault
{
public:
    enum Kind { ReadError, Shortened };
    DiskFault(Kind kind, const QString& path, qint64 from)
    {
        s_kind = kind;
        s_path = QFile::encodeName(path);
        s_from = from;
        RecordFile::readCall() = &read;
    }
    ~DiskFault() { RecordFile::readCall() = RecordFile::defaultReadCall(); }
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;

private:
    static ssize_t read(int fd, void* buffer, size_t size, off_t offset)
    {
        if (offset + qint64(size) > s_from) {
            if (s_kind == ReadError) {
                errno = EIO;
                return -1;
            }
            if (::truncate(s_path.constData(), s_from) != 0)
                return -1;
        }
        return ::pread(fd, buffer, size, offset);
    }
    static inline Kind s_kind = ReadError;
    static inline QByteArray s_path;
    static inline qint64 s_from = 0;
};

int lastCode(const QSignalSpy& spy)
{
    return spy.isEmpty() ? 0 : spy.last().at(0).toInt();
}

// Fills map `index` with `count` points of keys k × 0.125 and values index × 1000 + k.
void fill(ChannelMaps& maps, int index, int count, int firstRecord = 0)
{
    for (int k = firstRecord; k < firstRecord + count; ++k)
        maps[index]->add(QCPGraphData(k * 0.125, index * 1000 + k));
}

// Creates `path` for channels 0 and 2 at 8 Hz with its header, and holds 100 points in
// each of the two maps; false when the file cannot be created.
bool startRecording(SwapFile& file, const QString& path, ChannelMaps& maps)
{
    if (!file.create(path))
        return false;
    DeviceControl control;
    control.setChannelMask(0x0005);
    control.setSampleRate(period8Hz);
    file.writeHeader(control);
    maps = emptyMaps(3);
    fill(maps, 0, 100);
    fill(maps, 2, 100);
    return true;
}

// Set in the child process of aRunIsRecordedWholeWhereThreadsAreRefused: the file it
// records into.
const char* const recordInChildVariable = "TALVO_RECORD_IN_CHILD";
constexpr int childRunRecords = 400;

// The child: records a run of channels 0 and 2 at 8 Hz as the window does. The points
// come 40 at a time and the older ones leave for the file through the background
// writer; at the end of the run what the writer holds is collected and the rest goes to
// the file before the report block. Exits 0 once the run is written.
int recordInChild()
{
    SwapFile file;
    if (!file.create(qEnvironmentVariable(recordInChildVariable)))
        return 2;
    DeviceControl control;
    control.setChannelMask(0x0005);
    control.setSampleRate(period8Hz);
    file.writeHeader(control);
    ChannelMaps live = emptyMaps(3);
    ChannelStatistics statistics = freshStatistics();
    SwapFileWriter& writer = file.writer();
    for (int first = 0; first < childRunRecords; first += 40) {
        fill(live, 0, 40, first);
        fill(live, 2, 40, first);
        for (int k = first; k < first + 40; ++k) {
            accumulateSample(statistics, 0, k * 0.125, k, true);
            accumulateSample(statistics, 2, k * 0.125, 2000 + k, false);
        }
        writer.returnRefused(live);
        writer.handOver(live, (first + 20) * 0.125);
    }
    writer.waitUntilIdle();
    writer.returnRefused(live);
    return file.appendOnWorker(live, true) && file.writeReport(statistics) ? 0 : 1;
}
} // namespace

class TestSwapFileRecords : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Channels 0 and 2 at 8 Hz; values k × 10 + position.
    QString analyzerLog(const QString& name, const QVector<double>& keys)
    {
        LogPlan plan;
        plan.header = analyzerHeader(0x05, period8Hz);
        plan.keys = keys;
        return writeLog(m_dir.filePath(name), plan);
    }

    // analyzerLog closed by a report block that agrees with its records: a sound log.
    QString soundLog(const QString& name, const QVector<double>& keys)
    {
        LogPlan plan;
        plan.header = analyzerHeader(0x05, period8Hz);
        plan.keys = keys;
        plan.report.lowerKey = 0;
        plan.report.latestKey = keys.constLast();
        plan.report.count = keys.size();
        return writeLog(m_dir.filePath(name), plan);
    }

private slots:
    void init()
    {
        powerSupplyConnected = false;
        power600Model = false;
    }

    void readWindowShowsTheStretchAskedFor_data()
    {
        QTest::addColumn<QVector<double>>("keys");
        QTest::addColumn<double>("centre");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("firstKey");
        QTest::addColumn<double>("lastKey");
        const QVector<double> even = evenKeys(160, period8Hz); // 0 .. 19.875 s
        QTest::newRow("start") << even << 0.0 << 4.0 << 0.0 << 4.0;
        QTest::newRow("middle") << even << 10.0 << 4.0 << 8.0 << 12.0;
        QTest::newRow("past the end") << even << 19.5 << 4.0 << 15.875 << 19.875;
        QTest::newRow("wider than the log") << evenKeys(20, period8Hz) << 1.0 << 10.0 << 0.0 << 2.375;
        // Three seconds lost after 4.875 s: the records of 8 s lie 24 places earlier
        // than evenly spaced records would.
        QTest::newRow("after lost packets") << evenKeys(160, period8Hz, 0, 39, 24) << 10.0 << 4.0
                                            << 8.0 << 12.0;
        QTest::newRow("first key late") << evenKeys(160, period8Hz, 5.0) << 7.0 << 2.0 << 6.0 << 8.0;
    }
    void readWindowShowsTheStretchAskedFor()
    {
        QFETCH(QVector<double>, keys);
        QFETCH(double, centre);
        QFETCH(double, width);
        QFETCH(double, firstKey);
        QFETCH(double, lastKey);
        const QString path = analyzerLog("window.talvo", keys);
        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        ChannelMaps maps = emptyMaps(3);
        QVERIFY(file.load(path, 0, maps));
        QCOMPARE(file.endTime(), keys.constLast());

        QVERIFY(file.readWindow(centre, width, maps));
        QVERIFY(errors.isEmpty());
        const QVector<double> shown = keysOf(*maps[0]);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.constFirst(), firstKey);
        QCOMPARE(shown.constLast(), lastKey);
        const qsizetype first = keys.indexOf(firstKey);
        QCOMPARE(shown, keys.mid(first, keys.indexOf(lastKey) - first + 1));
        // Record position 1 is channel 2: map 2, and map 1 stays empty.
        QCOMPARE(keysOf(*maps[2]), shown);
        QVERIFY(maps[1]->isEmpty());
        QCOMPARE(valuesOf(*maps[2]).constFirst(), double(first * 10 + 1));

        // Reading again over what the maps hold replaces points instead of doubling them.
        QVERIFY(file.readWindow(centre + 1, width, maps));
        const QVector<double> again = keysOf(*maps[0]);
        QVERIFY(std::adjacent_find(again.begin(), again.end()) == again.end());
        QCOMPARE(again.constFirst(), firstKey);
    }

    void loadReadsTheFirstSecondsByKind_data()
    {
        QTest::addColumn<quint8>("kind");
        QTest::addColumn<int>("mapOfSecondChannel");
        QTest::newRow("analyzer") << quint8(0) << 2;
        QTest::newRow("supply") << quint8(1) << 1;
        QTest::newRow("second supply model") << quint8(2) << 1;
    }
    void loadReadsTheFirstSecondsByKind()
    {
        QFETCH(quint8, kind);
        QFETCH(int, mapOfSecondChannel);
        LogPlan plan;
        plan.header = analyzerHeader(0x05, period8Hz);
        plan.header.deviceKind = kind;
        if (kind == LogFormat::PowerSupply600) {
            plan.header.channelMask = 0x01;
            plan.header.channelMask32 = 0x05;
            plan.header.channelNumbers32[0] = 0;
            plan.header.channelNumbers32[1] = 2;
        }
        plan.keys = evenKeys(160, period8Hz, 1.0);
        const QString path = writeLog(m_dir.filePath("first.log"), plan);

        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        ChannelMaps maps = emptyMaps(3);
        QVERIFY(file.load(path, 2, maps));
        QVERIFY(errors.isEmpty());
        // The log is read as its own kind; the attached instrument's flags stay as they were.
        QVERIFY(!powerSupplyConnected);
        QVERIFY(!power600Model);
        // Two seconds from the first record.
        QCOMPARE(keysOf(*maps[0]), plan.keys.mid(0, 16));
        QCOMPARE(keysOf(*maps[mapOfSecondChannel]), plan.keys.mid(0, 16));
        QCOMPARE(valuesOf(*maps[mapOfSecondChannel]).at(3), 31.0);
        QCOMPARE(file.endTime(), plan.keys.constLast());
        // Only an analyzer log gets its threshold overview.
        QCOMPARE(file.overview->isEmpty(), kind != LogFormat::Analyzer);
    }

    // A log cut off anywhere keeps every whole record; its figures come from them, never
    // from sample bytes read as the report block. A sound log keeps its own report block.
    void cutOffLogsKeepTheirWholeRecords_data()
    {
        QTest::addColumn<quint8>("mask");
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<qint64>("held");
        QTest::addColumn<bool>("cutOff");
        // 400 records of channels 0 to 2 (32 bytes each), or of channels 0 and 1 (24).
        QTest::newRow("sound") << quint8(7) << qint64(632 + 400 * 32) << qint64(400) << false;
        QTest::newRow("inside a record") << quint8(7) << qint64(512 + 250 * 32 + 13) << qint64(250) << true;
        QTest::newRow("end block lines up") << quint8(7) << qint64(512 + 250 * 32 + 24) << qint64(250) << true;
        QTest::newRow("no end block") << quint8(7) << qint64(512 + 400 * 32) << qint64(400) << true;
        QTest::newRow("end block cut short") << quint8(7) << qint64(512 + 400 * 32 + 60) << qint64(400) << true;
        QTest::newRow("at a record, records of 24 bytes") << quint8(3) << qint64(512 + 300 * 24) << qint64(300)
                                                          << true;
        QTest::newRow("header only") << quint8(7) << qint64(512) << qint64(0) << true;
    }
    void cutOffLogsKeepTheirWholeRecords()
    {
        QFETCH(quint8, mask);
        QFETCH(qint64, fileSize);
        QFETCH(qint64, held);
        QFETCH(bool, cutOff);
        LogPlan plan;
        plan.header = analyzerHeader(mask, 10);
        plan.keys = evenKeys(400, 10);
        plan.report.latestKey = plan.keys.constLast();
        plan.report.count = 400;
        plan.report.channel[0] = {1.5, 2.5, 2.0, 800.0}; // the file's own figures
        const QByteArray whole = buildLog(plan);
        const QString path = writeBytes(m_dir.filePath("cut.talvo"), whole.left(fileSize));

        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        ChannelMaps maps = emptyMaps(3);
        QVERIFY(file.load(path, 1, maps));
        QVERIFY(errors.isEmpty());
        QCOMPARE(file.isCutOff(), cutOff);
        QCOMPARE(file.recordsHeld(), held);
        const double lastKey = held > 0 ? plan.keys.at(held - 1) : 0.0;
        QCOMPARE(file.endTime(), lastKey);
        QCOMPARE(file.timeRange, QCPRange(0, lastKey));

        const ChannelStatistics report = file.readReport();
        QVERIFY(errors.isEmpty());
        if (!cutOff) {
            QCOMPARE(report.channel[0].maximum, 2.5);
            QCOMPARE(report.count, qint64(400));
            return;
        }
        // Record k holds k × 10 + position.
        QCOMPARE(report.count, held);
        QCOMPARE(report.latestKey, lastKey);
        QCOMPARE(report.lowerKey, 0.0);
        if (held > 0) {
            QCOMPARE(report.channel[0].minimum, 0.0);
            QCOMPARE(report.channel[0].maximum, double((held - 1) * 10));
            QCOMPARE(report.channel[1].maximum, double((held - 1) * 10 + 1));
            QCOMPARE(report.channel[0].average, (held - 1) * 5.0);
        }

        // Reading at the end stops at the last whole record.
        maps = emptyMaps(3);
        QVERIFY(file.readWindow(lastKey, 1.0, maps));
        if (held > 0)
            QCOMPARE(keysOf(*maps[0]).constLast(), lastKey);
        QCOMPARE((file.overview->constEnd() - 1)->key, lastKey);
    }

    // A cut-off log is read through once when it is opened, to find where its samples
    // end; every later read (windows, statistics, end time, average, overview) goes by
    // that. Opening it again judges it again.
    void cutOffLogIsJudgedOncePerOpen_data()
    {
        QTest::addColumn<quint8>("kind");
        QTest::newRow("analyzer") << quint8(LogFormat::Analyzer);
        QTest::newRow("supply") << quint8(LogFormat::PowerSupply);
    }
    void cutOffLogIsJudgedOncePerOpen()
    {
        QFETCH(quint8, kind);
        LogPlan plan;
        plan.header = analyzerHeader(0x05, period8Hz);
        plan.header.deviceKind = kind;
        plan.keys = evenKeys(2000, period8Hz);
        plan.withReport = false;
        const QString path = writeLog(m_dir.filePath("judged.talvo"), plan);
        // Its size would fit an end block after 1995 records: their last key and that
        // block are looked at first, then every record is.
        const qint64 scanBytes = 8 + 120 + 2000 * 24;

        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        ChannelMaps maps = emptyMaps(3);
        const qint64 before = LogExtent::bytesRead();
        QVERIFY(file.load(path, 1, maps));
        QVERIFY(file.isCutOff());
        QCOMPARE(file.recordsHeld(), qint64(2000));
        for (const double centre : {10.0, 120.0, 245.0}) {
            maps = emptyMaps(3);
            QVERIFY(file.readWindow(centre, 10.0, maps));
            QVERIFY(!maps[0]->isEmpty());
        }
        QCOMPARE(file.readReport().count, qint64(2000));
        QVERIFY(file.readEndTime());
        QCOMPARE(file.endTime(), 1999 * 0.125);
        QCOMPARE(file.channelAverage(QCPRange(1.0, 2.0), 0), 120.0);
        QVERIFY(file.decimateAll(nullptr));
        QVERIFY(errors.isEmpty());
        QCOMPARE(LogExtent::bytesRead() - before, scanBytes);

        QVERIFY(file.load(path, 1, maps));
        QCOMPARE(LogExtent::bytesRead() - before, 2 * scanBytes);
    }

    // A log opened and judged whose disk fails, or which another program cuts shorter,
    // between the open and a read of its records (a drag, a strip click, a calculator
    // row): the read stops with ReadFailed and the reason, the program goes on, and a
    // later read gets what the file then holds.
    void failedReadsEndTheReadOnly_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        const QString io = qt_error_string(EIO);
        const QString shorter = QStringLiteral("the file has become shorter");
        for (const char* reader : {"window", "average", "overview", "end time"}) {
            QTest::addRow("%s, disk error", reader) << reader << int(DiskFault::ReadError) << io;
            QTest::addRow("%s, shortened", reader) << reader << int(DiskFault::Shortened) << shorter;
        }
    }
    void failedReadsEndTheReadOnly()
    {
        QFETCH(QString, reader);
        QFETCH(int, fault);
        QFETCH(QString, reason);
        const QString path = soundLog("failing.talvo", evenKeys(160, period8Hz));
        SwapFile file;
        file.setMapWindowBytes(24 * 10);
        ChannelMaps maps = emptyMaps(3);
        QVERIFY(file.load(path, 0, maps));
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        // Records 40 on (5 s on) can no longer be read.
        const qint64 from = LogFormat::headerBlockSize + 40 * 24;
        auto read = [&] {
            maps = emptyMaps(3);
            if (reader == QLatin1String("window"))
                return file.readWindow(10.0, 4.0, maps);
            if (reader == QLatin1String("average"))
                return file.channelAverage(QCPRange(1.0, 12.0), 0) != DBL_MAX;
            if (reader == QLatin1String("overview"))
                return file.decimateAll(nullptr);
            return file.readEndTime();
        };
        {
            DiskFault disk(DiskFault::Kind(fault), path, from);
            QVERIFY(!read());
        }
        QCOMPARE(lastCode(errors), int(SwapFileErrors::ReadFailed));
        QVERIFY(file.readFailed());
        QCOMPARE(file.readError(), reason);

        // Read again: the whole log, or the records the cut file still holds.
        errors.clear();
        QVERIFY(read());
        QVERIFY(!file.readFailed());
        QVERIFY(errors.isEmpty());
        const bool shortened = fault == DiskFault::Shortened;
        QCOMPARE(file.isCutOff(), shortened);
        QCOMPARE(file.recordsHeld(), qint64(shortened ? 40 : 160));
    }

    // A judgment holds only for the file as it was judged: a sound log whose later half
    // another program zeroes in place, keeping its size, is judged afresh and holds only
    // the samples before the zeros, also where the file system keeps whole seconds and
    // the zeros come within the second in which the log was judged.
    void rewriteOfTheSameSizeIsJudgedAfresh_data()
    {
        QTest::addColumn<bool>("withinOneSecond");
        QTest::newRow("times tell") << false;
        QTest::newRow("within one second") << true;
    }
    void rewriteOfTheSameSizeIsJudgedAfresh()
    {
        QFETCH(bool, withinOneSecond);
        std::optional<GeneratedRun::WithinOneSecond> oneSecond;
        if (withinOneSecond)
            oneSecond.emplace();
        const QString path = soundLog("rewritten.talvo", evenKeys(160, period8Hz));
        SwapFile file;
        ChannelMaps maps = emptyMaps(3);
        QVERIFY(file.load(path, 0, maps));
        QVERIFY(!file.isCutOff());
        QCOMPARE(file.recordsHeld(), qint64(160));

        QVERIFY(GeneratedRun::zeroInPlace(path, LogFormat::headerBlockSize + 80 * 24));

        QSignalSpy errors(&file, &SwapFile::swapFileError);
        QVERIFY(file.readEndTime());
        QVERIFY(file.isCutOff());
        QCOMPARE(file.recordsHeld(), qint64(80));
        QCOMPARE(file.endTime(), 79 * 0.125);
        QCOMPARE(file.readReport().count, qint64(80));
        QVERIFY(errors.isEmpty());
    }

    // A save takes the judgment of a log to its new name only while the log is the file
    // that was judged: a cut-off log whose figures were taken from its records, and in
    // which another program has since changed a value, reads its figures afresh once
    // saved, by a move and by a copy.
    void saveTakesTheJudgmentOfTheFileJudgedOnly_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("save") << false;
        QTest::newRow("save a copy") << true;
    }
    void saveTakesTheJudgmentOfTheFileJudgedOnly()
    {
        QFETCH(bool, copy);
        LogPlan plan;
        plan.header = analyzerHeader(0x05, period8Hz);
        plan.keys = evenKeys(160, period8Hz);
        plan.withReport = false;
        const QString path = writeLog(m_dir.filePath("changed.talvo"), plan);
        SwapFile file;
        ChannelMaps maps = emptyMaps(3);
        QVERIFY(file.load(path, 1, maps));
        QVERIFY(file.isCutOff());
        // Record k holds k × 10 + position.
        QCOMPARE(file.readReport().channel[0].maximum, 159 * 10.0);

        // A peak in record 40's first value: far from the log's end.
        QVERIFY(GeneratedRun::writeInPlace(path, LogFormat::headerBlockSize + 40 * 24 + 8,
                                           GeneratedRun::doubleBytes(5e6)));
        const QString saved = m_dir.filePath(copy ? "copied.talvo" : "saved.talvo");
        QVERIFY((copy ? file.saveCopyAs(saved) : file.saveAs(saved)).saved);
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        QCOMPARE(file.readReport().channel[0].maximum, 5e6);
        QCOMPARE(file.recordsHeld(), qint64(160));
        QVERIFY(errors.isEmpty());
    }

    // Once a log is shown, every read of it and every save first asks whether it is
    // still the log shown, by what a change of its bytes moves. Another program cut it
    // shorter or rewrote it in place (its modification time moved, as a write moves it),
    // or rewrote its header at its size within the second the file system keeps (its
    // stamp as it was): each read and save is refused with ChangedOnDisk, and what the
    // object holds of the log (its end, its overview and time range, its file) stays. A
    // change of its entry alone (its mode) refuses nothing.
    void readsOfAShownLogThatChanged_data()
    {
        // 0 its mode, 1 cut shorter, 2 rewritten in place, 3 its channels (#0 #1 for
        // #0 #2) and 4 its sample period rewritten in the header within one second
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("read");
        const char* const changes[] = {"mode changed", "cut shorter", "rewritten in place",
                                       "header's channels rewritten within one second",
                                       "header's sample period rewritten within one second"};
        const char* const reads[] = {"a window", "the overview", "an average", "its figures",
                                     "its end", "save", "save a copy"};
        for (int change = 0; change < 5; ++change)
            for (int read = 0; read < 7; ++read)
                QTest::addRow("%s, %s", changes[change], reads[read]) << change << read;
    }
    void readsOfAShownLogThatChanged()
    {
        QFETCH(int, change);
        QFETCH(int, read);
        std::optional<GeneratedRun::WithinOneSecond> oneSecond;
        if (change >= 3)
            oneSecond.emplace();
        const QString path = soundLog("shown.talvo", evenKeys(160, period8Hz));
        const QString saved = m_dir.filePath("shown-saved.talvo");
        QFile::remove(saved);
        SwapFile file;
        ChannelMaps maps = emptyMaps(3);
        QVERIFY(file.load(path, 4, maps));
        file.markShown();
        const double endTime = file.endTime();
        const QCPRange timeRange = file.timeRange;
        const int overviewPoints = file.overview->size();
        QCOMPARE(endTime, 159 * 0.125);

        if (change == 0)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        else if (change == 1)
            QVERIFY(QFile::resize(path, LogFormat::headerBlockSize + 40 * 24));
        else if (change == 2)
            QVERIFY(GeneratedRun::writeInPlace(path, LogFormat::headerBlockSize + 40 * 24 + 8,
                                               GeneratedRun::doubleBytes(5e6)));
        else if (change == 3)
            QVERIFY(GeneratedRun::writeInPlace(path, 9, QByteArray("\x03", 1))
                    && GeneratedRun::writeInPlace(path, 14, QByteArray("\x01", 1)));
        else
            QVERIFY(GeneratedRun::writeInPlace(path, 10, QByteArray("\x71\x02", 2))); // 16 Hz
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        ChannelMaps window = emptyMaps(3);
        bool done = false;
        switch (read) {
        case 0: done = file.readWindow(15, 4, window) && !window[0]->isEmpty(); break;
        case 1: done = file.decimateAll(nullptr); break;
        case 2: done = file.channelAverage(QCPRange(15, 16), 0) != DBL_MAX; break;
        case 3: done = file.readReport().count == 160; break;
        case 4: done = file.readEndTime(); break;
        case 5: done = file.saveAs(saved).saved; break;
        default: done = file.saveCopyAs(saved).saved; break;
        }
        const bool changed = change != 0;
        QCOMPARE(done, !changed);
        QCOMPARE(file.foundChanged(), changed);
        QCOMPARE(lastCode(errors) == SwapFileErrors::ChangedOnDisk, changed);
        if (!changed)
            return;
        QCOMPARE(errors.size(), 1);
        QCOMPARE(file.fileName(), path);
        QVERIFY(!QFile::exists(saved));
        QVERIFY(QFile::exists(path));
        QCOMPARE(file.endTime(), endTime);
        QCOMPARE(file.timeRange, timeRange);
        QCOMPARE(file.overview->size(), overviewPoints);
        QVERIFY(window[0]->isEmpty());
    }

    // Every file of the generated logs opens with exactly the samples it holds: no
    // zero fill and no byte of an end block becomes a sample, no sample is lost, and the
    // figures come from the end block only where it agrees with the records.
    void damagedLogsHoldTheirSamples_data() { GeneratedLogs::addRows(); }
    void damagedLogsHoldTheirSamples()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint8, kind);
        QFETCH(qint64, records);
        QFETCH(double, lastKey);
        QFETCH(bool, cutOff);
        const QString path = writeBytes(m_dir.filePath("damaged.talvo"), bytes);

        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        ChannelMaps maps = emptyMaps(3);
        QVERIFY(file.load(path, 1, maps));
        QVERIFY(errors.isEmpty());
        // What opening tells the user: whether the log was cut off, and its samples.
        QCOMPARE(file.isCutOff(), cutOff);
        QCOMPARE(file.recordsHeld(), records);
        QCOMPARE(file.endTime(), lastKey);
        // The window at the end of the log ends at its last sample.
        if (records > 0)
            QVERIFY(file.readWindow(lastKey, 1.0, maps));
        QCOMPARE(maps[0]->isEmpty() ? 0.0 : (maps[0]->constEnd() - 1)->key, lastKey);
        if (kind != LogFormat::Analyzer)
            return;
        // The report bar, the calculator and the navigation strip: a sound log's figures
        // are its block's, a cut-off log's those of its samples, and so are those of a log
        // whose block counted a repeated report twice: they count its samples.
        const ChannelStatistics report = file.readReport();
        QVERIFY(errors.isEmpty());
        QCOMPARE(report.count, records);
        QCOMPARE(report.latestKey, lastKey);
        QCOMPARE(file.timeRange, QCPRange(0, lastKey));
    }

    void channelAverageAndEmptyWindows()
    {
        const QString path = analyzerLog("average.talvo", evenKeys(160, period8Hz));
        SwapFile file;
        ChannelMaps maps = emptyMaps(3);
        QVERIFY(file.load(path, 0, maps));
        // Records 8..16 (1 s to 2 s): the second value of record k is k × 10 + 1.
        QCOMPARE(file.channelAverage(QCPRange(1.0, 2.0), 2), 121.0);
        QCOMPARE(file.channelAverage(QCPRange(1.0, 2.0), 0), 120.0);
        QCOMPARE(file.channelAverage(QCPRange(1.0, 2.0), 1), DBL_MAX);
        // Moved back to end at the last record: records 79..159.
        QCOMPARE(file.channelAverage(QCPRange(30.0, 40.0), 0), 1190.0);

        QSignalSpy errors(&file, &SwapFile::swapFileError);
        QVERIFY(!file.readWindow(5, -1, maps));
        QCOMPARE(lastCode(errors), 8);
        QVERIFY(!file.readWindow(5, std::nan(""), maps));
        QCOMPARE(lastCode(errors), 8);
        QVERIFY(maps[0]->isEmpty());
    }

    void appendWritesWholeRecords_data()
    {
        QTest::addColumn<bool>("supply");
        QTest::addColumn<QList<int>>("lengths"); // points per map
        QTest::addColumn<int>("records");
        QTest::newRow("maps of one length") << false << QList<int>({12, 0, 12}) << 12;
        QTest::newRow("a short map limits") << false << QList<int>({12, 0, 7}) << 7;
        QTest::newRow("supply maps by position") << true << QList<int>({9, 9, 4}) << 9;
    }
    void appendWritesWholeRecords()
    {
        QFETCH(bool, supply);
        QFETCH(QList<int>, lengths);
        QFETCH(int, records);
        powerSupplyConnected = supply;
        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        const QString path = m_dir.filePath("append.tmp");
        QVERIFY(file.create(path));
        if (supply) {
            file.writeHeader(LogFormat::PowerSupply, 2, 0x0A, false, period8Hz, false); // channels 1 and 3
        } else {
            DeviceControl control;
            control.setChannelMask(0x0005);
            control.setSampleRate(period8Hz);
            file.writeHeader(control);
        }
        ChannelMaps maps = emptyMaps(3);
        for (int i = 0; i < 3; ++i)
            fill(maps, i, lengths[i]);
        // Written in two flushes, the way the chart hands over its old points.
        ChannelMaps firstHalf = emptyMaps(3);
        for (int i = 0; i < 3; ++i)
            fill(firstHalf, i, std::min(lengths[i], 5));
        QVERIFY(file.appendOnWorker(firstHalf, true));
        for (const ChannelMap& map : firstHalf)
            QVERIFY(map->isEmpty());
        // Read while it grows: what was found of the file before a write never hides
        // the records written after it.
        QVERIFY(file.readEndTime());
        QCOMPARE(file.endTime(), 4 * 0.125);
        for (const ChannelMap& map : maps)
            removeFirstPoints(*map, 5);
        QVERIFY(file.appendOnWorker(maps, true));
        QVERIFY(errors.isEmpty());
        QCOMPARE(file.recordsWritten(), qint64(records));
        QVERIFY(file.readEndTime());
        QCOMPARE(file.endTime(), (records - 1) * 0.125);
        QCOMPARE(file.recordsHeld(), qint64(records));

        const QList<int> sources = supply ? QList<int>({0, 1}) : QList<int>({0, 2});
        LogPlan expected;
        expected.header = decodeHeader(readAll(path).constData());
        expected.keys = evenKeys(records, period8Hz);
        expected.withReport = false;
        expected.value = [&](qint64 k, int p) { return double(sources[p] * 1000 + k); };
        const QByteArray bytes = readAll(path);
        QCOMPARE(bytes.size(), 512 + records * 24);
        QCOMPARE(bytes.mid(512), buildLog(expected).mid(512));
        // What was not written stays in the maps.
        for (int i = 0; i < 3; ++i) {
            const int left = sources.contains(i) ? std::max(0, lengths[i] - records) : 0;
            QCOMPARE(maps[i]->size(), left);
        }
    }

    void failedWriteLeavesAReadableFile()
    {
        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        const QString path = m_dir.filePath("full-disk.tmp");
        ChannelMaps maps;
        QVERIFY(startRecording(file, path, maps));
        {
            // Room for ten and a half records.
            FileSizeLimit limit(512 + 10 * 24 + 12);
            QVERIFY(!file.append(maps, true));
        }
        QCOMPARE(lastCode(errors), 6);
        const qint64 size = readAll(path).size();
        QCOMPARE((size - 512) % 24, qint64(0));
        const qint64 written = (size - 512) / 24;
        QCOMPARE(file.recordsWritten(), written);
        // The points that did not reach the file are still there, and go out next time.
        QCOMPARE(maps[0]->size(), int(100 - written));
        QVERIFY(file.append(maps, true));
        QVERIFY(file.writeReport(freshStatistics()));

        QVERIFY(file.readEndTime());
        QCOMPARE(file.endTime(), 99 * 0.125);
        ChannelMaps back = emptyMaps(3);
        QVERIFY(file.readWindow(0, 100, back));
        QCOMPARE(keysOf(*back[0]), evenKeys(100, period8Hz));
        QCOMPARE(valuesOf(*back[2]).constLast(), 2099.0);
    }

    // A refused write leaves part of its records behind and cutting them off fails too:
    // the file takes no record until they are gone, the caller keeps every record, and
    // once the cut succeeds each record is in the file exactly once, in order.
    void failedCleanUpTakesNoMoreRecords_data()
    {
        QTest::addColumn<int>("leftBytes"); // what the refused write left behind
        QTest::newRow("whole records") << 10 * 24;
        QTest::newRow("part of a record") << 10 * 24 + 12;
    }
    void failedCleanUpTakesNoMoreRecords()
    {
        QFETCH(int, leftBytes);
        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        const QString path = m_dir.filePath("failed-cleanup.tmp");
        ChannelMaps maps;
        QVERIFY(startRecording(file, path, maps));

        TruncationFault cutFails;
        {
            FileSizeLimit limit(512 + leftBytes);
            QVERIFY(!file.append(maps, true));
        }
        QCOMPARE(lastCode(errors), 6);
        QCOMPARE(readAll(path).size(), 512 + leftBytes);
        QCOMPARE(file.recordsWritten(), qint64(0));
        QCOMPARE(maps[0]->size(), 100);

        // The disk has room again, but what was left behind still cannot go.
        errors.clear();
        QVERIFY(!file.append(maps, true));
        QCOMPARE(lastCode(errors), 6);
        QCOMPARE(readAll(path).size(), 512 + leftBytes);
        QCOMPARE(file.recordsWritten(), qint64(0));
        QCOMPARE(maps[0]->size(), 100);

        cutFails.lift();
        QVERIFY(file.append(maps, true));
        QCOMPARE(file.recordsWritten(), qint64(100));
        LogPlan expected;
        expected.header = decodeHeader(readAll(path).constData());
        expected.keys = evenKeys(100, period8Hz);
        expected.withReport = false;
        expected.value = [](qint64 k, int p) { return double(p * 2000 + k); };
        QCOMPARE(readAll(path).mid(512), buildLog(expected).mid(512));
    }

    // The background writer keeps the order of the batches handed to it. After a refused
    // write it hands back the unwritten points and every later batch, in order, even
    // once the disk has room again, and writes on only when all of them were taken back.
    void backgroundWriterKeepsTheRecordsInOrder()
    {
        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        const QString path = m_dir.filePath("background.tmp");
        QVERIFY(file.create(path));
        DeviceControl control;
        control.setChannelMask(0x0005);
        control.setSampleRate(period8Hz);
        file.writeHeader(control);
        const auto batch = [](int first, int count) {
            ChannelMaps maps = emptyMaps(3);
            fill(maps, 0, count, first);
            fill(maps, 2, count, first);
            return maps;
        };
        SwapFileWriter& writer = file.writer();
        writer.write(batch(0, 10));
        writer.write(batch(10, 10));
        writer.waitUntilIdle();
        QCOMPARE(file.recordsWritten(), qint64(20));
        QVERIFY(writer.takeRefused().isEmpty());
        {
            FileSizeLimit limit(512 + 25 * 24 + 12);
            writer.write(batch(20, 10));
            writer.waitUntilIdle();
        }
        QCOMPARE(lastCode(errors), 6);
        QVERIFY(!writer.accepting());
        writer.write(batch(30, 10));
        writer.waitUntilIdle();
        QCOMPARE(file.recordsWritten(), qint64(20));

        const QList<ChannelMaps> refused = writer.takeRefused();
        QVERIFY(writer.accepting());
        ChannelMaps back = emptyMaps(3);
        for (const ChannelMaps& maps : refused)
            addPoints(back, maps);
        QCOMPARE(keysOf(*back[0]), evenKeys(40, period8Hz).mid(20));
        writer.write(back);
        writer.waitUntilIdle();
        QVERIFY(writer.takeRefused().isEmpty());
        QCOMPARE(file.recordsWritten(), qint64(40));

        LogPlan expected;
        expected.header = decodeHeader(readAll(path).constData());
        expected.keys = evenKeys(40, period8Hz);
        expected.withReport = false;
        expected.value = [](qint64 k, int p) { return double(p * 2000 + k); };
        QCOMPARE(readAll(path).mid(512), buildLog(expected).mid(512));
    }

    // Where the system will not start the background writer's thread or the worker the
    // end of a run is written on (a container's process limit), the run is written on the
    // window's thread: every sample reaches the file once, in order, and reads back.
    void aRunIsRecordedWholeWhereThreadsAreRefused_data()
    {
        QTest::addColumn<int>("refusedFrom"); // the system refuses threads from this start on; 0: never
        QTest::newRow("threads start") << 0;
        QTest::newRow("no thread starts") << 1;
        QTest::newRow("the writer starts, the run's end finds no worker") << 2;
    }
    void aRunIsRecordedWholeWhereThreadsAreRefused()
    {
        QFETCH(int, refusedFrom);
        const QString path = m_dir.filePath(QStringLiteral("refused-%1.tmp").arg(refusedFrom));
        QProcess child;
        QProcessEnvironment environment =
            refusedFrom > 0 ? threadsRefusedFrom(refusedFrom) : QProcessEnvironment::systemEnvironment();
        environment.insert(recordInChildVariable, path);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        SwapFile file;
        ChannelMaps maps = emptyMaps(3);
        QVERIFY(file.load(path, 0, maps));
        QVERIFY(!file.isCutOff());
        QCOMPARE(file.recordsHeld(), qint64(childRunRecords));
        QVERIFY(file.readWindow(childRunRecords * 0.125 / 2, childRunRecords * 0.125 * 2, maps));
        QCOMPARE(keysOf(*maps[0]), evenKeys(childRunRecords, period8Hz));
        QVector<double> values;
        for (int k = 0; k < childRunRecords; ++k)
            values.append(2000 + k);
        QCOMPARE(valuesOf(*maps[2]), values);
    }

    void appendWithoutAMapForARecordedChannel()
    {
        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        QVERIFY(file.create(m_dir.filePath("short-list.tmp")));
        DeviceControl control;
        control.setChannelMask(0x0005);
        control.setSampleRate(period8Hz);
        file.writeHeader(control);
        ChannelMaps maps = emptyMaps(2); // channel 2 has no map
        fill(maps, 0, 3);
        QVERIFY(!file.append(maps, true));
        QCOMPARE(lastCode(errors), 11);
        QCOMPARE(maps[0]->size(), 3);
        QCOMPARE(readAll(file.fileName()).size(), 512);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(recordInChildVariable))
        return recordInChild();
    TestSwapFileRecords test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_swapfilerecords.moc"
