// Putting a log under the user's name: what lies at a partial file's name, a source
// named like one, the permissions of a replaced file, and the order in which the bytes,
// the rename and the folder reach the disk before a moved source goes.

#include "LogFileMove.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>

#include <climits>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

struct stat statOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Stands in for the system calls and writes down each, naming its file by role: the
// source, a partial file (".run.talvo.<anything>.part"), the target and the target's
// folder. A rename between two folders fails as across file systems when `across` is
// set; a folder's fsync fails when `folderFails` is set; every change of mode fails
// when `modeRefused` is set, as on a file system without modes. With `plant` set, the
// file of that path is put at the name of a partial file just before it is created,
// as another program could: `plantLink` makes it a link to that file instead. The
// kernel's copy writes the partial file as a plain write does; it takes at most `piece`
// bytes a call, and its call numbered `refuseAt` (from 1) fails with `refusal` (or, with
// none, copies nothing as at the source's end). Calls made off the thread that built the
// log are in `offCaller` too.
struct CallLog
{
    static inline QStringList calls;
    static inline QMap<QString, QString> roles; // absolute path → role
    static inline bool across = false;
    static inline bool folderFails = false;
    static inline bool modeRefused = false;
    static inline QString plant;
    static inline bool plantLink = false;
    static inline QStringList planted;
    static inline QList<QByteArray> opened; // the names the partial files were created under
    static inline size_t piece = SIZE_MAX;
    static inline int refuseAt = 0;
    static inline int refusal = 0;
    static inline int kernelCopies = 0;
    static inline std::thread::id caller;
    static inline QStringList offCaller;

    static QString folderOf(const char* name) { return QFileInfo(QFile::decodeName(name)).absolutePath(); }
    static QString role(const char* name)
    {
        const QFileInfo info(QFile::decodeName(name));
        if (info.fileName().startsWith(QLatin1String(".run.talvo.")) && info.fileName().endsWith(QLatin1String(".part")))
            return QStringLiteral("partial");
        return roles.value(info.absoluteFilePath(), QStringLiteral("?"));
    }
    static QString roleOf(int fd)
    {
        char path[4096];
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t size = ::readlink(link.constData(), path, sizeof path - 1);
        return size > 0 ? role(QByteArray(path, int(size)).constData()) : QStringLiteral("?");
    }
    static void note(const QString& call)
    {
        // A copy writes in chunks: one line stands for a run of writes.
        if (calls.isEmpty() || calls.last() != call)
            calls << call;
        if (std::this_thread::get_id() != caller && (offCaller.isEmpty() || offCaller.last() != call))
            offCaller << call;
    }

    static int rename(const char* from, const char* to)
    {
        const bool fails = across && folderOf(from) != folderOf(to);
        note(QStringLiteral("rename %1 %2%3").arg(role(from), role(to), fails ? QStringLiteral(" EXDEV") : QString()));
        if (fails) {
            errno = EXDEV;
            return -1;
        }
        return ::rename(from, to);
    }
    static ssize_t write(int fd, const void* data, size_t size)
    {
        note(QStringLiteral("write ") + roleOf(fd));
        return ::write(fd, data, size);
    }
    static int fsync(int fd)
    {
        const QString what = roleOf(fd);
        note(QStringLiteral("fsync ") + what);
        if (folderFails && what == QLatin1String("folder")) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    }
    static int unlink(const char* name)
    {
        note(QStringLiteral("unlink ") + role(name));
        return ::unlink(name);
    }
    static int open(const char* name, int flags, mode_t mode)
    {
        note(QStringLiteral("open ") + role(name));
        opened << QByteArray(name);
        if (!plant.isEmpty() && planted.isEmpty()) {
            planted << QFile::decodeName(name);
            const QByteArray from = QFile::encodeName(plant);
            if (plantLink ? ::symlink(from.constData(), name) != 0 : ::link(from.constData(), name) != 0)
                planted.clear();
        }
        return ::open(name, flags, mode);
    }
    static ssize_t copyRange(int in, int out, size_t size)
    {
        note(QStringLiteral("write ") + roleOf(out));
        if (++kernelCopies == refuseAt) {
            errno = refusal;
            return refusal == 0 ? 0 : -1;
        }
        return LogFileMove::defaultSystemCalls().copyRange(in, out, std::min(size, piece));
    }
    static int fchmod(int fd, mode_t mode)
    {
        note(QStringLiteral("fchmod ") + roleOf(fd));
        if (modeRefused) {
            errno = EPERM;
            return -1;
        }
        return ::fchmod(fd, mode);
    }

