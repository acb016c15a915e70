#include "LogFileMove.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LogFileMove {

SystemCalls defaultSystemCalls()
{
    return {&::rename, &::write, &::fsync, &::unlink};
}

SystemCalls& systemCalls()
{
    static SystemCalls calls = defaultSystemCalls();
    return calls;
}

namespace {

constexpr size_t copyChunkBytes = 1 << 20;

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

// Gives the open file `fd` the permissions of the file it replaces. The group goes first
// (a change of group clears set-id bits) and only where the user may set it: a group the
// user is not in stays the user's own, which keeps the file no less private.
int takePermissions(int fd, const Permissions& permissions)
{
    if (::fchown(fd, uid_t(-1), permissions.group) != 0)
        qDebug().noquote() << "LogFileMove: the group stays" << qt_error_string(errno);
    return ::fchmod(fd, permissions.mode) == 0 ? 0 : errno;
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

// Copies the bytes of `in` to `out` and has them on the disk; errno when it fails.
int copyBytes(int in, int out)
{
    std::vector<char> buffer(copyChunkBytes);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        if (!writeAll(out, buffer.data(), size_t(got)))
            return errno;
    }
    // The partial file takes the target's place only with its bytes on the disk, so
    // that a crash right after the rename cannot leave a hollow log under the name.
    if (systemCalls().fsync(out) != 0)
        return errno;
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

// Makes `partial` a new file holding a complete copy of `from`, with the permissions of
// the file it is to replace; errno when it cannot. `created` tells whether a partial
// file of this copy is there to remove.
int copyToPartial(const QByteArray& from, const QByteArray& partial, const std::optional<Permissions>& target,
                  bool* created)
{
    *created = false;
    // A partial file left by an earlier copy, or anything planted at its name, goes; the
    // name is then made afresh and never followed: whatever lies there after all makes
    // the copy fail instead of being written through.
    if (systemCalls().unlink(partial.constData()) != 0 && errno != ENOENT)
        return errno;
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // A copy that replaces a file starts private and takes that file's permissions; a
    // new one takes the user's usual ones.
    const int out = ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           target ? 0600 : 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    *created = true;
    int error = target ? takePermissions(out, *target) : 0;
    if (error == 0)
        error = copyBytes(in, out);
    if (::close(out) != 0 && error == 0)
        error = errno;
    ::close(in);
    return error;
}

// The hidden file beside `target` that takes a copy until it is complete.
QString partialNameOf(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

// Puts `from` in place of `to` on one file system, with its bytes and the permissions of
// a file it replaces on the disk first; errno when it cannot, EXDEV across file systems.
// A failure leaves `from` as it was.
int renameOnto(const QByteArray& from, const QByteArray& to)
{
    const std::optional<Permissions> target = permissionsAt(to);
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat before;
    int error = ::fstat(fd, &before) == 0 ? 0 : errno;
    if (error == 0 && target)
        error = takePermissions(fd, *target);
    if (error == 0 && systemCalls().fsync(fd) != 0)
        error = errno;
    if (error == 0 && systemCalls().rename(from.constData(), to.constData()) != 0)
        error = errno;
    // A file that stays where it was keeps its own permissions.
    if (error != 0 && target) {
        if (::fchown(fd, uid_t(-1), before.st_gid) != 0 || ::fchmod(fd, before.st_mode & 07777) != 0)
            qDebug().noquote() << "LogFileMove: permissions not restored" << qt_error_string(errno);
    }
    ::close(fd);
    return error;
}

// Copies `from` in place of `to` through the partial file; errno when it cannot, and
// then no partial file stays. `synced` tells whether the new entry is on the disk.
int copyOnto(const QString& from, const QString& to, bool* synced)
{
    *synced = false;
    const QByteArray target = QFile::encodeName(to);
    const QByteArray partial = QFile::encodeName(partialNameOf(to));
    bool created = false;
    int error = copyToPartial(QFile::encodeName(from), partial, permissionsAt(target), &created);
    // The rename replaces a file at the target in one step: whoever looks finds the old
    // log or the new one, never neither.
    if (error == 0 && systemCalls().rename(partial.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        if (created)
            systemCalls().unlink(partial.constData());
        return error;
    }
    *synced = syncFolderOf(to);
    if (!*synced)
        qDebug().noquote() << "LogFileMove: the folder of" << to << "was not synced" << qt_error_string(errno);
    return 0;
}

} // namespace

Result copy(const QString& from, const QString& to)
{
    bool synced = false;
    const int error = copyOnto(from, to, &synced);
    return error == 0 ? Result{true, QString(), 0} : failure(error);
}

Result move(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    int error = renameOnto(source, QFile::encodeName(to));
    if (error == 0) {
        if (!syncFolderOf(to))
            qDebug().noquote() << "LogFileMove: the folder of" << to << "was not synced" << qt_error_string(errno);
        return {true, QString(), 0};
    }
    if (error != EXDEV)
        return failure(error);
    bool synced = false;
    error = copyOnto(from, to, &synced);
    if (error != 0)
        return failure(error);
    // The source goes only once the rename is sure to outlast a power cut; a folder that
    // cannot say so leaves the source as a spare.
    if (!synced)
        qDebug().noquote() << "LogFileMove::move kept" << from;
    else if (systemCalls().unlink(source.constData()) != 0)
        qDebug().noquote() << "LogFileMove::move left" << from << qt_error_string(errno);
    return {true, QString(), 0};
}

} // namespace LogFileMove
