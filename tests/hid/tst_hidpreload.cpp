// The logger's transport is linked with the real hidapi here. Preloading the simulator
// must make it see working instruments: the test runs itself again with the simulator
// preloaded and reads what the transport saw.

#include "DeviceControl.h"
#include "DeviceInfo.h"
#include "HidDevice.h"
#include "LoggerState.h"
#include "PowerPackets.h"
#include "SimpleRequests.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <QTextStream>

namespace {

// When this variable is set in the environment, main runs probe instead of the tests; the parent
// sets it only for the child process.
const char* const probeVariable = "TALVO_PRELOAD_PROBE";

// Runs until the condition holds, with the transport's own timers doing the reading.
bool waitFor(const std::function<bool()>& condition)
{
    // Processes events in slices of at most 5 ms, for up to 30 seconds, so the transport's timers
    // can fire. The condition is checked once more at the end, so a condition met just at the
    // deadline still counts.
    QDeadlineTimer deadline(30000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

// Runs in the child process with the simulator preloaded and writes what it finds to standard
// output as the lines the parent compares. It returns 0 on every path, so a failure shows as a
// missing line rather than as an exit code.
int probe(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    HidDevice* hid = HidDevice::instance(&app);
    QList<QByteArray> reports;
    // Each report is copied into a QByteArray so it stays in the list after the signal returns.
    QObject::connect(hid, &HidDevice::packetReceived, [&](quint8* packet, int length) {
        reports.append(QByteArray(reinterpret_cast<const char*>(packet), length));
    });
    // Counts the received reports whose first byte is the given id.
    const auto count = [&](quint8 first) {
        return std::count_if(reports.begin(), reports.end(), [&](const QByteArray& r) { return quint8(r[0]) == first; });
    };
    // One tick looks for an instrument and opens it. Without one, only the no instrument line is
    // printed.
    hid->checkTimerTick();
    if (!hid->isOpen()) {
        out << "no instrument\n";
        return 0;
    }
    out << "connected " << hid->serialPrefix() << "\n";
    // Prefix 5001 is treated as the analyzer. The probe asks for device info and channels, starts
    // measuring channel 0, then waits for one report 1, three reports 4 and at least three reports
    // 5. If the wait times out, only the connected line is printed.
    if (hid->serialPrefix() == "5001") {
        hid->send(DeviceInfo::instance());
        ChannelsRequest channels;
        hid->send(channels);
        DeviceControl start;
        start.setCommand(DeviceControl::CommandStart);
        start.setChannelMask(0x1);
        start.setSampleRate(10);
        start.setPayloadType(1);
        hid->send(start);
        if (waitFor([&] { return count(1) == 1 && count(4) == 3 && count(5) >= 3; })) {
            const auto info = std::find_if(reports.begin(), reports.end(), [](const QByteArray& r) { return r[0] == 1; });
            out << "device info " << DeviceInfo(info->constData(), 64).serialNumber() << "\n";
            out << "measuring\n";
        }
    } else {
        // Any other prefix is treated as a supply: the probe asks for status as text and prints
        // the trimmed text of the first report received.
        powerSupplyConnected = true;
        hid->sendText(PowerCommand::Status);
        if (waitFor([&] { return count(PowerCode::ReportId) >= 1; }))
            out << "reply " << PowerPacket(reports[0].constData(), 64).replyText().trimmed() << "\n";
    }
    hid->stop();
    return 0;
}

} // namespace

class TestHidPreload : public QObject
{
    Q_OBJECT

private slots:
    // An empty choice leaves TALVO_SIM unset, and that must give the analyzer.
    void preloadedSimulatorStandsInForTheInstruments_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("expected");
        QTest::newRow("analyzer") << "analyzer" << "connected 5001\ndevice info 500100123\nmeasuring\n";
        QTest::newRow("analyzer by default") << "" << "connected 5001\ndevice info 500100123\nmeasuring\n";
        QTest::newRow("supply") << "supply" << "connected 5002\nreply ON\n";
        QTest::newRow("second supply model") << "supply600" << "connected 5002\nreply ON\n";
        QTest::newRow("nothing plugged") << "none" << "no instrument\n";
    }
    void preloadedSimulatorStandsInForTheInstruments()
    {
        QFETCH(QString, choice);
        QFETCH(QString, expected);
        // The inherited TALVO_SIM is removed first so the default row really runs without it.
        // LD_PRELOAD names the simulator library given at build time.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(probeVariable, "1");
        environment.insert("LD_PRELOAD", TALVO_SIM_PRELOAD);
        environment.remove("TALVO_SIM");
        if (!choice.isEmpty())
            environment.insert("TALVO_SIM", choice);
        QProcess process;
        process.setProcessEnvironment(environment);
        // The executable starts itself with no arguments, and the probe variable turns that run
        // into probe.
        process.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(process.readAllStandardOutput()), expected);
    }
};

// A custom main lets the same binary act as test and probe. Only one QCoreApplication is built on
// either path, because probe creates its own.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(probeVariable))
        return probe(argc, argv);
    QCoreApplication app(argc, argv);
    TestHidPreload test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpreload.moc"
