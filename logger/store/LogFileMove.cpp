#include "LogFileMove.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LogFileMove {

namespace {
int openFile(const char* name, int flags, mode_t mode)
{
    return ::open(name, flags, mode);
}

ssize_t copyFileRange(int in, int out, size_t size)
{
    return ::copy_file_range(in, nullptr, out, nullptr, size, 0);
}
} // namespace

SystemCalls defaultSystemCalls()
{
    return {&::rename, &::write, &::fsync, &::unlink, &openFile, &::fchmod, &copyFileRange};
}

SystemCalls& systemCalls()
{
    static SystemCalls calls = defaultSystemCalls();
    return calls;
}

namespace {

// A piece of a copy: the kernel's copy takes this much per call, a plain copy reads a
// sixteenth of it at a time. Small enough that a Close is taken up at once, large enough
// that the calls cost nothing beside the bytes.
constexpr size_t copyPieceBytes = 8 << 20;
constexpr size_t readBytes = copyPieceBytes / 16;

// copyOnto's answer when the copy was stopped.
constexpr int copyStopped = ECANCELED;

Result failure(int error)
{
    return {false, qt_error_string(error), error};
}

// What a replaced file hands on to the log that takes its place.
struct Permissions
{
    mode_t mode;
    gid_t group;
};

// The permissions of the regular file at `name`, if one is there. A link or anything
// else at the name is replaced as it is, and hands nothing on.
std::optional<Permissions> permissionsAt(const QByteArray& name)
{
    struct stat info;
    if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return Permissions{mode_t(info.st_mode & 07777), info.st_gid};
}

// Gives the open file `fd` the permissions of the file it replaces, as far as the file
// system lets it: one that keeps no modes or groups refuses them, and the log is saved
// all the same. The group goes first (a change of group clears set-id bits) and only
// where the user may set it: a group the user is not in stays the user's own, which
// keeps the file no less private.
void takePermissions(int fd, const Permissions& permissions)
{
    if (::fchown(fd, uid_t(-1), permissions.group) != 0)
        qDebug().noquote() << "LogFileMove: the group stays" << qt_error_string(errno);
    if (systemCalls().fchmod(fd, permissions.mode) != 0)
        qDebug().noquote() << "LogFileMove: the mode stays" << qt_error_string(errno);
}

// Writes every byte, going on after a short write; false with errno set.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = systemCalls().write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes nothing and names no error: the disk is full.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// The file systems offer no kernel copy between these two files: a plain one does it.
bool kernelCopyRefused(int error)
{
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

// Copies the next piece of `in` to `out`; the bytes copied, 0 at the end of `in`, -1
// with errno set. Uses the kernel's copy until it is refused, then reads and writes.
class PieceCopier
{
public:
    PieceCopier(int in, int out)
        : m_in(in)
        , m_out(out)
        , m_kernel(systemCalls().copyRange != nullptr)
    {
    }

    ssize_t next(qint64 copied, qint64 expected)
    {
        while (m_kernel) {
            const ssize_t got = systemCalls().copyRange(m_in, m_out, copyPieceBytes);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && kernelCopyRefused(errno)) {
                m_kernel = false;
                break;
            }
            // Some file systems end a kernel copy early, saying nothing: the rest is read.
            if (got == 0 && copied < expected) {
                m_kernel = false;
                break;
            }
            return got;
        }
        return readAndWrite();
    }

private:
    ssize_t readAndWrite()
    {
        m_buffer.resize(readBytes);
        for (;;) {
            const ssize_t got = ::read(m_in, m_buffer.data(), m_buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return got;
            return writeAll(m_out, m_buffer.data(), size_t(got)) ? got : -1;
        }
    }

    int m_in;
    int m_out;
    bool m_kernel;
    std::vector<char> m_buffer;
};

// Starts writing the piece at [offset, offset + size) of `out` to the disk and waits for
// the piece before it, so that the bytes reach the disk as the copy goes: the progress
// shown is that of the disk, a Close is taken up while the disk still writes, and the
// closing sync has little left to do. Where the file system cannot, the closing sync
// does it all.
void writeBehind(int out, qint64 offset, qint64 size, qint64 before)
{
    ::sync_file_range(out, offset, size, SYNC_FILE_RANGE_WRITE);
    if (before > 0)
        ::sync_file_range(out, offset - before, before,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
}

// Copies the bytes of `in` to `out` and has them on the disk; errno when it fails,
// copyStopped when `step` stopped it.
int copyBytes(int in, int out, const std::function<bool(qint64, qint64)>& step)
{
    struct stat source;
    const qint64 expected = ::fstat(in, &source) == 0 ? qint64(source.st_size) : 0;
    PieceCopier copier(in, out);
    qint64 copied = 0;
    qint64 before = 0;
    for (;;) {
        if (step && !step(copied, expected))
            return copyStopped;
        const ssize_t got = copier.next(copied, expected);
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        writeBehind(out, copied, got, before);
        copied += got;
        before = got;
    }
    // The partial file takes the target's place only with its bytes on the disk, so
    // that a crash right after the rename cannot leave a hollow log under the name.
    if (systemCalls().fsync(out) != 0)
        return errno;
    // A Close pressed during the sync still counts: nothing is in place yet.
    if (step && !step(copied, expected))
        return copyStopped;
    return 0;
}

// Has the entries of the folder of `name` on the disk: a rename into it is kept after a
// power cut only then. False with errno set.
bool syncFolderOf(const QString& name)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(name).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int result = systemCalls().fsync(fd);
    // Some file systems keep no folder entries to sync and say so: nothing is pending.
    if (result != 0 && (errno == EINVAL || errno == ENOTSUP))
        result = 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return result == 0;
}

// The longest name, in bytes, that the folder `folder` takes.
qint64 nameLimitOf(const QByteArray& folder)
{
    errno = 0;
    const long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (limit > 0)
        return limit;
    // No limit at all, or none the system can tell: then the usual one.
    return errno == 0 ? std::numeric_limits<qint64>::max() : NAME_MAX;
}

// The name of a partial file of the target named `target` in a folder that takes names of
// up to `limit` bytes: ".NAME.<draw>.part". Where that would not fit, NAME is cut, whole
// letters at a time, so that a partial file goes wherever its target goes; the draw keeps
// each name its own.
QByteArray partialName(const QByteArray& target, const QByteArray& draw, qint64 limit)
{
    const QByteArray end = '.' + draw + ".part";
    qint64 keep = std::min<qint64>(target.size(), std::max<qint64>(0, limit - 1 - end.size()));
    // A byte 10xxxxxx continues a letter of several bytes: the cut goes before its first.
    while (keep > 0 && keep < target.size() && (uchar(target.at(int(keep))) & 0xC0) == 0x80)
        --keep;
    return '.' + target.left(int(keep)) + end;
}

// Creates the partial file of a copy to `target`, a new file under a name that no file
// had (O_EXCL), never followed (O_NOFOLLOW): whatever lies at a name, the source among
// them, is left alone and another name is drawn. Created no more readable than `mode`.
// The file's descriptor, or -1 with errno set.
int createPartial(const QString& target, mode_t mode, QByteArray* name)
{
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray targetName = QFile::encodeName(info.fileName());
    const qint64 limit = nameLimitOf(folder);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray draw = QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        *name = folder + '/' + partialName(targetName, draw, limit);
        const int fd = systemCalls().open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes `*partial` a new file beside `to` holding a complete copy of `from`, with the
// permissions of the file it is to replace; errno (or copyStopped) when it cannot, and
// then no partial file stays.
int copyToPartial(const QByteArray& from, const QString& to, const std::optional<Permissions>& target,
                  const CopyProgress& progress, QByteArray* partial)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // A copy that replaces a file is never more readable than that file, from its
    // creation on; a new one takes the user's usual permissions.
    const int out = createPartial(to, target ? mode_t(target->mode & 0777) : mode_t(0666), partial);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    if (target)
        takePermissions(out, *target);
    const std::function<int()> work = [in, out, &progress] { return copyBytes(in, out, progress.step); };
    int error = progress.carry ? progress.carry(work) : work();
    if (::close(out) != 0 && error == 0)
        error = errno;
    ::close(in);
    if (error != 0)
        systemCalls().unlink(partial->constData());
    return error;
}

// copyOnto's and renameOnto's answer when the source changed before it was put in place.
constexpr int sourceChangedError = -1;

// Puts `from` in place of `to` on one file system, with its bytes and the permissions of
// a file it replaces on the disk first; errno (or sourceChangedError) when it cannot,
// EXDEV across file systems. A failure leaves `from` as it was.
int renameOnto(const QByteArray& from, const QByteArray& to, const SourceUnchanged& unchanged)
{
    const std::optional<Permissions> target = permissionsAt(to);
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat before;
    int error = ::fstat(fd, &before) == 0 ? 0 : errno;
    if (error == 0 && target)
        takePermissions(fd, *target);
    if (error == 0 && systemCalls().fsync(fd) != 0)
        error = errno;
    // Asked once the bytes are on the disk, which may take a while, right before the
    // rename moves the file.
    if (error == 0 && unchanged && !unchanged())
        error = sourceChangedError;
    if (error == 0 && systemCalls().rename(from.constData(), to.constData()) != 0)
        error = errno;
    // A file that stays where it was keeps its own permissions.
    if (error != 0 && target) {
        if (::fchown(fd, uid_t(-1), before.st_gid) != 0 || systemCalls().fchmod(fd, before.st_mode & 07777) != 0)
            qDebug().noquote() << "LogFileMove: permissions not restored" << qt_error_string(errno);
    }
    ::close(fd);
    return error;
}

// Copies `from` in place of `to` through a partial file; errno (or sourceChangedError,
// copyStopped) when it cannot, and then no partial file stays.
int copyOnto(const QString& from, const QString& to, const SourceUnchanged& unchanged, const CopyProgress& progress)
{
    const QByteArray target = QFile::encodeName(to);
    QByteArray partial;
    int error = copyToPartial(QFile::encodeName(from), to, permissionsAt(target), progress, &partial);
    if (error != 0)
        return error;
    if (unchanged && !unchanged()) {
        systemCalls().unlink(partial.constData());
        return sourceChangedError;
    }
    // The rename replaces a file at the target in one step: whoever looks finds the old
    // log or the new one, never neither.
    if (systemCalls().rename(partial.constData(), target.constData()) != 0) {
        error = errno;
        systemCalls().unlink(partial.constData());
        return error;
    }
    if (!syncFolderOf(to))
        qDebug().noquote() << "LogFileMove: the folder of" << to << "was not synced" << qt_error_string(errno);
    return 0;
}

Result copyFailure(int error)
{
    if (error == sourceChangedError)
        return Result{false, QString(), 0, true};
    if (error == copyStopped)
        return Result{false, QString(), 0, false, true};
    return failure(error);
}

} // namespace

Result copy(const QString& from, const QString& to, const SourceUnchanged& unchanged, const CopyProgress& progress)
{
    const int error = copyOnto(from, to, unchanged, progress);
    return error == 0 ? Result{true, QString(), 0} : copyFailure(error);
}

Result move(const QString& from, const QString& to, const SourceUnchanged& unchanged, const CopyProgress& progress)
{
    const QByteArray source = QFile::encodeName(from);
    int error = renameOnto(source, QFile::encodeName(to), unchanged);
    if (error == 0) {
        if (!syncFolderOf(to))
            qDebug().noquote() << "LogFileMove: the folder of" << to << "was not synced" << qt_error_string(errno);
        return {true, QString(), 0};
    }
    if (error != EXDEV)
        return copyFailure(error);
    error = copyOnto(from, to, unchanged, progress);
    if (error != 0)
        return copyFailure(error);
    // The target holds the whole log, its bytes on the disk: the move is done and the
    // source goes, also when the folder could not be synced. Kept, it would be a spare
    // that nobody knows of (whoever saved now holds the target) and that lies in the
    // temporary folder, which does not outlast the power cut a folder sync guards
    // against on many systems anyway.
    if (systemCalls().unlink(source.constData()) != 0)
        qDebug().noquote() << "LogFileMove::move left" << from << qt_error_string(errno);
    return {true, QString(), 0};
}

} // namespace LogFileMove
