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
//
// A copy is the kernel's own where the file systems offer one (copy_file_range, which
// also shares the blocks where one file system can), else a plain read and write. It
// goes in pieces, so that it can show how far it has come and stop between two of them.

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
    // The copy was stopped (CopyProgress::step): nothing was put in place.
    bool cancelled = false;
};

// Whether the source still holds the bytes that were to be put in place, asked once a
// copy of it is whole and before the copy takes the target's place (a source written
// meanwhile has given a copy of neither its old bytes nor its new ones), and right before
// a rename moves the file itself.
using SourceUnchanged = std::function<bool()>;

// How a copy's bytes are carried, the only part of a move or copy that takes long. The
// copy of the bytes, with their sync to the disk, is handed to `carry`, which may run it
// on another thread and let events in meanwhile; it returns what that work returned, once
// the work is over. The work is the only one to touch the two open files while it runs;
// everything else (the partial file's creation, the question whether the source is
// unchanged, the rename, the source going) stays on the thread that called. Before each
// piece, and once all are copied, the work tells `step` how many bytes it has copied of
// how many the source held when it began, on the thread that runs it; `step` answering
// false stops the copy there. Without `carry` the copy runs on the calling thread, and
// without `step` to its end.
struct CopyProgress
{
    std::function<bool(qint64 copied, qint64 total)> step;
    std::function<int(const std::function<int()>& copyBytes)> carry;
};

// Moves `from` to `to`; the source goes only once `to` holds all of it.
Result move(const QString& from, const QString& to, const SourceUnchanged& unchanged = {},
            const CopyProgress& progress = {});

// Copies `from` to `to`; the source stays.
Result copy(const QString& from, const QString& to, const SourceUnchanged& unchanged = {},
            const CopyProgress& progress = {});

// The system calls that tests stand in for, to fail them (a rename across file systems
// fails with EXDEV, a write to a full disk with ENOSPC, a change of mode on a file system
// without modes with EPERM, a kernel copy the file systems do not offer), to act between
// two of them or to see their order. Tests put the defaults back when done.
struct SystemCalls
{
    int (*rename)(const char* from, const char* to);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd); // of a file, and of the folder a rename changed
    int (*unlink)(const char* name);
    int (*open)(const char* name, int flags, mode_t mode); // creates the partial file
    int (*fchmod)(int fd, mode_t mode);
    // The kernel's copy (copy_file_range) from the current offset of `in` to that of
    // `out`, both moved on; none: the file systems offer no such copy.
    ssize_t (*copyRange)(int in, int out, size_t size) = nullptr;
};
SystemCalls& systemCalls();
SystemCalls defaultSystemCalls();

} // namespace LogFileMove
