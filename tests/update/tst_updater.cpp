// Update checks against a loopback server standing in for the update server.

#include "Downloader.h"
#include "HidTestSupport.h"
#include "Settings.h"
#include "UpdateServer.h"
#include "Updater.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Builds a full answer whose notes, version and link all come from version: "2.0.6" gives INFO
// "Notes 2.0.6" and a LINK ending "/files/2.0.6.bin"; mode tells the loopback server how to treat
// the request, answering by default.
UpdateServer::Reply xmlReply(const QByteArray& version, UpdateServer::Mode mode = UpdateServer::Mode::Answer)
{
    UpdateServer::Reply reply;
    reply.body = "<?xml version=\"1.0\"?><UPDATE><INFO>Notes " + version + "</INFO><VERSION>" + version
                 + "</VERSION><LINK>http://127.0.0.1/files/" + version + ".bin</LINK></UPDATE>";
    reply.mode = mode;
    return reply;
}

// Reads one key under "Update/" through a new Settings object; callers use isValid() to check that
// a key was never written.
QVariant setting(const char* key)
{
    Settings settings;
    return settings.value(QString("Update/") + key);
}

// The argument of every emission so far.
QList<bool> answers(const QSignalSpy& spy)
{
    QList<bool> result;
    for (const QList<QVariant>& args : spy)
        result << args.at(0).toBool();
    return result;
}

} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT

    std::unique_ptr<UpdateServer> server;
    HidDevice* hid = nullptr;
    // Serial of the plugged analyzer, read in init(); the firmware request is expected to carry it
    // as sn=500100123.
    QString serial;

    // The auto-check flag is stored and synced before the Updater is constructed with no parent;
    // startupCheck passes true and then gets its check without any explicit call.
    std::unique_ptr<Updater> makeUpdater(bool autoSoftware = false)
    {
        Settings settings;
        settings.setValue("Update/auto-check-soft", autoSoftware);
        settings.sync();
        return std::make_unique<Updater>(nullptr);
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion("2.0.5"); }

    // Every test starts from cleared Settings and QSettings, a new loopback server published
    // through TALVO_UPDATE_SERVER, and a freshly plugged simulated analyzer whose timer is ticked
    // once before its serial is read.
    void init()
    {
        Settings().clear();
        QSettings().clear();
        server = std::make_unique<UpdateServer>();
        qputenv("TALVO_UPDATE_SERVER", server->base().toString().toUtf8());
        hid = freshDevice();
        sim::plug(sim::Kind::Analyzer);
        hid->checkTimerTick();
        serial = hid->serial();
    }
    // The device is stopped before it is deleted, and the server goes last.
    void cleanup()
    {
        hid->stop();
        delete hid;
        server.reset();
    }

    void softwareCheck_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("newer");

        QTest::newRow("next patch") << QByteArray("2.0.6") << true;
        QTest::newRow("next major") << QByteArray("3.0.0") << true;
        QTest::newRow("same") << QByteArray("2.0.5") << false;
        QTest::newRow("older") << QByteArray("1.9.9") << false;
        // versionNumber gives no value for a two-part text, so "2.1" is not announced even though
        // it reads higher than 2.0.5.
        QTest::newRow("two parts") << QByteArray("2.1") << false;
    }
    void softwareCheck()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, newer);
        server->setReply("/getsoftware", xmlReply(version));
        auto updater = makeUpdater();
        QSignalSpy found(updater.get(), &Updater::newSWAvailable);

        // One check sends exactly one request carrying only model and os.
        updater->on_checkUpdatesSW();

        QVERIFY(found.wait(30000));
        QCOMPARE(answers(found), QList<bool>{newer});
        QCOMPARE(server->requests, QList<QByteArray>{"/getsoftware?model=talvo&os=win"});
        // The server's version is stored whether or not it is newer; has-new-sw carries the
        // comparison.
        QCOMPARE(setting("sw-version").toString(), QString(version));
        QCOMPARE(setting("has-new-sw").toBool(), newer);
        // The downloader keeps the INFO and LINK texts of the answer.
        QCOMPARE(updater->softwareDownloader()->info(), QString("Notes " + version));
        QCOMPARE(updater->softwareDownloader()->link(), QString("http://127.0.0.1/files/" + version + ".bin"));
    }

    void startupCheck()
    {
        server->setReply("/getsoftware", xmlReply("2.0.6"));
        // The clock starts before the updater exists, so askedAfter counts from its construction.
        QElapsedTimer sinceStart;
        sinceStart.start();
        auto updater = makeUpdater(true);
        QSignalSpy found(updater.get(), &Updater::newSWAvailable);
        qint64 askedAfter = -1;
        // Records only the time of the first request.
        server->onRequest = [&] {
            if (askedAfter < 0)
                askedAfter = sinceStart.elapsed();
        };
        // The wait covers the start-up delay plus the usual 30 s margin.
        QVERIFY(found.wait(Updater::startupDelayMs + 30000));
        QCOMPARE(answers(found), QList<bool>{true});
        // Not asked before the delay (a coarse timer may fire 5 % early); a busy machine
        // only makes it later.
        QVERIFY2(askedAfter >= Updater::startupDelayMs * 95 / 100, qPrintable(QString::number(askedAfter)));
    }

    void checkDueAfterADay_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("agoSeconds");
        QTest::addColumn<bool>("due");

        // With no key stored, a check is due.
        QTest::newRow("never checked") << "" << "" << qint64(0) << true;
        QTest::newRow("software an hour ago") << "" << "software" << qint64(3600) << false;
        QTest::newRow("software two days ago") << "" << "software" << qint64(2 * 86400) << true;
        QTest::newRow("this instrument an hour ago") << "500100123" << "firmware_500100123" << qint64(3600) << false;
        // A stored time for another serial does not count for this one.
        QTest::newRow("another instrument an hour ago") << "500100123" << "firmware_500200456" << qint64(3600)
                                                        << true;
        // A clock that ran ahead or an edited file must not stop the checks for good.
        QTest::newRow("software a year from now") << "" << "software" << qint64(-365 * 86400) << true;
    }
    void checkDueAfterADay()
    {
        QFETCH(QString, serial);
        QFETCH(QString, key);
        QFETCH(qint64, agoSeconds);
        QFETCH(bool, due);
        if (!key.isEmpty())
            QSettings().setValue("Update/" + key, QDateTime::currentMSecsSinceEpoch() - agoSeconds * 1000);
        auto updater = makeUpdater();
        // Against a day of 86400 s, an hour ago is not due and two days ago is.
        QCOMPARE(updater->isCheckDue(serial), due);
    }

    void firmwareComparedWithTheInstrument_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("reportedFirst");
        QTest::addColumn<QList<bool>>("announced");

        // Server 1.6.0 gives 1006000 and the instrument's "1.05" gives 1005000, so the answer is
        // newer.
        QTest::newRow("newer than the instrument's") << QByteArray("1.6.0") << "1.05" << true << QList<bool>{true};
        // 1.5.0 and "1.05" both give 1005000: equal is not newer.
        QTest::newRow("the instrument's own") << QByteArray("1.5.0") << "1.05" << true << QList<bool>{false};
        QTest::newRow("older") << QByteArray("1.4.9") << "1.05" << true << QList<bool>{false};
        QTest::newRow("first answer, instrument already newer") << QByteArray("1.0.0") << "2.00" << true
                                                                << QList<bool>{false};
        // Without the instrument's own version the answer is announced as false; the later report
        // emits again with true.
        QTest::newRow("instrument reports after the answer") << QByteArray("1.6.0") << "1.05" << false
                                                             << QList<bool>{false, true};
        // An answer with an empty VERSION announces nothing, and fw-version is stored as an empty
        // string.
        QTest::newRow("answer without a version") << QByteArray("") << "1.05" << true << QList<bool>{false};
    }
    void firmwareComparedWithTheInstrument()
    {
        QFETCH(QByteArray, server);
        QFETCH(QString, device);
        QFETCH(bool, reportedFirst);
        QFETCH(QList<bool>, announced);
        this->server->setReply("/getfirmware", xmlReply(server));
        auto updater = makeUpdater();
        QSignalSpy found(updater.get(), &Updater::newFWAvailable);
        // Another instrument's report never counts for this one.
        updater->setDeviceFirmwareVersion("500199999", "0.01");
        if (reportedFirst)
            updater->setDeviceFirmwareVersion(serial, device);

        // The argument does not shape the request: it still carries sn=500100123 of the plugged
        // analyzer.
        updater->on_checkUpdatesFW("ignored");
        QVERIFY(found.wait(30000));
        if (!reportedFirst)
            updater->setDeviceFirmwareVersion(serial, device);

        QCOMPARE(answers(found), announced);
        QCOMPARE(this->server->requests,
                 QList<QByteArray>{"/getfirmware?app=talvo&model=talvo&revision=0&sn=500100123&os=win"});
        QCOMPARE(setting("fw-version").toString(), QString(server));
        // has-new-fw follows the last announcement.
        QCOMPARE(setting("has-new-fw").toBool(), announced.last());
    }

    void overlappingChecks_data()
    {
        QTest::addColumn<bool>("firmwareFirst");
        QTest::newRow("firmware answered first") << true;
        QTest::newRow("software answered first") << false;
    }
    void overlappingChecks()
    {
        QFETCH(bool, firmwareFirst);
        server->setReply("/getsoftware", xmlReply("2.0.6", UpdateServer::Mode::Hold));
        server->setReply("/getfirmware", xmlReply("1.0.0", UpdateServer::Mode::Hold));
        auto updater = makeUpdater();
        // Instrument 1.05 makes the 1.0.0 firmware older, so firmware is announced false while
        // software 2.0.6 is true.
        updater->setDeviceFirmwareVersion(serial, "1.05");
        QSignalSpy software(updater.get(), &Updater::newSWAvailable);
        QSignalSpy firmware(updater.get(), &Updater::newFWAvailable);

        updater->on_checkUpdatesSW();
        updater->on_checkUpdatesFW(serial);
        // Both requests must be held before either is released, so the release order decides the
        // answer order.
        QTRY_COMPARE_WITH_TIMEOUT(server->requests.size(), 2, 30000);
        server->release(firmwareFirst ? "/getfirmware" : "/getsoftware");
        QSignalSpy& first = firmwareFirst ? firmware : software;
        // The first answer arrives before the second is released; each still lands in its own
        // downloader and settings.
        QVERIFY(first.wait(30000));
        server->release(firmwareFirst ? "/getsoftware" : "/getfirmware");
        QSignalSpy& second = firmwareFirst ? software : firmware;
        QVERIFY(second.wait(30000));

        QCOMPARE(answers(software), QList<bool>{true});
        QCOMPARE(answers(firmware), QList<bool>{false});
        QCOMPARE(setting("sw-version").toString(), QString("2.0.6"));
        QCOMPARE(setting("fw-version").toString(), QString("1.0.0"));
        QCOMPARE(updater->firmwareDownloader()->link(), QString("http://127.0.0.1/files/1.0.0.bin"));
        QCOMPARE(updater->softwareDownloader()->link(), QString("http://127.0.0.1/files/2.0.6.bin"));
    }

    void failedChecksAnnounceNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("not found page") << 404 << QByteArray("text/html")
                                        << QByteArray("<html><body>Not found</body></html>");
        QTest::newRow("web page with 200") << 200 << QByteArray("text/html")
                                           << QByteArray("<html><body><p>Maintenance</p></body></html>");
        // The status alone fails this check, even though the body is a valid answer.
        QTest::newRow("server error") << 500 << QByteArray("text/xml") << xmlReply("9.9.9").body;
        QTest::newRow("malformed XML") << 200 << QByteArray("text/xml") << QByteArray("<UPDATE><VERSION>9.9.9");
    }
    void failedChecksAnnounceNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        // Reply is filled in order: status, content type, body, mode.
        server->setReply("/getsoftware", {status, contentType, body, UpdateServer::Mode::Answer});
        auto updater = makeUpdater();
        QSignalSpy found(updater.get(), &Updater::newSWAvailable);
        // Only a 200 text/xml reply reaches the XML parser, which logs this warning; it is
        // declared so it is expected rather than stray output.
        if (status == 200 && contentType == "text/xml")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Wrong XML content: "));

        updater->on_checkUpdatesSW();

        QVERIFY(found.wait(30000));
        // A failed check still emits newSWAvailable, with false.
        QCOMPARE(answers(found), QList<bool>{false});
        const Downloader* downloader = updater->softwareDownloader();
        QVERIFY(!downloader->error().isEmpty());
        // On failure info repeats the error text, link stays empty, and neither sw-version nor
        // has-new-sw is written.
        QCOMPARE(downloader->info(), downloader->error());
        QCOMPARE(downloader->link(), QString());
        QVERIFY(!setting("sw-version").isValid());
        QVERIFY(!setting("has-new-sw").isValid());
    }

    void stalledCheckTimesOut()
    {
        // In Silent mode the server takes the request and never answers.
        server->setReply("/getfirmware", xmlReply("1.6.0", UpdateServer::Mode::Silent));
        auto updater = makeUpdater();
        updater->setDeviceFirmwareVersion(serial, "1.05");
        QSignalSpy found(updater.get(), &Updater::newFWAvailable);

        updater->on_checkUpdatesFW(serial);
        // While the first runs a second is refused and nothing more is sent.
        QCOMPARE(updater->firmwareDownloader()->downloadInfo(QUrl("http://127.0.0.1:1/")), 1);
        // The stall counts from the moment the server holds the request, however long a
        // busy machine took to get it there (a new time restarts the running wait).
        QTRY_COMPARE_WITH_TIMEOUT(server->requests.size(), 1, 30000);
        updater->firmwareDownloader()->setTimeout(300);
        QVERIFY(found.wait(30000));
        QCOMPARE(answers(found), QList<bool>{false});
        // The stall surfaces as this error text and as a false announcement.
        QCOMPARE(updater->firmwareDownloader()->error(), QString("The update server stopped answering."));
        // No retry is sent after the timeout.
        QCOMPARE(server->requests.size(), 1);

        // Once the stalled check ends, a new one is accepted; 1.6.0 is newer than 1.05, and the
        // earlier error is cleared.
        server->setReply("/getfirmware", xmlReply("1.6.0"));
        updater->on_checkUpdatesFW(serial);
        QVERIFY(found.wait(30000));
        QCOMPARE(answers(found), (QList<bool>{false, true}));
        QVERIFY(updater->firmwareDownloader()->error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
