#include "GeneratedRun.h"
#include "LogExtent.h"
#include "LogFormat.h"
#include "RefusedThreads.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <sched.h>

using namespace GeneratedRun;

// The threads that judge a cut-off log's pieces beside its scan. The test runs itself
// again as a child process, pinned to a few of the cores this one may use or where the
// system refuses to start threads; the child judges long cut-off logs as a reader does
// and says what it found and how many threads the judging started. Its answers are those
// of one thread, whatever threads it got; it starts no more threads than the cores it
// may use leave beside the scan's own, and a thread it cannot start is no crash.

namespace {

const char* const childVariable = "TALVO_JUDGE_IN_CHILD";

// An analyzer run long enough that its scan shares its first piece out in stretches (of
// 32768 records on eight threads, 131072 on two), damaged where those begin and end.
QVector<QByteArray> damagedLogs()
{
    const Log run(Kind{"long", LogFormat::Analyzer, 1, 10, 270000, ramp, 50});
    const QByteArray sound = run.sound();
    const QByteArray cutOff = run.head + run.records;
    QByteArray lostSectors = cutOff;
    for (qint64 record : {32768, 131071, 196609, 262144}) {
        const qint64 sector = run.offsetOf(record) / 512 * 512;
        std::memset(lostSectors.data() + sector, 0, 512);
    }
    QByteArray keyedAsBefore = cutOff;
    keyedAsBefore.replace(int(run.offsetOf(131072)), int(sizeof(double)), doubleBytes(run.keys.at(131071)));
    return {sound.left(sound.size() - blockSize - 3), lostSectors, keyedAsBefore};
}

QByteArray described(const LogExtent::Records& found)
{
    QByteArray text = QByteArray::number(found.count) + (found.cutOff ? " cut off" : " sound")
        + (found.readFailed ? " read failed" : "") + (found.holesKnown ? "" : " holes unknown");
    for (const LogExtent::Hole& hole : found.holes)
        text += " hole " + QByteArray::number(hole.first) + "+" + QByteArray::number(hole.count) + " "
            + QByteArray::number(hole.keyBefore, 'g', 17) + "/" + QByteArray::number(hole.keyAfter, 'g', 17)
            + (hole.unreadable ? " unreadable" : "") + " after " + QByteArray::number(hole.recordsBefore);
    return text;
}

qsizetype threadsOfThisProcess()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The child: judges every log as a reader does, one line each, then the threads that
// judging them started.
int judgeInChild()
{
    const qsizetype before = threadsOfThisProcess();
    for (const QByteArray& file : damagedLogs()) {
        const LogExtent::ByteReader read = [&file](qint64 offset, qint64 length, char* out) {
            if (offset < 0 || length < 0 || offset + length > file.size())
                return false;
            std::memcpy(out, file.constData() + offset, size_t(length));
            return true;
        };
        const SwapFileHeader header = decodeHeader(file.constData());
        std::printf("%s\n", described(LogExtent::findRecords(file.size(), header, read)).constData());
    }
    std::printf("%lld\n", static_cast<long long>(threadsOfThisProcess() - before));
    return 0;
}

cpu_set_t allowedCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    return allowed;
}

int allowedCoreCount()
{
    const cpu_set_t allowed = allowedCores();
    return CPU_COUNT(&allowed);
}

// The first `count` of the cores this process may use.
cpu_set_t firstAllowed(int count)
{
    const cpu_set_t allowed = allowedCores();
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int core = 0; core < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++core)
        if (CPU_ISSET(core, &allowed))
            CPU_SET(core, &chosen);
    return chosen;
}

} // namespace

class TestJudgingThreads : public QObject
{
    Q_OBJECT

    QByteArrayList m_onOneThread;

private slots:
    void initTestCase()
    {
        for (const QByteArray& file : damagedLogs())
            m_onOneThread << described(extentOf(file, decodeHeader(file.constData())));
    }

    void aCutOffLogIsJudgedAlikeWhateverThreadsItGets_data()
    {
        QTest::addColumn<int>("cores");       // the child is pinned to this many; 0: every allowed one
        QTest::addColumn<int>("refusedFrom"); // the system refuses threads from this start on; 0: never
        QTest::addColumn<int>("leastThreads");
        QTest::addColumn<int>("mostThreads");
        const int allowed = allowedCoreCount();
        const int beside = std::min(allowed, 8) - 1;
        QTest::newRow("one core") << 1 << 0 << 0 << 0;
        QTest::newRow("two cores") << 2 << 0 << 0 << 1;
        QTest::newRow("every allowed core") << 0 << 0 << std::min(beside, 1) << beside;
        QTest::newRow("threads refused from the first start") << 0 << 1 << 0 << 0;
        QTest::newRow("threads refused from the third start") << 0 << 3 << 0 << 2;
    }

    void aCutOffLogIsJudgedAlikeWhateverThreadsItGets()
    {
        QFETCH(int, cores);
        QFETCH(int, refusedFrom);
        QFETCH(int, leastThreads);
        QFETCH(int, mostThreads);
        const int allowed = allowedCoreCount();
        if (cores > allowed)
            QSKIP("this process may not use that many cores");
        // Refusing the third start tells only where the judging threads are three or more.
        if (refusedFrom > 1 && std::min(allowed, 8) - 1 < refusedFrom)
            QSKIP("too few cores here for the judging threads to reach that start");
        QProcess child;
        QProcessEnvironment environment =
            refusedFrom > 0 ? threadsRefusedFrom(refusedFrom) : QProcessEnvironment::systemEnvironment();
        environment.insert(childVariable, "1");
        child.setProcessEnvironment(environment);
        if (cores > 0) {
            const cpu_set_t pinned = firstAllowed(cores);
            child.setChildProcessModifier([pinned] { sched_setaffinity(0, sizeof pinned, &pinned); });
        }
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QByteArrayList lines = child.readAllStandardOutput().split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        QVERIFY(!lines.isEmpty());
        const int started = lines.takeLast().toInt();
        QCOMPARE(lines, m_onOneThread);
        QVERIFY2(started >= leastThreads && started <= mostThreads,
                 qPrintable(QStringLiteral("%1 threads started").arg(started)));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(childVariable))
        return judgeInChild();
    QCoreApplication app(argc, argv);
    TestJudgingThreads test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_judgingthreads.moc"
