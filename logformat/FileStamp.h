#pragma once

// What the system tells of a file's contents without reading them: which file it is
// (device and inode), its size, and when its bytes last changed, to the nanosecond where
// the file system keeps it. Two equal stamps are the same file with the same contents as
// far as the system can tell: any write, cut or rewrite in place moves the modification
// time on, even when the size stays. A change of the entry alone (its mode, its links,
// its times set to what they were) moves only the change time, which is no part of the
// stamp: the bytes are the same.

#include <QString>
#include <QtGlobal>

struct FileStamp
{
    bool known = false; // the system answered; an unknown stamp equals none
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    bool sameAs(const FileStamp& other) const
    {
        return known && other.known && device == other.device && inode == other.inode && size == other.size
            && modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
    }
};

// What the file system keeps of the time of each stamp taken: all of it, unless a test
// stands in a coarser one (ext2 keeps whole seconds, FAT 2 s) that rounds it, to change
// a file within one of its ticks. Tests put the default (none) back when done.
using StampTimes = void (*)(FileStamp& stamp);
StampTimes& stampTimes();

// The stamp of the open file `fd`, or of the file at `name` (links followed); unknown
// when the system cannot say.
FileStamp fileStampOf(int fd);
FileStamp fileStampAt(const QString& name);
