#pragma once

// Reading a range of an open file by positional reads, as both programs read logs: a
// disk that cannot deliver the bytes, a stick pulled out or a file another program cut
// shorter answers a read with an error or an early end, where a mapped page that is
// gone would end the program.

#include <QtGlobal>

#include <sys/types.h>

namespace PositionalRead {

// The positional read to use; tests stand in their own to fail it.
using Call = ssize_t (*)(int fd, void* buffer, size_t size, off_t offset);
Call systemRead();

// What readAt says: every byte read, or the file ended before the range did; any other
// answer is the errno of a read the system refused.
constexpr int whole = 0;
constexpr int ended = -1;

// Reads `length` bytes at `offset` of the open file `fd` into `out`, going on after an
// interrupted or short read.
int readAt(int fd, qint64 offset, qint64 length, char* out, Call call = systemRead());

} // namespace PositionalRead
