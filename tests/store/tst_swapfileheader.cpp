// The swap file's header block, report block, thresholds and the file's life: create,
// save, remove, and logs that are too short or describe records that cannot be read.

#include "../ui/FullDiskElsewhere.h"
#include "DeviceControl.h"
#include "LogFixture.h"
#include "LoggerState.h"
#include "RefusedThreads.h"
#include "Settings.h"
#include "SwapFile.h"

#include <QApplication>
#include <QDateTime>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cfloat>
#include <cstring>

namespace {
// Encodes a header into its headerRecordSize bytes so headers can be compared byte for byte; the
// tests compare it with the first 76 bytes of a file, which fixes that length.
QByteArray headerBytes(const SwapFileHeader& h)
{
    char bytes[LogFormat::headerRecordSize];
    encodeHeader(h, bytes);
    return QByteArray(bytes, sizeof bytes);
}

// A log of `records` records of channels 0 and 2 at 1 kHz; its bytes.
QByteArray writeTwoChannelLog(const QString& path, qint64 records)
{
    LogPlan plan;
    plan.header = analyzerHeader(0x05, 10);
    // Keys are 0.001 s apart from 0, so a 200-record log ends at 0.199 s.
    plan.keys = evenKeys(records, 10);
    writeLog(path, plan);
    return readAll(path);
}

// Reads the code of the last swapFileError emission, and 0 when there was none, so expecting 0
// also covers no error at all.
int lastCode(const QSignalSpy& spy)
{
    return spy.isEmpty() ? 0 : spy.last().at(0).toInt();
}

// A run of `records` records of channels 0 and 2 at 1 kHz as the logger records it into
// `path`: the records and the report block writeTwoChannelLog gives, under a header of
// the run's own.
bool recordTwoChannels(SwapFile& file, const QString& path, qint64 records)
{
    // Follows the logger's order: create the file, stamp the header from the device settings,
    // append both channels' points, then write the report block; any failing step fails the whole
    // run.
    if (!file.create(path))
        return false;
    DeviceControl control;
    control.setChannelMask(0x0005);
    control.setSampleRate(10);
    file.writeHeader(control);
    ChannelMaps maps = emptyMaps(3);
    const QVector<double> keys = evenKeys(records, 10);
    for (qint64 k = 0; k < records; ++k) {
        // The two channels get distinct values, k × 10 and k × 10 + 1, so a swap between them
        // would change the bytes compared later.
        maps[0]->add(QCPGraphData(keys.at(k), double(k * 10)));
        maps[2]->add(QCPGraphData(keys.at(k), double(k * 10 + 1)));
    }
    return file.append(maps, true) && file.writeReport(freshStatistics());
}

// Set in the child process of savesWhereNoThreadStarts: "copy" or "move", then the
// capture's name and the name it is saved as, split by newlines.
const char* const saveInChildVariable = "TALVO_SAVE_IN_CHILD";

// The child: records a run and saves it as the window does, over a window of its own,
// to another file system; exits 0 once it is saved.
int saveInChild()
{
    // The variable must hold three newline-separated parts; anything else exits with 2, a failed
    // recording with 3 and a failed save with 1, and the parent accepts only 0.
    const QStringList order = qEnvironmentVariable(saveInChildVariable).split('\n');
    if (order.size() != 3)
        return 2;
    QWidget window;
    SwapFile file;
    if (!recordTwoChannels(file, order.at(1), 500))
        return 3;
    // The target's disk gets 1 GiB of room, as in the room rows of saveAcrossFileSystems, so only
    // the refused thread stands in the save's way.
    FullDiskElsewhere stick(1 << 30);
    const SwapFile::SaveResult result =
        order.at(0) == "copy" ? file.saveCopyAs(order.at(2), &window) : file.saveAs(order.at(2), &window);
    return result.saved ? 0 : 1;
}
} // namespace

