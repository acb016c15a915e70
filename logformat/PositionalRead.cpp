/*
 * Fills a range by repeated positional reads, retrying interruptions and moving past short reads
 * until the range is full or the file ends.
 */
#include "PositionalRead.h"

#include <cerrno>

#include <unistd.h>

namespace PositionalRead {

Call systemRead()
{
    return &::pread;
}

int readAt(int fd, qint64 offset, qint64 length, char* out, Call call)
{
    while (length > 0) {
        const ssize_t got = call(fd, out, size_t(length), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno != 0 ? errno : EIO;
        if (got == 0)
            return ended;
        out += got;
        offset += got;
        length -= got;
    }
    return whole;
}

} // namespace PositionalRead
