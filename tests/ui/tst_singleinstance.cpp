/*
 * Checks that a guard keyed by a string lets only one holder run at a time, across separate
 * processes and within this one. init gives each test a fresh random key. A helper program, named
 * by GUARD_HOLDER, prints "running" or "refused". runOnce reads that line after the helper exits.
 * startHolding reads the first line from a copy that keeps the guard until the test closes its
 * input.
 */
#include "SingleInstanceGuard.h"

#include <QProcess>
#include <QTest>
#include <QUuid>

#include <csignal>

// The guard across real processes: each copy is a separate program that takes the
// guard, as a second start of the logger would.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private:
    QString key;
    const QString holder = QStringLiteral(GUARD_HOLDER);

    QString runOnce()
    {
        QProcess p;
        p.start(holder, {key});
        // A timeout yields "timeout", which matches neither outcome, so the comparing test fails
        // instead of hanging.
        if (!p.waitForFinished(30000))
            return QStringLiteral("timeout");
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    bool startHolding(QProcess& p, QString* outcome)
    {
        p.start(holder, {key, QStringLiteral("hold")});
        // Waiting for output before readLine makes sure the first line has arrived; false if the
        // helper never starts or prints nothing.
        if (!p.waitForStarted(30000) || !p.waitForReadyRead(30000))
            return false;
        *outcome = QString::fromUtf8(p.readLine()).trimmed();
        return true;
    }

private slots:
    // A new key per test stops a guard left by an earlier test, such as the killed holder's, from
    // deciding the next outcome.
    void init() { key = QStringLiteral("talvo.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces); }

    void derivedKeys()
    {
        QCOMPARE(SingleInstanceGuard::deriveKey("com.korvanite.talvo", "_memLockKey"),
                 QStringLiteral("46e3c0c65775519476326785235209464111ee03"));
        QCOMPARE(SingleInstanceGuard::deriveKey("com.korvanite.talvo", "_sharedmemKey"),
                 QStringLiteral("2257d312a1dea3641dc59f0a8c2f196916378b27"));
    }

    void secondCopyIsRefusedUntilTheFirstExits()
    {
        QProcess first;
        QString outcome;
        QVERIFY(startHolding(first, &outcome));
        QCOMPARE(outcome, QStringLiteral("running"));
        QCOMPARE(runOnce(), QStringLiteral("refused"));

        // Closing standard input lets the holding copy exit, freeing the key.
        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(runOnce(), QStringLiteral("running"));
    }

    void killedHolderDoesNotBlockTheNextStart()
    {
        QProcess first;
        QString outcome;
        QVERIFY(startHolding(first, &outcome));
        QCOMPARE(outcome, QStringLiteral("running"));
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(30000));

        QProcess next;
        QVERIFY(startHolding(next, &outcome));
        QCOMPARE(outcome, QStringLiteral("running"));
        QCOMPARE(runOnce(), QStringLiteral("refused"));
        next.closeWriteChannel();
        QVERIFY(next.waitForFinished(30000));
    }

    void simultaneousStartsLetExactlyOneRun()
    {
        constexpr int copies = 4;
        QProcess p[copies];
        // All copies start before any output is read, so they compete for the key at once.
        for (auto& process : p)
            process.start(holder, {key, QStringLiteral("hold")});
        int running = 0, refused = 0;
        for (auto& process : p) {
            QVERIFY(process.waitForReadyRead(30000));
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            running += line == QLatin1String("running");
            refused += line == QLatin1String("refused");
        }
        QCOMPARE(running, 1);
        QCOMPARE(refused, copies - 1);
        for (auto& process : p) {
            process.closeWriteChannel();
            QVERIFY(process.waitForFinished(30000));
        }
    }

    void inProcessGuardReleasesOnDestruction()
    {
        {
            SingleInstanceGuard guard(key);
            QVERIFY(guard.tryToRun());
            QCOMPARE(guard.outcome(), SingleInstanceGuard::Outcome::Running);
            // Leaving this block destroys the guard, which should free the key for the next run.
            QCOMPARE(runOnce(), QStringLiteral("refused"));
        }
        QCOMPARE(runOnce(), QStringLiteral("running"));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