// m_dir lives as long as the test object, so every test function writes into the same temporary
// folder, and rows that reuse a name overwrite that file.
class TestSwapFileHeader : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // QtTest calls init before every test function; both flags go back to false so the headers
    // written in one test do not depend on another test's setting.
    void init()
    {
        powerSupplyConnected = false;
        power600Model = false;
    }

    void analyzerHeaderFromTheStartRequest()
    {
        SwapFile file;
        // A SwapFile that has created nothing yet reports the default header.
        QCOMPARE(headerBytes(file.header()), headerBytes(defaultSwapFileHeader()));
        const QString path = m_dir.filePath("run.tmp");
        // create alone writes the 512-byte header block with a creation time of 0; the time is
        // stamped only when writeHeader runs.
        QVERIFY(file.create(path));
        QByteArray bytes = readAll(path);
        QCOMPARE(bytes.size(), 512);
        QCOMPARE(bytes.mid(8, 4), QByteArray::fromHex("03010100"));
        QCOMPARE(decodeCreationTime(bytes.constData()), qint64(0));

        DeviceControl control;
        control.setChannelMask(0x0005);
        control.setSampleRate(10);
        // Taken before writeHeader so the stamped time can be shown to be no earlier than the
        // call.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        file.writeHeader(control);
        bytes = readAll(path);
        QCOMPARE(bytes.size(), 512);
        const SwapFileHeader h = decodeHeader(bytes.constData());
        // Mask 0x0005 selects channels 0 and 2: a count of two, numbers 0 and 2 padded with zeros
        // to eight bytes, and a 32-bit mask of 1 in an analyzer header rather than the channel
        // mask.
        QCOMPARE(h.channelCount, quint8(2));
        QCOMPARE(h.channelMask, quint8(0x05));
        QCOMPARE(h.samplePeriod, quint16(10));
        QCOMPARE(h.deviceKind, quint8(LogFormat::Analyzer));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(h.channelNumbers), 8),
                 QByteArray::fromHex("0002000000000000"));
        QCOMPARE(h.channelMask32, quint32(1));
        QVERIFY(decodeCreationTime(bytes.constData()) >= before);
        QCOMPARE(decodeCreationTime(bytes.constData()), file.creationTime());
        // Bytes 76 to 503, after the header record, must be zero; the last eight bytes of the
        // block are not checked.
        QCOMPARE(bytes.mid(76, 504 - 76), QByteArray(504 - 76, '\0'));
        QCOMPARE(file.channelList(), QList<int>({0, 2}));

        // Reading back through the object and through the static readHeaderOf must give the same
        // 76 header bytes that were written.
        QVERIFY(file.readHeader());
        QCOMPARE(headerBytes(file.header()), bytes.left(76));
        QCOMPARE(headerBytes(SwapFile::readHeaderOf(path)), bytes.left(76));
    }

    void supplyHeaders_data()
    {
        QTest::addColumn<bool>("model600");
        QTest::addColumn<quint8>("count");
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<QByteArray>("bytes8to14");
        QTest::addColumn<QByteArray>("numbers32");
        QTest::addColumn<QList<int>>("channels");
        // The first model keeps its 32-bit field at 1 and its 32 channel-number bytes zero, and
        // mask 0x0B gives channels 0, 1 and 3; the second stores its mask there, and 0x30005 has
        // bits 0, 2, 16 and 17, the four channels listed.
        QTest::newRow("first model") << false << quint8(3) << quint32(0x0B)
                                     << QByteArray::fromHex("030bd00701000103")
                                     << QByteArray(32, '\0') << QList<int>({0, 1, 3});
        QTest::newRow("second model") << true << quint8(4) << quint32(0x30005)
                                      << QByteArray::fromHex("0401d00702000000")
                                      << QByteArray::fromHex("0002101100") + QByteArray(27, '\0')
                                      << QList<int>({0, 2, 16, 17});
    }
    void supplyHeaders()
    {
        QFETCH(bool, model600);
        QFETCH(quint8, count);
        QFETCH(quint32, mask);
        SwapFile file;
        const QString path = m_dir.filePath("supply.tmp");
        QVERIFY(file.create(path));
        file.writeHeader(model600 ? LogFormat::PowerSupply600 : LogFormat::PowerSupply, count, mask, true, 2000,
                         true);
        const QByteArray bytes = readAll(path);
        QTEST(bytes.mid(8, 8), "bytes8to14");
        // Bytes 22 to 25 are the same for both models.
        QCOMPARE(bytes.mid(22, 4), QByteArray::fromHex("01000100"));
        // Offset 40 holds the 32-bit mask: the row's mask for the second model and 1 for the
        // first, as in analyzer headers.
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 40), model600 ? mask : 1u);
        QTEST(bytes.mid(44, 32), "numbers32");
        QTEST(file.channelList(), "channels");
    }

    void headersThatCannotBeRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("unreadable"); // what the open dialog is told
        SwapFileHeader h = analyzerHeader(0x07, 10);
        LogPlan sound;
        sound.header = h;
        sound.keys = evenKeys(5, 10);
        const QByteArray good = buildLog(sound);
        // Rewrites only the header record over a sound five-record log, so the changed field is
        // the only thing wrong with the file.
        auto withHeader = [&](auto change) {
            QByteArray bytes = good;
            SwapFileHeader changed = h;
            change(changed);
            encodeHeader(changed, bytes.data());
            return bytes;
        };
        // Anything shorter than the 512-byte header block fails with code 9 and is marked
        // unreadable.
        QTest::newRow("empty") << QByteArray() << 9 << true;
        QTest::newRow("ten bytes") << QByteArray(10, '\x04') << 9 << true;
        QTest::newRow("511 bytes") << good.left(511) << 9 << true;
        // A version of 5 fails to load with code 1 but is not marked unreadable, unlike a zero
        // sample period, which gives the same code.
        QTest::newRow("version 5") << withHeader([](SwapFileHeader& c) { c.version = 5; }) << 1 << false;
        QTest::newRow("sample period 0")
            << withHeader([](SwapFileHeader& c) { c.samplePeriod = 0; }) << 1 << true;
        // A count of 0, or of 9 against the three-bit mask, fails with code 11.
        QTest::newRow("channel count 0")
            << withHeader([](SwapFileHeader& c) { c.channelCount = 0; }) << 11 << true;
        QTest::newRow("count disagrees with the mask")
            << withHeader([](SwapFileHeader& c) { c.channelCount = 9; }) << 11 << true;
        // Text read as a header: a "version" far above 4 over a layout that describes no
        // records is a foreign file, not a newer log.
        QByteArray text;
        while (text.size() < 1800)
            text += "Lorem ipsum dolor sit amet, consectetur adipiscing elit.\n";
        QTest::newRow("plain text") << text.left(1800) << 1 << true;
    }
    void headersThatCannotBeRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        QFETCH(bool, unreadable);
        const QString path = writeBytes(m_dir.filePath("bad.talvo"), bytes);
        // readHeaderOf alone must decide unreadability as the row says, before any load is tried.
        QCOMPARE(SwapFile::readHeaderOf(path).deviceKind == LogFormat::UnreadableKind, unreadable);

        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        ChannelMaps maps = emptyMaps(3);
        // A failed load must leave every map empty and every later read failing; channelAverage
        // answers DBL_MAX when it cannot average.
        QVERIFY(!file.load(path, 10, maps));
        QCOMPARE(lastCode(errors), code);
        for (const ChannelMap& map : maps)
            QVERIFY(map->isEmpty());
        QVERIFY(!file.readEndTime());
        QVERIFY(!file.readWindow(1, 10, maps));
        QCOMPARE(file.channelAverage(QCPRange(0, 1), 0), DBL_MAX);
    }

    void missingFiles()
    {
        const QString path = m_dir.filePath("nothing-here.talvo");
        QCOMPARE(SwapFile::readHeaderOf(path).deviceKind, quint8(LogFormat::UnreadableKind));
        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        ChannelMaps maps = emptyMaps(3);
        // Each call reports its own code for a file that is not there: load 7, decimate 2,
        // readReport 2, create in a missing folder 3, and writeHeader with no file created 9.
        QVERIFY(!file.load(path, 10, maps));
        QCOMPARE(lastCode(errors), 7);
        QVERIFY(!file.decimate(path, 0, 0, 25, nullptr));
        QCOMPARE(lastCode(errors), 2);
        const ChannelStatistics report = file.readReport();
        QCOMPARE(lastCode(errors), 2);
        ChannelStatistics zero;
        std::memset(&zero, 0, sizeof zero);
        // On a missing file readReport returns statistics that are zero byte for byte, unlike the
        // DBL_MAX and DBL_MIN defaults it gives for a file too short to hold a report.
        QCOMPARE(std::memcmp(&report, &zero, sizeof zero), 0);
        QVERIFY(!file.create(m_dir.filePath("no-such-folder/run.tmp")));
        QCOMPARE(lastCode(errors), 3);
        file.writeHeader(DeviceControl());
        QCOMPARE(lastCode(errors), 9);
    }

    void reportBlockRoundTrip()
    {
        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        const QString path = m_dir.filePath("report.tmp");
        QVERIFY(file.create(path));
        // Too short to hold a report block: the defaults come back with code 9.
        ChannelStatistics report = file.readReport();
        QCOMPARE(lastCode(errors), 9);
        QCOMPARE(report.channel[2].minimum, DBL_MAX);
        QCOMPARE(report.channel[2].maximum, DBL_MIN);

        ChannelStatistics stats = freshStatistics();
        stats.latestKey = 12.5;
        stats.channel[1] = {1, 2, 1.5, 30};
        stats.count = 20;
        // Writing the report appends its block after the 512-byte header, bringing the file to 632
        // bytes, and reading it back must match the struct byte for byte, padding included.
        QVERIFY(file.writeReport(stats));
        report = file.readReport();
        QCOMPARE(readAll(path).size(), 632);
        QCOMPARE(std::memcmp(&report, &stats, sizeof stats), 0);
    }

    void thresholdsFromTheSettings_data()
    {
        // SwapFile reads Options/thresholds when it is constructed; each row stores one value or
        // removes the key first.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("none stored") << QVariant() << QList<double>({25, 1000, 3200});
        QTest::newRow("three parts") << QVariant("1,2.5,3") << QList<double>({1, 2.5, 3});
        QTest::newRow("stored as a list") << QVariant(QStringList({"4", "5", "6"}))
                                          << QList<double>({4, 5, 6});
        // Fewer than three parts keep all three defaults: 25, 1000 and 3200.
        QTest::newRow("two parts") << QVariant("1,2") << QList<double>({25, 1000, 3200});
        // An unusable part falls back on its own: the third becomes 3200 while 1 and 2 are kept.
        QTest::newRow("third no number") << QVariant("1,2,x") << QList<double>({1, 2, 3200});
        // Zero, NaN and a negative value each fall back to their own default.
        QTest::newRow("zero, NaN, negative") << QVariant("0,nan,-1") << QList<double>({25, 1000, 3200});
    }
    void thresholdsFromTheSettings()
    {
        QFETCH(QVariant, stored);
        {
            // The inner scope ends the Settings object before the SwapFile below is constructed
            // and reads the thresholds.
            Settings settings;
            settings.beginGroup("Options");
            if (stored.isValid())
                settings.setValue("thresholds", stored);
            else
                settings.remove("thresholds");
        }
        SwapFile file;
        QTEST(QList<double>({file.thresholds[0], file.thresholds[1], file.thresholds[2]}),
              "expected");
    }

    void saveAndRemove()
    {
        SwapFile file;
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        const QString swap = m_dir.filePath("capture.tmp");
        QVERIFY(file.create(swap));
        const QByteArray content = readAll(swap);

        // A save into a folder that does not exist fails with code 4 and leaves the swap file in
        // place.
        QVERIFY(!file.save(m_dir.filePath("missing-folder/log.talvo")));
        QCOMPARE(lastCode(errors), 4);
        QVERIFY(QFile::exists(swap));

        QVERIFY(QDir(m_dir.path()).mkpath("saved"));
        const QString saved = m_dir.filePath("saved/log.talvo");
        writeBytes(saved, "an older log the user chose to replace");
        // An older log at the target is replaced; afterwards the swap file is gone, the saved file
        // holds its exact bytes and the object names the saved file.
        QVERIFY(file.save(saved));
        QVERIFY(!QFile::exists(swap));
        QCOMPARE(readAll(saved), content);
        QCOMPARE(file.fileName(), saved);
        // Saving onto the object's own current name succeeds and keeps the file.
        QVERIFY(file.save(saved));
        QVERIFY(QFile::exists(saved));

        // remove deletes the file; a second remove finds nothing and reports code 5.
        QVERIFY(file.remove());
        QVERIFY(!QFile::exists(saved));
        QVERIFY(!file.remove());
        QCOMPARE(lastCode(errors), 5);
    }

    // A copy saved under a new name becomes the object's file while the file it was
    // stays untouched; a target in the way is replaced only by a complete copy, and a
    // copy that cannot be made leaves everything as it was and says why.
    void saveCopyAsLeavesTheOriginal_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("there");  // what the target holds before; empty: nothing
        QTest::addColumn<bool>("blocked");      // a folder with files stands at the target
        QTest::addColumn<bool>("saved");
        QTest::newRow("new name") << "copies/new.talvo" << QByteArray() << false << true;
        QTest::newRow("older log replaced") << "copies/older.talvo" << QByteArray("an older log") << false << true;
        // A folder holding a file stands at the target name, so the copy cannot take that name.
        QTest::newRow("folder in the way") << "copies/folder.talvo" << QByteArray() << true << false;
        // The folder named missing is never created, unlike copies.
        QTest::newRow("missing folder") << "missing/log.talvo" << QByteArray() << false << false;
    }
    void saveCopyAsLeavesTheOriginal()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, there);
        QFETCH(bool, blocked);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString original = dir.filePath("opened.talvo");
        const QByteArray content = writeTwoChannelLog(original, 200);
        QVERIFY(QDir(dir.path()).mkpath("copies"));
        target = dir.filePath(target);
        if (!there.isEmpty())
            writeBytes(target, there);
        if (blocked)
            QVERIFY(QDir().mkpath(target + "/inside"));

        SwapFile file;
        ChannelMaps maps = emptyMaps(3);
        // The original is loaded first so the object has a file to copy from.
        QVERIFY(file.load(original, 1, maps));
        const SwapFile::SaveResult result = file.saveCopyAs(target);
        QCOMPARE(result.saved, saved);
        // Whatever the outcome, the original keeps its bytes and no *.part file, hidden or not, is
        // left in copies.
        QCOMPARE(readAll(original), content);
        QCOMPARE(QDir(dir.filePath("copies")).entryList({"*.part"}, QDir::Hidden | QDir::Files), QStringList());
        if (saved) {
            QVERIFY(result.reason.isEmpty());
            QCOMPARE(readAll(target), content);
            QCOMPARE(file.fileName(), target);
            // The object reads the copy from now on.
            QVERIFY(QFile::remove(original));
            QVERIFY(file.readEndTime());
            QCOMPARE(file.endTime(), 0.199);
        } else {
            // A failed copy gives a non-empty reason, keeps the original as the object's file, and
            // leaves a blocking folder standing.
            QVERIFY2(!result.reason.trimmed().isEmpty(), qPrintable(result.reason));
            QCOMPARE(file.fileName(), original);
            QCOMPARE(QFileInfo(target).isDir(), blocked);
        }
        // Saving onto its own file keeps it.
        QVERIFY(file.saveCopyAs(file.fileName()).saved);
        QVERIFY(QFile::exists(file.fileName()));
    }

    // A log saved to another file system is copied there. A copy the disk cuts short
    // leaves nothing under either name (the target's or the hidden partial one's), an
    // older log there byte for byte as it was, the object's own file whole, and the
    // system's reason; a copy that fits replaces the older log whole.
    void saveAcrossFileSystems_data()
    {
        QTest::addColumn<QByteArray>("there"); // what the target holds before; empty: nothing
        QTest::addColumn<bool>("copy");        // saveCopyAs, else saveAs
        QTest::addColumn<qint64>("room");      // what the target's disk takes
        QTest::addColumn<bool>("saved");
        const QByteArray older("an older log the user chose to replace");
        // Rooms of 3000 and 0 bytes are too little for the log, as the row names say, while 1 <<
        // 30 gives 1 GiB.
        QTest::newRow("new name, disk fills") << QByteArray() << false << qint64(3000) << false;
        QTest::newRow("older log, disk fills") << older << false << qint64(3000) << false;
        QTest::newRow("copy over older log, disk fills") << older << true << qint64(3000) << false;
        QTest::newRow("copy, disk full") << older << true << qint64(0) << false;
        QTest::newRow("new name, room") << QByteArray() << false << qint64(1 << 30) << true;
        QTest::newRow("older log, room") << older << false << qint64(1 << 30) << true;
        QTest::newRow("copy over older log, room") << older << true << qint64(1 << 30) << true;
    }
    void saveAcrossFileSystems()
    {
        QFETCH(QByteArray, there);
        QFETCH(bool, copy);
        QFETCH(qint64, room);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString original = dir.filePath("capture.tmp");
        const QByteArray content = writeTwoChannelLog(original, 500);
        QVERIFY(QDir(dir.path()).mkpath("stick"));
        const QString target = dir.filePath("stick/log.talvo");
        if (!there.isEmpty())
            writeBytes(target, there);

        SwapFile file;
        ChannelMaps maps = emptyMaps(3);
        QVERIFY(file.load(original, 1, maps));
        QSignalSpy errors(&file, &SwapFile::swapFileError);
        SwapFile::SaveResult result;
        {
            // The scope confines the disk's limit to the save itself, so the checks below read the
            // files without it.
            FullDiskElsewhere stick(room);
            result = copy ? file.saveCopyAs(target) : file.saveAs(target);
        }
        QCOMPARE(result.saved, saved);
        // Hidden files count too: after success only log.talvo remains, and after failure only an
        // older log that was already there.
        QCOMPARE(QDir(dir.filePath("stick")).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot),
                 saved || !there.isEmpty() ? QStringList{"log.talvo"} : QStringList());
        if (saved) {
            QCOMPARE(readAll(target), content);
            QCOMPARE(file.fileName(), target);
            // saveAs moves the log, so the original survives only for saveCopyAs; a successful
            // save emits no error.
            QCOMPARE(QFile::exists(original), copy);
            QVERIFY(errors.isEmpty());
            return;
        }
        // A copy cut short reports the system's text for ENOSPC.
        QCOMPARE(result.reason, qt_error_string(ENOSPC));
        QCOMPARE(readAll(original), content);
        QCOMPARE(file.fileName(), original);
        if (!there.isEmpty())
            QCOMPARE(readAll(target), there);
        // A failed saveCopyAs emits no code, while a failed saveAs emits 4.
        QCOMPARE(lastCode(errors), copy ? 0 : 4);
    }

    // Where the system will not start the thread a save copies on (a container's process
    // limit), the copy runs on the window's thread: the run is saved whole, and the file
    // it came from stays where a copy keeps it.
    void savesWhereNoThreadStarts_data()
    {
        QTest::addColumn<bool>("copy"); // saveCopyAs, else saveAs
        QTest::newRow("saved to another file system") << false;
        QTest::newRow("copy saved to another file system") << true;
    }
    void savesWhereNoThreadStarts()
    {
        QFETCH(bool, copy);
        QTemporaryDir dir;
        const QString original = dir.filePath("capture.tmp");
        // The header block holds the run's own creation time, so only the bytes after its 512, the
        // records and report block, are compared with a log written here.
        const QByteArray records = writeTwoChannelLog(dir.filePath("expected.talvo"), 500).mid(512);
        QVERIFY(QDir(dir.path()).mkpath("stick"));
        const QString target = dir.filePath("stick/log.talvo");
        QProcess child;
        // threadsRefusedFrom(1) builds the child's environment, and the added variable sends the
        // child's main to saveInChild with the save's kind and both names.
        QProcessEnvironment environment = threadsRefusedFrom(1);
        environment.insert(saveInChildVariable,
                           QStringList{copy ? "copy" : "move", original, target}.join('\n'));
        child.setProcessEnvironment(environment);
        // The child is this same test binary, run with no arguments.
        child.start(QCoreApplication::applicationFilePath(), {});
        // Up to a minute is allowed; a normal exit with code 0 is saveInChild's sign that the save
        // succeeded.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QByteArray saved = readAll(target);
        QCOMPARE(saved.size(), 512 + records.size());
        QCOMPARE(saved.mid(512), records);
        // A copy leaves the recorded file in place with the same bytes as the saved one; a move
        // leaves nothing under the old name.
        QCOMPARE(QFile::exists(original), copy);
        if (copy)
            QCOMPARE(readAll(original), saved);
        QCOMPARE(QDir(dir.filePath("stick")).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot),
                 QStringList{"log.talvo"});
    }
};

int main(int argc, char** argv)
{
    // A QApplication is built before branching because saveInChild creates a QWidget; the test
    // object is made only when the child variable is absent.
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(saveInChildVariable))
        return saveInChild();
    TestSwapFileHeader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_swapfileheader.moc"
