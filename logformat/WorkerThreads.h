#pragma once

// A few threads that stay for the length of one long read (the scan of a cut-off log's
// records), so that handing them a batch of work costs a wake-up, not a thread's start
// and end. Where the system refuses to start one (a process limit reached), the pool
// keeps those it has; with none, the caller runs the jobs itself.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerThreads
{
public:
    // `count` threads, or as many as the system lets start; none where `count` is below 1.
    explicit WorkerThreads(int count);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    int count() const { return int(m_threads.size()); }

    // Hands the jobs to the threads, which run each once, in no set order. The jobs of an
    // earlier call are all done first. With no thread, runs them here before it returns.
    void start(std::vector<std::function<void()>> jobs);
    // Returns once every job handed over has run.
    void wait();

private:
    void work();

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::function<void()>> m_jobs;
    size_t m_next = 0;      // the next job a thread takes
    size_t m_unfinished = 0; // jobs handed over and not yet run to their end
    bool m_stopping = false;
};
