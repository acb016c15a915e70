/*
 * Runs batches of jobs on threads started once in the constructor. start hands a batch over under
 * m_mutex and wakes the threads. Each thread takes the next index, runs that job with the lock
 * released and counts it off, and the last one to finish wakes wait. The destructor sets
 * m_stopping and joins; threads first drain any jobs still left.
 */
#include "WorkerThreads.h"

#include <system_error>

WorkerThreads::WorkerThreads(int count)
{
    try {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // No more threads for this process: those started share the work.
    }
}

WorkerThreads::~WorkerThreads()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void WorkerThreads::start(std::vector<std::function<void()>> jobs)
{
    if (m_threads.empty()) {
        for (const std::function<void()>& job : jobs)
            job();
        return;
    }
    // The earlier batch must be finished first, because a thread may still be running a job by
    // reference into m_jobs, which the assignment below replaces.
    wait();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs = std::move(jobs);
        m_next = 0;
        m_unfinished = m_jobs.size();
    }
    m_wake.notify_all();
}

void WorkerThreads::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_unfinished == 0; });
}

void WorkerThreads::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_next < m_jobs.size(); });
        if (m_next >= m_jobs.size())
            return; // stopping, with nothing left to run
        std::function<void()>& job = m_jobs[m_next++];
        lock.unlock();
        job();
        lock.lock();
        if (--m_unfinished == 0)
            m_done.notify_all();
    }
}
