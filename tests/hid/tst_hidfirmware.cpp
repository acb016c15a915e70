/*
 * Drives HidDevice::updateFirmware against simulated instruments and checks what reaches the
 * simulated bootloader. Each test gets a new device from freshDevice in init. It plugs a simulated
 * instrument and calls checkTimerTick so the device is open before the update starts; cleanup
 * stops and deletes the device. The signal spies are set up before updateFirmware, and the checks
 * run after it returns, so every progress, failure and completion signal must already have been
 * emitted by then. After each update the tests also check that the device's two timers run again,
 * so normal polling resumes.
 */
#include "HidTestSupport.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace {

// Builds a deterministic pattern in which byte i is (7 * i + 3) & 0xFF: byte 0 is 3, byte 1 is 10,
// and byte 40 is 283 & 0xFF = 27. A shifted or dropped chunk therefore makes the comparison with
// sim::flashedImage fail.
QByteArray image(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) & 0xFF);
    return bytes;
}

// Collects the first argument of each recorded emission, in emission order, so a whole progress
// sequence can be compared as one list.
QList<int> progressOf(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& args : spy)
        values.append(args.at(0).toInt());
    return values;
}

// An image that announces more bytes than it delivers: reads fail (or the data ends) from
// the given position on.
class BrokenImage : public QIODevice
{
public:
    // Opens itself unbuffered so that each read the update makes reaches readData as it is made,
    // and pos() equals the number of bytes handed out so far.
    BrokenImage(const QByteArray& bytes, qint64 brokenAt, bool readError)
        : m_bytes(bytes), m_brokenAt(brokenAt), m_readError(readError)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Reports the full length even though only the bytes before brokenAt can be read, so a reader
    // that trusts size() expects more data than arrives.
    qint64 size() const override { return m_bytes.size(); }

protected:
    // Hands out bytes up to m_brokenAt, then fails with -1 or reports the end of data with 0. With
    // 100 bytes broken at 96, reads of 48 at positions 0 and 48 succeed, and the read at 96 gets
    // nothing.
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (pos() >= m_brokenAt)
            return m_readError ? -1 : 0;
        const qint64 n = qMin(maxSize, m_brokenAt - pos());
        std::memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_brokenAt;
    bool m_readError;
};

// True only when the device owns exactly two QTimer children and both are running. The tests use
// this to see that polling was restarted after an update, whether it succeeded, failed or was
// ended.
bool pollingRuns(HidDevice* hid)
{
    const QList<QTimer*> timers = hid->findChildren<QTimer*>();
    return timers.size() == 2 && timers[0]->isActive() && timers[1]->isActive();
}

} // namespace

class TestHidFirmware : public QObject
{
    Q_OBJECT

    HidDevice* hid = nullptr;

private slots:
    void init() { hid = freshDevice(); }
    void cleanup()
    {
        hid->stop();
        delete hid;
    }

    // Progress is the share of the image sent, rounded down after each 48-byte chunk and preceded
    // by 0. For example, 48, 96 and 100 of 100 bytes give 48, 96 and 100, and 48 of 49 bytes gives
    // 97. Each command list holds one 3 for the first chunk, one 4 for each further chunk, then 5
    // and 6. So 1000 bytes in 21 chunks give 3, twenty 4s, 5 and 6.
    void flashSendsTheImage_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("progress");
        QTest::addColumn<QList<int>>("commands");

