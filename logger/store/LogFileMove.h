#pragma once

// Puts a log under the name the user chose. A file already there is replaced in one step,
// by a rename over it, and only by a complete log: where no rename reaches (the target
// lies on another file system, a USB stick), the log is first copied to a hidden partial
// file beside the target, which takes the target's place once the copy is whole and on
// the disk. A move or copy that fails leaves the target as it was, no partial file, and
// the source whole where it was. The partial file of target NAME is ".NAME.part".

#include <QString>

#include <sys/types.h>

namespace LogFileMove {

struct Result
{
    bool done = false;
    QString reason; // the system's reason for a failure
};

// Moves `from` to `to`; the source goes only once `to` holds all of it.
Result move(const QString& from, const QString& to);

// Copies `from` to `to`; the source stays.
Result copy(const QString& from, const QString& to);

// The system calls that tests stand in for: the rename that moves a log to its target
// (it fails with EXDEV across file systems) and the writes of a copy (they fail as a
// full disk does). Tests put the defaults back when done.
struct SystemCalls
{
    int (*rename)(const char* from, const char* to);
    ssize_t (*write)(int fd, const void* data, size_t size);
};
SystemCalls& systemCalls();
SystemCalls defaultSystemCalls();

} // namespace LogFileMove
