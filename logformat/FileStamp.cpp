/*
 * Turns a stat result into a FileStamp, for an open descriptor or for a path, and leaves the stamp
 * unknown when the call fails.
 */
#include "FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {
FileStamp stampFrom(const struct stat& info)
{
    FileStamp stamp;
    stamp.known = true;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    stamp.modifiedSeconds = qint64(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = qint64(info.st_mtim.tv_nsec);
    // A hook set by tests rounds the times the way a coarser file system would.
    if (stampTimes())
        stampTimes()(stamp);
    return stamp;
}
} // namespace

StampTimes& stampTimes()
{
    // Null by default, so stamps keep their full nanosecond times.
    static StampTimes times = nullptr;
    return times;
}

FileStamp fileStampOf(int fd)
{
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return FileStamp();
    return stampFrom(info);
}

FileStamp fileStampAt(const QString& name)
{
    struct stat info;
    if (::stat(QFile::encodeName(name).constData(), &info) != 0)
        return FileStamp();
    return stampFrom(info);
}