    CallLog(bool acrossFileSystems, bool folderSyncFails, bool refuseModes = false)
    {
        calls.clear();
        planted.clear();
        opened.clear();
        across = acrossFileSystems;
        folderFails = folderSyncFails;
        modeRefused = refuseModes;
        kernelCopies = 0;
        caller = std::this_thread::get_id();
        offCaller.clear();
        LogFileMove::systemCalls() = {&CallLog::rename, &CallLog::write,  &CallLog::fsync,  &CallLog::unlink,
                                      &CallLog::open,   &CallLog::fchmod, &CallLog::copyRange};
    }
    ~CallLog()
    {
        LogFileMove::systemCalls() = LogFileMove::defaultSystemCalls();
        plant.clear();
        plantLink = false;
        piece = SIZE_MAX;
        refuseAt = 0;
        refusal = 0;
    }
};

// The names in `folder`, hidden ones too, in code-point order.
QStringList namesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace

class TestLogFileMove : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_source;
    QString m_target;
    QString m_partial;
    const QByteArray m_log = QByteArray(3 << 20, 'L') + QByteArray("end of the log");

    // The source put at the target: "copy", else a move.
    LogFileMove::Result put(const QString& how) const
    {
        return how == QLatin1String("copy") ? LogFileMove::copy(m_source, m_target)
                                            : LogFileMove::move(m_source, m_target);
    }

