#pragma once

#include "FullDiskElsewhere.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

// A target on another file system whose copy the test holds: the rename of a log from
// another folder fails as across file systems, the copy goes in pieces of `piece` bytes
// (the kernel's copy and a plain one alike), and the piece numbered `holdAt` (from 1) waits until release(), so that the test sees
// the window while the save is under way without any clock. A piece copied on the
// window's thread is never held, since nothing could release it: copiedOnWindowThread()
// says so. The system's own calls come back with the object, which releases the copy
// first.
class HeldCopy
{
public:
    HeldCopy(qint64 piece, int holdAt)
    {
        s_piece = size_t(piece);
        s_holdAt = holdAt;
        s_pieces = 0;
        s_held = false;
        s_released = false;
        s_onWindowThread = false;
        LogFileMove::SystemCalls calls = LogFileMove::defaultSystemCalls();
        calls.rename = &renameWithinFolderOnly;
        calls.write = &writePiece;
        calls.copyRange = &copyPiece;
        LogFileMove::systemCalls() = calls;
    }
    ~HeldCopy()
    {
        release();
        LogFileMove::systemCalls() = LogFileMove::defaultSystemCalls();
    }
    HeldCopy(const HeldCopy&) = delete;
    HeldCopy& operator=(const HeldCopy&) = delete;

    static bool held() { return s_held; }
    static int pieces() { return s_pieces; }
    static bool copiedOnWindowThread() { return s_onWindowThread; }
    static void release()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_released = true;
        s_wake.notify_all();
    }

private:
    static void beginPiece()
    {
        const int number = ++s_pieces;
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            s_onWindowThread = true;
            return;
        }
        if (number != s_holdAt)
            return;
        std::unique_lock<std::mutex> lock(s_mutex);
        s_held = true;
        s_wake.wait(lock, [] { return s_released; });
        s_held = false;
    }
    static ssize_t writePiece(int fd, const void* data, size_t size)
    {
        beginPiece();
        return ::write(fd, data, std::min(size, s_piece));
    }

    static ssize_t copyPiece(int in, int out, size_t size)
    {
        beginPiece();
        return LogFileMove::defaultSystemCalls().copyRange(in, out, std::min(size, s_piece));
    }

    static inline size_t s_piece = 0;
    static inline int s_holdAt = 0;
    static inline std::atomic<int> s_pieces{0};
    static inline std::atomic<bool> s_held{false};
    static inline std::atomic<bool> s_onWindowThread{false};
    static inline bool s_released = false;
    static inline std::mutex s_mutex;
    static inline std::condition_variable s_wake;
};
