// The main window's update checks end to end: the start-up and arrival checks reach the
// loopback update server and their answers become status-bar notices.

#include "MainWindowHarness.h"
#include "UpdateServer.h"
#include "Updater.h"

#include <QSignalSpy>
#include <QStatusBar>

namespace {

// The two status-bar texts the tests look for; comparing the current message with firmwareNotice
// decides whether a firmware notice was shown.
const QString firmwareNotice = QStringLiteral("A new firmware version is available. Go to Settings to update.");
const QString softwareNotice = QStringLiteral("A new software version is available. Go to Settings to update.");

// Builds a bare answer holding only a VERSION element: version "2.6.0" gives
// "<UPDATE><VERSION>2.6.0</VERSION></UPDATE>".
UpdateServer::Reply versionReply(const QByteArray& version)
{
    UpdateServer::Reply reply;
    reply.body = "<UPDATE><VERSION>" + version + "</VERSION></UPDATE>";
    return reply;
}

} // namespace

class TestUpdateNotices : public QObject
{
    Q_OBJECT

private slots:
    // 2.0.5 is the installed version that the start-up software answer is compared with.
    void initTestCase() { QCoreApplication::setApplicationVersion("2.0.5"); }

    void firmwareCheckOnArrival_data()
    {
        QTest::addColumn<bool>("autoCheck");
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<bool>("noticed");

        // The simulated analyzer reports firmware 2.05.
        QTest::newRow("newer firmware") << true << QByteArray("2.6.0") << true;
        // Server 2.5.0 and the instrument's 2.05 give the same firmware number (2005000), so
        // nothing is announced.
        QTest::newRow("the instrument's own") << true << QByteArray("2.5.0") << false;
        QTest::newRow("automatic check off") << false << QByteArray("2.6.0") << false;
    }
    void firmwareCheckOnArrival()
    {
        QFETCH(bool, autoCheck);
        QFETCH(QByteArray, server);
        QFETCH(bool, noticed);
        UpdateServer updateServer;
        updateServer.setReply("/getfirmware", versionReply(server));
        // Set before the harness builds the window, so the window's updater asks the loopback
        // server.
        qputenv("TALVO_UPDATE_SERVER", updateServer.base().toString().toUtf8());
        {
            // Scoped so this Settings object is gone before the harness is built; the software
            // check is off, so only the firmware check can reach the server.
            Settings settings;
            settings.clear();
            settings.setValue("Update/auto-check-soft", false);
            settings.setValue("Update/auto-check-firm", autoCheck);
        }
        Harness h;
        h.connectAnalyzer();
        Updater* updater = h.window->findChild<Updater*>();
        QVERIFY(updater);
        QSignalSpy answered(updater, &Updater::newFWAvailable);

        if (autoCheck) {
            // 30 s is only an upper bound: the wait ends at the first answer.
            QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty(), 30000);
            QCOMPARE(answered.last().at(0).toBool(), noticed);
            // The request must carry the simulated analyzer's serial.
            QVERIFY(updateServer.requests.first().contains("sn=500100123"));
        } else {
            // With the automatic check off, 300 ms pass and no request may have arrived.
            QTest::qWait(300);
            QVERIFY(updateServer.requests.isEmpty());
        }
        // The notice and the has-new-fw setting both appear exactly when a newer firmware was
        // found.
        QCOMPARE(h.window->statusBar()->currentMessage() == firmwareNotice, noticed);
        QCOMPARE(Settings().value("Update/has-new-fw", false).toBool(), noticed);
    }

    void softwareCheckAtStart()
    {
        UpdateServer updateServer;
        updateServer.setReply("/getsoftware", versionReply("2.1.0"));
        qputenv("TALVO_UPDATE_SERVER", updateServer.base().toString().toUtf8());
        // With the settings cleared and no analyzer connected, the only request is the software
        // one; 2.1.0 is newer than 2.0.5, so the notice appears.
        Settings().clear();
        Harness h;
        h.build();
        QTRY_COMPARE_WITH_TIMEOUT(h.window->statusBar()->currentMessage(), softwareNotice, 30000);
        QCOMPARE(updateServer.requests, QList<QByteArray>{"/getsoftware?model=talvo&os=win"});
    }
};

QTEST_MAIN(TestUpdateNotices)
#include "tst_updatenotices.moc"