private slots:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.filePath("tmp")));
        QVERIFY(QDir().mkpath(m_dir.filePath("logs")));
        m_source = m_dir.filePath("tmp/capture.tmp");
        m_target = m_dir.filePath("logs/run.talvo");
        m_partial = m_dir.filePath("logs/.run.talvo.part");
        writeBytes(m_source, m_log);
    }

    // A partial file is always a new file: whatever another program puts at its name
    // just before it is created (a link to another of the user's files, a file of its
    // own) is left alone and never written through, and the copy goes to another name.
    // The linked file keeps its bytes, the target becomes a regular file holding the
    // log, and no partial file of the copy stays. The copy of a capture and a move
    // across file systems both go this way.
    void partialFileIsAlwaysNew_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("link");
        QTest::newRow("copy, link") << false << true;
        QTest::newRow("move across, link") << true << true;
        QTest::newRow("copy, file") << false << false;
        QTest::newRow("move across, file") << true << false;
    }
    void partialFileIsAlwaysNew()
    {
        QFETCH(bool, move);
        QFETCH(bool, link);
        const QString other = m_dir.filePath("private.txt");
        const QByteArray otherBytes("the user's other file");
        writeBytes(other, otherBytes);
        // A file left by an interrupted save under the name earlier saves used.
        const QByteArray stale(5000, 'x');
        writeBytes(m_partial, stale);

        LogFileMove::Result result;
        QStringList planted;
        {
            CallLog calls(true, false);
            CallLog::plant = other;
            CallLog::plantLink = link;
            result = put(move ? "move" : "copy");
            planted = CallLog::planted;
        }
        QVERIFY2(result.done, qPrintable(result.reason));
        QCOMPARE(planted.size(), 1);
        QCOMPARE(readAll(other), otherBytes);
        QCOMPARE(readAll(planted.constFirst()), otherBytes);
        QCOMPARE(QFileInfo(planted.constFirst()).isSymLink(), link);
        QVERIFY(S_ISREG(statOf(m_target).st_mode));
        QCOMPARE(readAll(m_target), m_log);
        QCOMPARE(readAll(m_partial), stale);
        QStringList left{QFileInfo(planted.constFirst()).fileName(), ".run.talvo.part", "run.talvo"};
        left.sort();
        QCOMPARE(namesIn(m_dir.filePath("logs")), left);
        QCOMPARE(QFile::exists(m_source), !move);
    }

    // A log named like a partial file of its target (left by an interrupted save, then
    // opened) is saved as that target, by copy and by move: the save never takes its own
    // source for a partial file to clear away.
    void sourceNamedLikeThePartialFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("copy") << "copy";
        QTest::newRow("move") << "move";
        QTest::newRow("move across") << "across";
    }
    void sourceNamedLikeThePartialFile()
    {
        QFETCH(QString, how);
        m_source = m_partial;
        writeBytes(m_source, m_log);
        writeBytes(m_target, "an older log");
        LogFileMove::Result result;
        {
            CallLog calls(how == QLatin1String("across"), false);
            result = how == QLatin1String("copy") ? LogFileMove::copy(m_source, m_target)
                                                  : LogFileMove::move(m_source, m_target);
        }
        QVERIFY2(result.done, qPrintable(result.reason));
        QCOMPARE(readAll(m_target), m_log);
        const bool copied = how == QLatin1String("copy");
        QCOMPARE(QFile::exists(m_source), copied);
        if (copied)
            QCOMPARE(readAll(m_source), m_log);
        const QStringList left = copied ? QStringList{".run.talvo.part", "run.talvo"} : QStringList{"run.talvo"};
        QCOMPARE(namesIn(m_dir.filePath("logs")), left);
    }

    // A log that replaces a file keeps its mode, by a copy, by a move on one file system
    // and by a move across: a private log stays private with the usual umask. A copy to a
    // new name takes the user's usual mode.
    void replacedFileKeepsItsMode_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("mode"); // of the file there before; -1: none
        QTest::addColumn<bool>("refused"); // the file system refuses every change of mode
        QTest::addColumn<int>("expected"); // -1: any
        QTest::newRow("copy over 0600") << "copy" << 0600 << false << 0600;
        QTest::newRow("move over 0600") << "move" << 0600 << false << 0600;
        QTest::newRow("move across over 0600") << "across" << 0600 << false << 0600;
        QTest::newRow("copy over 0640") << "copy" << 0640 << false << 0640;
        QTest::newRow("move over 0664") << "move" << 0664 << false << 0664;
        QTest::newRow("copy to a new name") << "copy" << -1 << false << 0644;
        QTest::newRow("move across to a new name") << "across" << -1 << false << 0644;
        // Where no mode can be set, the log is saved all the same, and a copy is created
        // no more readable than the file it replaces.
        QTest::newRow("copy over 0600, modes refused") << "copy" << 0600 << true << 0600;
        QTest::newRow("move across over 0640, modes refused") << "across" << 0640 << true << 0640;
        QTest::newRow("move over 0600, modes refused") << "move" << 0600 << true << -1;
    }
    void replacedFileKeepsItsMode()
    {
        QFETCH(QString, how);
        QFETCH(int, mode);
        QFETCH(bool, refused);
        QFETCH(int, expected);
        const mode_t umaskWas = ::umask(022);
        const QByteArray target = QFile::encodeName(m_target);
        gid_t group = ::getegid();
        if (mode >= 0) {
            writeBytes(m_target, "an older log");
            QCOMPARE(::chmod(target.constData(), mode_t(mode)), 0);
            // Only the superuser may give a file a group it is not in.
            if (::geteuid() == 0) {
                group = 4242;
                QCOMPARE(::chown(target.constData(), uid_t(-1), group), 0);
            }
        }
        ::chmod(QFile::encodeName(m_source).constData(), 0644);
        LogFileMove::Result result;
        {
            CallLog calls(how == QLatin1String("across"), false, refused);
            result = put(how);
        }
        ::umask(umaskWas);
        QVERIFY2(result.done, qPrintable(result.reason));
        QCOMPARE(readAll(m_target), m_log);
        const struct stat info = statOf(m_target);
        if (expected >= 0)
            QCOMPARE(int(info.st_mode & 07777), expected);
        QCOMPARE(info.st_gid, group);
    }

    // A copy goes to any name its folder takes, up to the longest (255 bytes here), in
    // letters of one byte or of several: its partial file's name is cut to fit, whole
    // letters at a time, and still begins with a dot. Nothing but the log stays there.
    void longNames_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        const QString talvo = QStringLiteral(".talvo");
        QTest::newRow("copy, 235 bytes") << "copy" << QString(229, QLatin1Char('a')) + talvo;
        QTest::newRow("copy, 236 bytes") << "copy" << QString(230, QLatin1Char('a')) + talvo;
        QTest::newRow("copy, 255 bytes") << "copy" << QString(249, QLatin1Char('a')) + talvo;
        QTest::newRow("move across, 255 bytes") << "across" << QString(249, QLatin1Char('a')) + talvo;
        // 124 letters of two bytes and one of one: 255 bytes.
        QTest::newRow("copy, 255 bytes in Cyrillic")
            << "copy" << QStringLiteral("a") + QString(124, QChar(0x0436)) + talvo;
        QTest::newRow("move across, 254 bytes in Cyrillic")
            << "across" << QString(124, QChar(0x0436)) + talvo;
    }
    void longNames()
    {
        QFETCH(QString, how);
        QFETCH(QString, name);
        QVERIFY(QFile::encodeName(name).size() <= NAME_MAX);
        m_target = m_dir.filePath(QStringLiteral("logs/") + name);
        LogFileMove::Result result;
        QList<QByteArray> opened;
        {
            CallLog calls(how == QLatin1String("across"), false);
            result = put(how);
            opened = CallLog::opened;
        }
        QVERIFY2(result.done, qPrintable(result.reason));
        QCOMPARE(readAll(m_target), m_log);
        QCOMPARE(namesIn(m_dir.filePath("logs")), QStringList{name});
        QCOMPARE(QFile::exists(m_source), how == QLatin1String("copy"));
        QCOMPARE(opened.size(), 1);
        const QByteArray partial = opened.constFirst().mid(opened.constFirst().lastIndexOf('/') + 1);
        QVERIFY(partial.size() <= NAME_MAX);
        QVERIFY(partial.startsWith('.'));
        QVERIFY(partial.endsWith(".part"));
        QCOMPARE(QString::fromUtf8(partial).toUtf8(), partial);
    }

    // The system calls in their order. A move on one file system has the source's bytes
    // on the disk before it renames it over the target, and the folder after. Across file
    // systems the copy's bytes are on the disk before the partial file takes the target's
    // name, and the folder is synced before the source goes; a folder that cannot be
    // synced does not keep the source as a spare nobody knows of.
    void orderOfCalls_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("folderFails");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("move") << "move" << false
                              << QStringList{"fchmod source", "fsync source", "rename source target", "fsync folder"};
        const QStringList across{"fchmod source", "fsync source", "rename source target EXDEV",
                                 "fchmod source", "open partial", "fchmod partial", "write partial",
                                 "fsync partial", "rename partial target", "fsync folder", "unlink source"};
        QTest::newRow("move across") << "across" << false << across;
        QTest::newRow("move across, folder not synced") << "across" << true << across;
        QTest::newRow("copy") << "copy" << false
                              << QStringList{"open partial", "fchmod partial", "write partial", "fsync partial",
                                             "rename partial target", "fsync folder"};
    }
    void orderOfCalls()
    {
        QFETCH(QString, how);
        QFETCH(bool, folderFails);
        QFETCH(QStringList, calls);
        writeBytes(m_target, "an older log");
        CallLog::roles = {{QFileInfo(m_source).absoluteFilePath(), "source"},
                          {QFileInfo(m_target).absoluteFilePath(), "target"},
                          {QFileInfo(m_target).absolutePath(), "folder"}};
        LogFileMove::Result result;
        {
            CallLog log(how == QLatin1String("across"), folderFails);
            result = put(how);
        }
        QVERIFY2(result.done, qPrintable(result.reason));
        QCOMPARE(CallLog::calls, calls);
        QCOMPARE(readAll(m_target), m_log);
        QCOMPARE(QFile::exists(m_source), how == QLatin1String("copy"));
        QCOMPARE(namesIn(m_dir.filePath("logs")), QStringList{"run.talvo"});
    }

    // The caller is asked whether the source is still what it was once its copy is
    // whole and on the disk, before the copy takes the target's place, and once its bytes
    // are on the disk, right before a rename moves it. Changed meanwhile (another program
    // wrote it), nothing is put in place: the target keeps what it held, no partial file
    // stays and the source stays, by a copy, a move across file systems and a rename
    // alike.
    void sourceChangedWhileCopied_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("calls");
        const QStringList copied{"open partial", "fchmod partial", "write partial", "fsync partial", "asked"};
        QTest::newRow("copy, changed") << "copy" << true << copied + QStringList{"unlink partial"};
        QTest::newRow("copy, unchanged")
            << "copy" << false << copied + QStringList{"rename partial target", "fsync folder"};
        const QStringList renameAsked{"fchmod source", "fsync source", "asked"};
        const QStringList across = renameAsked + QStringList{"rename source target EXDEV", "fchmod source"};
        QTest::newRow("move across, changed") << "across" << true << renameAsked + QStringList{"fchmod source"};
        QTest::newRow("move across, changed while copied")
            << "across changed while copied" << true << across + copied + QStringList{"unlink partial"};
        QTest::newRow("move across, unchanged")
            << "across" << false
            << across + copied + QStringList{"rename partial target", "fsync folder", "unlink source"};
        QTest::newRow("move, changed") << "move" << true << renameAsked + QStringList{"fchmod source"};
        QTest::newRow("move, unchanged") << "move" << false
                                         << renameAsked + QStringList{"rename source target", "fsync folder"};
    }
    void sourceChangedWhileCopied()
    {
        QFETCH(QString, how);
        QFETCH(bool, changed);
        QFETCH(QStringList, calls);
        const QByteArray older = "an older log";
        writeBytes(m_target, older);
        CallLog::roles = {{QFileInfo(m_source).absoluteFilePath(), "source"},
                          {QFileInfo(m_target).absoluteFilePath(), "target"},
                          {QFileInfo(m_target).absolutePath(), "folder"}};
        LogFileMove::Result result;
        {
            CallLog log(how.startsWith(QLatin1String("across")), false);
            // Changed while copied: the rename before the copy finds it as it was.
            int asked = 0;
            const bool changedAtCopy = how.endsWith(QLatin1String("copied"));
            const LogFileMove::SourceUnchanged unchanged = [changed, changedAtCopy, &asked] {
                CallLog::note(QStringLiteral("asked"));
                return !changed || (changedAtCopy && ++asked == 1);
            };
            result = how == QLatin1String("copy") ? LogFileMove::copy(m_source, m_target, unchanged)
                                                  : LogFileMove::move(m_source, m_target, unchanged);
        }
        QCOMPARE(CallLog::calls, calls);
        QCOMPARE(result.done, !changed);
        QCOMPARE(result.sourceChanged, changed);
        QCOMPARE(readAll(m_target), changed ? older : m_log);
        QCOMPARE(QFile::exists(m_source), changed || how == QLatin1String("copy"));
        QCOMPARE(namesIn(m_dir.filePath("logs")), QStringList{"run.talvo"});
    }

    // A copy is the kernel's own while the file systems offer it, and a plain one from
    // where they refuse it (at once, or after a piece) or where the kernel's copy ends
    // early: the target holds the whole log all the same, and nothing else stays. Any
    // other failure fails the copy, leaving the target as it was.
    void kernelCopyRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("refuseAt");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<bool>("done");
        QTest::newRow("copy, EXDEV at once") << "copy" << 1 << EXDEV << true;
        QTest::newRow("copy, ENOSYS at once") << "copy" << 1 << ENOSYS << true;
        QTest::newRow("copy, EOPNOTSUPP at once") << "copy" << 1 << EOPNOTSUPP << true;
        QTest::newRow("copy, EINVAL at once") << "copy" << 1 << EINVAL << true;
        QTest::newRow("move across, EXDEV at once") << "across" << 1 << EXDEV << true;
        QTest::newRow("copy, EINVAL after a piece") << "copy" << 2 << EINVAL << true;
        QTest::newRow("move across, ended early after a piece") << "across" << 2 << 0 << true;
        QTest::newRow("copy, EIO after a piece") << "copy" << 2 << EIO << false;
        QTest::newRow("move across, ENOSPC at once") << "across" << 1 << ENOSPC << false;
    }
    void kernelCopyRefused()
    {
        QFETCH(QString, how);
        QFETCH(int, refuseAt);
        QFETCH(int, refusal);
        QFETCH(bool, done);
        const QByteArray older = "an older log";
        writeBytes(m_target, older);
        LogFileMove::Result result;
        int kernelCopies = 0;
        {
            CallLog calls(how == QLatin1String("across"), false);
            CallLog::piece = 1 << 20;
            CallLog::refuseAt = refuseAt;
            CallLog::refusal = refusal;
            result = put(how);
            kernelCopies = CallLog::kernelCopies;
        }
        QCOMPARE(result.done, done);
        QCOMPARE(kernelCopies, refuseAt);
        QCOMPARE(namesIn(m_dir.filePath("logs")), QStringList{"run.talvo"});
        QCOMPARE(readAll(m_target), done ? m_log : older);
        QCOMPARE(readAll(m_source), how == QLatin1String("copy") || !done ? m_log : QByteArray("<unreadable>"));
        if (!done)
            QCOMPARE(result.reason, qt_error_string(refusal));
    }

    // A copy carried on another thread: that thread alone writes the partial file and has
    // it on the disk, the rest (its creation, the question whether the source is
    // unchanged, the rename, the source going) is done where the copy was asked for. It
    // tells how far it has come before each piece and once whole, never going back.
    void copyRunsWhereCarried_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("copy") << "copy";
        QTest::newRow("move across") << "across";
    }
    void copyRunsWhereCarried()
    {
        QFETCH(QString, how);
        writeBytes(m_target, "an older log");
        CallLog::roles = {{QFileInfo(m_source).absoluteFilePath(), "source"},
                          {QFileInfo(m_target).absoluteFilePath(), "target"},
                          {QFileInfo(m_target).absolutePath(), "folder"}};
        QList<QPair<qint64, qint64>> steps;
        int carried = 0;
        LogFileMove::CopyProgress progress;
        progress.step = [&steps](qint64 copied, qint64 total) {
            steps.append({copied, total});
            return true;
        };
        progress.carry = [&carried](const std::function<int()>& copyBytes) {
            ++carried;
            int result = -1;
            std::thread worker([&] { result = copyBytes(); });
            worker.join();
            return result;
        };
        const LogFileMove::SourceUnchanged unchanged = [] {
            CallLog::note(QStringLiteral("asked"));
            return true;
        };
        LogFileMove::Result result;
        QStringList calls;
        QStringList offCaller;
        {
            CallLog log(how == QLatin1String("across"), false);
            CallLog::piece = 1 << 20;
            result = how == QLatin1String("copy") ? LogFileMove::copy(m_source, m_target, unchanged, progress)
                                                  : LogFileMove::move(m_source, m_target, unchanged, progress);
            calls = CallLog::calls;
            offCaller = CallLog::offCaller;
        }
        QVERIFY2(result.done, qPrintable(result.reason));
        QCOMPARE(carried, 1);
        QCOMPARE(offCaller, (QStringList{"write partial", "fsync partial"}));
        QVERIFY(calls.contains("asked"));
        QCOMPARE(readAll(m_target), m_log);
        const qint64 total = m_log.size();
        QVERIFY(steps.size() >= 4);
        QCOMPARE(steps.first(), qMakePair(qint64(0), total));
        QCOMPARE(steps.last(), qMakePair(total, total));
        for (int i = 1; i < steps.size(); ++i) {
            QVERIFY(steps[i].first >= steps[i - 1].first);
            QCOMPARE(steps[i].second, total);
        }
    }

    // A copy stopped before its first piece, between two, or once whole and on the disk
    // puts nothing in place: the target keeps what it held, no partial file stays, and
    // the source stays whole where it was, by a copy and by a move across file systems.
    void stoppedCopyChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("stopAt"); // the step that answers false, from 1
        for (const char* how : {"copy", "across"}) {
            QTest::addRow("%s, before the first piece", how) << how << 1;
            QTest::addRow("%s, after two pieces", how) << how << 3;
            QTest::addRow("%s, once whole", how) << how << 6;
        }
    }
    void stoppedCopyChangesNothing()
    {
        QFETCH(QString, how);
        QFETCH(int, stopAt);
        const QByteArray older = "an older log";
        writeBytes(m_target, older);
        int stepped = 0;
        LogFileMove::CopyProgress progress;
        progress.step = [&stepped, stopAt](qint64, qint64) { return ++stepped != stopAt; };
        int asked = 0;
        const LogFileMove::SourceUnchanged unchanged = [&asked] {
            ++asked;
            return true;
        };
        LogFileMove::Result result;
        {
            // Four pieces and the end: six steps.
            CallLog log(how == QLatin1String("across"), false);
            CallLog::piece = 1 << 20;
            result = how == QLatin1String("copy") ? LogFileMove::copy(m_source, m_target, unchanged, progress)
                                                  : LogFileMove::move(m_source, m_target, unchanged, progress);
        }
        QCOMPARE(stepped, stopAt);
        QVERIFY(!result.done);
        QVERIFY(result.cancelled);
        QVERIFY(!result.sourceChanged);
        // A move asks once, before the rename that the file systems refuse; a stopped
        // copy is never weighed as one to put in place.
        QCOMPARE(asked, how == QLatin1String("across") ? 1 : 0);
        QCOMPARE(readAll(m_target), older);
        QCOMPARE(readAll(m_source), m_log);
        QCOMPARE(namesIn(m_dir.filePath("logs")), QStringList{"run.talvo"});
    }
};

QTEST_GUILESS_MAIN(TestLogFileMove)
#include "tst_logfilemove.moc"
