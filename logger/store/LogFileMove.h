#pragma once

// Puts a log under the name the user chose. A file already there is replaced in one step,
// by a rename over it, and only by a complete log: where no rename reaches (the target
// lies on another file system, a USB stick), the log is first copied to a hidden partial
// file beside the target, which takes the target's place once the copy is whole and on
// the disk. A move or copy that fails leaves the target as it was, no partial file, and
// the source whole where it was. The partial file of target NAME is ".NAME.<random>.part",
// NAME cut short where the folder would not take so long a name, so that a copy goes to
// any name the folder takes. It is made new for each copy: it is never a file that was
// there before (the source named like a partial file, a link planted at the name, an
// interrupted save's partial file), and nothing that was there is removed or written
// through.
//
// A log that replaces a file keeps that file's permissions (and its group where the user
// may set it), so that a private log stays private: a partial file is created no more
// readable than the file it replaces. Where the file system refuses to set them, the log
// is saved all the same. The log's bytes are on the disk before the rename, and the
// rename's folder is synced before a moved source goes.

#include <QString>

#include <functional>

#include <sys/types.h>

namespace LogFileMove {

struct Result
{
    bool done = false;
    QString reason; // the system's reason for a failure
    int error = 0;  // the errno behind `reason`, 0 when done
    // Another program changed the source before it was put in place: nothing was.
    bool sourceChanged = false;
};

// Whether the source still holds the bytes that were to be put in place, asked once a
// copy of it is whole and before the copy takes the target's place (a source written
// meanwhile has given a copy of neither its old bytes nor its new ones), and right before
// a rename moves the file itself.
using SourceUnchanged = std::function<bool()>;

// Moves `from` to `to`; the source goes only once `to` holds all of it.
Result move(const QString& from, const QString& to, const SourceUnchanged& unchanged = {});

// Copies `from` to `to`; the source stays.
Result copy(const QString& from, const QString& to, const SourceUnchanged& unchanged = {});

// The system calls that tests stand in for, to fail them (a rename across file systems
// fails with EXDEV, a write to a full disk with ENOSPC, a change of mode on a file system
// without modes with EPERM), to act between two of them or to see their order. Tests put
// the defaults back when done.
struct SystemCalls
{
    int (*rename)(const char* from, const char* to);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd); // of a file, and of the folder a rename changed
    int (*unlink)(const char* name);
    int (*open)(const char* name, int flags, mode_t mode); // creates the partial file
    int (*fchmod)(int fd, mode_t mode);
};
SystemCalls& systemCalls();
SystemCalls defaultSystemCalls();

} // namespace LogFileMove
