#pragma once

#include "LogFileMove.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

// A target on another file system whose disk takes `room` more bytes: the rename of a
// log to it fails as it does across file systems, and a copy's writes stop with a full
// disk once the room is used up. The system's own calls come back with the object.
class FullDiskElsewhere
{
public:
    explicit FullDiskElsewhere(qint64 room)
    {
        s_room = room;
        LogFileMove::systemCalls() = {&renameAcross, &writeUntilFull};
    }
    ~FullDiskElsewhere() { LogFileMove::systemCalls() = LogFileMove::defaultSystemCalls(); }

private:
    static int renameAcross(const char*, const char*)
    {
        errno = EXDEV;
        return -1;
    }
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
    static inline qint64 s_room = 0;
};
