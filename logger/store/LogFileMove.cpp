#include "LogFileMove.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace LogFileMove {

SystemCalls defaultSystemCalls()
{
    return {&::rename, &::write};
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
    return {false, qt_error_string(error)};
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
    if (::fsync(out) != 0)
        return errno;
    return 0;
}

// Makes `partial` a complete copy of `from`; errno when it cannot.
int copyToPartial(const QByteArray& from, const QByteArray& partial)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(partial.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = copyBytes(in, out);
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

} // namespace

Result copy(const QString& from, const QString& to)
{
    const QByteArray partial = QFile::encodeName(partialNameOf(to));
    int error = copyToPartial(QFile::encodeName(from), partial);
    // The rename replaces a file at the target in one step: whoever looks finds the old
    // log or the new one, never neither.
    if (error == 0 && ::rename(partial.constData(), QFile::encodeName(to).constData()) != 0)
        error = errno;
    if (error == 0)
        return {true, QString()};
    ::unlink(partial.constData());
    return failure(error);
}

Result move(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    if (systemCalls().rename(source.constData(), QFile::encodeName(to).constData()) == 0)
        return {true, QString()};
    if (errno != EXDEV)
        return failure(errno);
    Result copied = copy(from, to);
    // The log is whole under its new name; a source that cannot go is only left over.
    if (copied.done && ::unlink(source.constData()) != 0)
        qDebug().noquote() << "LogFileMove::move left" << from << qt_error_string(errno);
    return copied;
}

} // namespace LogFileMove
