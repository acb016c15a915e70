#pragma once

#include "LogFileMove.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <unistd.h>

// A rename that fails as across file systems (EXDEV) unless it stays in one folder.
inline int renameWithinFolderOnly(const char* from, const char* to)
{
    if (QFileInfo(QFile::decodeName(from)).absolutePath() == QFileInfo(QFile::decodeName(to)).absolutePath())
        return ::rename(from, to);
    errno = EXDEV;
    return -1;
}

// A target on another file system whose disk takes `room` more bytes: the rename of a
// log to it from another folder fails as it does across file systems (a rename within
// the target's folder goes through), and a copy's writes (the kernel's copy and plain
// ones) stop with a full disk once the room is used up. The system's own calls come back
// with the object.
class FullDiskElsewhere
{
public:
    explicit FullDiskElsewhere(qint64 room)
    {
        s_room = room;
        LogFileMove::SystemCalls calls = LogFileMove::defaultSystemCalls();
        calls.rename = &renameWithinFolderOnly;
        calls.write = &writeUntilFull;
        calls.copyRange = &copyUntilFull;
        LogFileMove::systemCalls() = calls;
    }
    ~FullDiskElsewhere() { LogFileMove::systemCalls() = LogFileMove::defaultSystemCalls(); }

private:
    static ssize_t writeUntilFull(int fd, const void* data, size_t size)
    {
        if (s_room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t written = ::write(fd, data, std::min<size_t>(size, size_t(s_room)));
        if (written > 0)
            s_room -= written;
        return written;
    }
    static ssize_t copyUntilFull(int in, int out, size_t size)
    {
        if (s_room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t copied =
            LogFileMove::defaultSystemCalls().copyRange(in, out, std::min<size_t>(size, size_t(s_room)));
        if (copied > 0)
            s_room -= copied;
        return copied;
    }
    static inline qint64 s_room = 0;
};
