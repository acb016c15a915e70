#pragma once

// What the system tells of a file's contents without reading them: which file it is
// (device and inode), its size, and when its bytes and its entry last changed, to the
// nanosecond where the file system keeps them. Two equal stamps are the same file with
// the same contents as far as the system can tell: any write, cut or rewrite in place
// moves the change times on, even when the size stays.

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
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;

    bool sameAs(const FileStamp& other) const
    {
        return known && other.known && device == other.device && inode == other.inode && size == other.size
            && modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds
            && changedSeconds == other.changedSeconds && changedNanoseconds == other.changedNanoseconds;
    }
};

// What the file system keeps of the times of each stamp taken: all of them, unless a
// test stands in a coarser one (ext2 keeps whole seconds, FAT 2 s) that rounds them,
// to change a file within one of its ticks. Tests put the default (none) back when done.
using StampTimes = void (*)(FileStamp& stamp);
StampTimes& stampTimes();

// The stamp of the open file `fd`, or of the file at `name` (links followed); unknown
// when the system cannot say.
FileStamp fileStampOf(int fd);
FileStamp fileStampAt(const QString& name);