        QTest::newRow("analyzer, 100 bytes") << "analyzer" << 100 << QList<int>{0, 48, 96, 100}
                                             << QList<int>{3, 4, 4, 5, 6};
        QTest::newRow("analyzer, one chunk") << "analyzer" << 48 << QList<int>{0, 100} << QList<int>{3, 5, 6};
        QTest::newRow("supply, 1000 bytes") << "supply" << 1000
                                            << QList<int>{0, 4, 9, 14, 19, 24, 28, 33, 38, 43, 48,
                                                          52, 57, 62, 67, 72, 76, 81, 86, 91, 96, 100}
                                            << QList<int>{3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                                          4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 6};
        QTest::newRow("bootloader already there") << "bootloader" << 49 << QList<int>{0, 97, 100}
                                                  << QList<int>{3, 4, 5, 6};
    }
    void flashSendsTheImage()
    {
        QFETCH(QString, instrument);
        QFETCH(int, size);
        QFETCH(QList<int>, progress);
        QFETCH(QList<int>, commands);
        // Any row other than analyzer or supply plugs a device that is already in bootloader mode.
        const int device = sim::plug(instrument == "analyzer" ? sim::Kind::Analyzer
                                     : instrument == "supply" ? sim::Kind::Supply
                                                              : sim::Kind::Bootloader);
        // One tick finds and opens the plugged instrument before the update is asked for.
        hid->checkTimerTick();
        powerSupplyConnected = instrument == "supply";
        const QByteArray payload = image(size);
        QBuffer file;
        // The image sits after 512 filler bytes and the file is positioned at 512. The flashed
        // image must equal only the payload, and progress on 100 bytes must read 48 rather than a
        // share of 612, so the update works from the current position to the end.
        file.setData(QByteArray(512, 'H') + payload);
        file.open(QIODevice::ReadOnly);
        file.seek(512);
        QSignalSpy percent(hid, &HidDevice::updatePercentChanged);
        QSignalSpy failed(hid, &HidDevice::updateFailed);
        QSignalSpy completed(hid, &HidDevice::updateCompleted);

        QVERIFY(hid->updateFirmware(&file));

        QCOMPARE(bytes(sim::flashedImage()), payload);
        const std::vector<int> received = sim::bootloaderCommands();
        QCOMPARE(QList<int>(received.begin(), received.end()), commands);
        QCOMPARE(progressOf(percent), progress);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(completed.count(), 1);
        // The request that switches the instrument to its bootloader depends on the kind: a fixed
        // binary report for the analyzer, a text report of 0x01 followed by RESET for the supply,
        // and none for a device already in bootloader mode. In that last case every write must be
        // one of the bootloader commands.
        const QByteArray switchRequest = instrument == "analyzer" ? QByteArray::fromHex("0009ab54")
                                       : instrument == "supply"   ? QByteArray("\x01RESET", 6)
                                                                  : QByteArray();
        if (!switchRequest.isEmpty())
            QVERIFY(lastWrite(device).startsWith(switchRequest));
        else
            QVERIFY(sim::written(device).size() == size_t(commands.size()));

        // The instrument comes back with its new firmware and is connected as usual.
        QVERIFY(pollingRuns(hid));
        // After 600 simulated milliseconds and one tick the instrument is back. The bootloader row
        // reconnects as the analyzer, with serial prefix 5001.
        QSignalSpy connected(hid, &HidDevice::deviceConnected);
        sim::advance(600);
        hid->checkTimerTick();
        QCOMPARE(connected.count(), 1);
        QCOMPARE(hid->serialPrefix(), QString(instrument == "supply" ? "5002" : "5001"));
    }

    // maxSeconds bounds the simulated time each failure may take, so a wait that runs too long
    // fails the row. The text is the exact argument that updateFailed must carry.
    void flashFailsWithAReadableText_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxSeconds");

        QTest::newRow("first chunk not acknowledged") << "silent" << "Bootloader returns ERROR." << 64;
        QTest::newRow("first chunk refused") << "refuse" << "Bootloader returns ERROR." << 3;
        QTest::newRow("bootloader gone while waiting") << "gone" << "Bootloader returns ERROR." << 3;
        QTest::newRow("finish not confirmed, no error text")
            << "silent finish" << "The bootloader did not confirm the image." << 64;
        QTest::newRow("data refused: hidapi's text") << "reject" << "Report refused by the device" << 3;
        QTest::newRow("bootloader never appears") << "no bootloader" << "The bootloader did not appear." << 20;
        QTest::newRow("no instrument") << "no instrument" << "The instrument was not found." << 4;
        QTest::newRow("empty image") << "empty" << "Firmware file too short." << 1;
        QTest::newRow("image read fails midway") << "read error" << "Reading the firmware file failed." << 3;
        QTest::newRow("image ends early") << "ends early" << "Firmware file too short." << 3;
    }
    void flashFailsWithAReadableText()
    {
        QFETCH(QString, situation);
        QFETCH(QString, text);
        QFETCH(int, maxSeconds);
        // Every row except the missing instrument starts from a connected analyzer.
        if (situation != "no instrument")
            sim::plug(sim::Kind::Analyzer);
        hid->checkTimerTick();
        if (situation == "silent" || situation == "gone")
            sim::setBootloaderBehaviour(sim::BootloaderBehaviour::Silent);
        if (situation == "refuse")
            sim::setBootloaderBehaviour(sim::BootloaderBehaviour::Refuse);
        if (situation == "silent finish")
            sim::setBootloaderBehaviour(sim::BootloaderBehaviour::SilentOnFinish);
        if (situation == "reject")
            sim::setBootloaderBehaviour(sim::BootloaderBehaviour::RejectLaterChunks);
        if (situation == "no bootloader")
            sim::setBootloaderDelays(3600 * 1000, 500);
        // In the gone row the bootloader is unplugged after the first progress signal. The
        // zero-time singleShot defers the unplug to the event loop instead of running it inside
        // the emission.
        if (situation == "gone")
            connect(hid, &HidDevice::updatePercentChanged, this, [] {
                QTimer::singleShot(0, [] { sim::unplug(sim::find(sim::Kind::Bootloader)); });
            });
        QBuffer buffer;
        buffer.setData(situation == "empty" ? QByteArray() : image(100));
        buffer.open(QIODevice::ReadOnly);
        // Broken at 96, the image yields exactly two whole 48-byte chunks before the read error or
        // the early end.
        BrokenImage broken(image(100), 96, situation == "read error");
        QIODevice& file = situation == "read error" || situation == "ends early" ? static_cast<QIODevice&>(broken)
                                                                                 : buffer;
        QSignalSpy failed(hid, &HidDevice::updateFailed);
        QSignalSpy completed(hid, &HidDevice::updateCompleted);
        QSignalSpy percent(hid, &HidDevice::updatePercentChanged);
        // The rows that end with the bootloader's error text also log this debug line, and
        // declaring it marks it as expected output.
        if (text == "Bootloader returns ERROR.")
            QTest::ignoreMessage(QtDebugMsg, "first read failed");
        if (situation == "reject")
            QTest::ignoreMessage(QtDebugMsg, "\"Report refused by the device\"");

        QVERIFY(!hid->updateFirmware(&file));

        // sim::nowMicros is the simulated clock that the waits advance, so the bound holds however
        // fast the test runs.
        QVERIFY(sim::nowMicros() <= std::uint64_t(maxSeconds) * 1000000);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), text);
        QCOMPARE(completed.count(), 0);
        // Even a failed update ends with a progress value of 100.
        QCOMPARE(percent.last().at(0).toInt(), 100);
        QVERIFY(pollingRuns(hid));
        if (situation == "empty")
            QCOMPARE(sim::find(sim::Kind::Bootloader), -1); // the instrument was left alone
        if (situation == "read error" || situation == "ends early") {
            // Two whole chunks went out; the partial image is neither finished nor started.
            QCOMPARE(int(sim::flashedImage().size()), 96);
            const std::vector<int> received = sim::bootloaderCommands();
            QCOMPARE(QList<int>(received.begin(), received.end()), (QList<int>{3, 4}));
        }
    }

    void terminateEndsTheWaitForTheBootloader()
    {
        sim::plug(sim::Kind::Analyzer);
        hid->checkTimerTick();
        sim::setBootloaderDelays(3600 * 1000, 500);
        int pauses = 0;
        // The bootloader never appears. The injected sleeper advances simulated time by each
        // requested pause and calls terminateUpdate on the twentieth pause, from inside the
        // update's wait.
        hid->setSleeper([&](int ms) {
            sim::advance(ms);
            if (++pauses == 20)
                hid->terminateUpdate();
        });
        QBuffer file;
        file.setData(image(100));
        file.open(QIODevice::ReadOnly);
        QSignalSpy failed(hid, &HidDevice::updateFailed);
        QSignalSpy completed(hid, &HidDevice::updateCompleted);

        // A terminated update returns false without emitting either updateFailed or
        // updateCompleted, flashes nothing, and still restarts polling.
        QVERIFY(!hid->updateFirmware(&file));

        QCOMPARE(failed.count(), 0);
        QCOMPARE(completed.count(), 0);
        QVERIFY(sim::flashedImage().empty());
        QVERIFY(pollingRuns(hid));
    }
};

// Builds a QCoreApplication without a GUI and runs the slots. The moc include is needed because
// the Q_OBJECT class is defined in this file.
QTEST_GUILESS_MAIN(TestHidFirmware)
#include "tst_hidfirmware.moc"
