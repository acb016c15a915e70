// The scan of a cut-off log, shared: the runs of samples of a piece of its records,
// judged on the machine's other cores and joined in file order.

#include "LogPlainRuns.h"

#include "AllowedCores.h"
#include "WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <functional>

namespace LogExtent {

namespace {

// How the pieces of a cut-off log are shared among threads (shareScan()): into this many
// stretches beside the scan's own (-1: as many as there are threads to judge them), of at
// least this many records each, fewer costing more to hand over than to judge.
std::atomic<int> sharedStretches{-1};
std::atomic<qint64> leastStretch{16384};

// The threads that judge the stretches of a cut-off log's pieces beside the scan: one
// fewer than the cores the process may use, at most seven, none on one core. They are
// started once, when a scan first shares its pieces, and serve every scan after it; a
// scan that finds them busy with another judges its pieces alone, as every scan does
// where the system lets none of them start.
int judgingThreadCount()
{
    static const int count = int(std::clamp(allowedCores(), 1u, 8u)) - 1;
    return count;
}

struct JudgingThreads
{
    std::mutex use;
    WorkerThreads threads{judgingThreadCount()};
};

JudgingThreads& judgingThreads()
{
    static JudgingThreads shared;
    return shared;
}

} // namespace

void shareScan(int stretches, qint64 leastRecords)
{
    sharedStretches = stretches;
    leastStretch = std::max<qint64>(1, leastRecords);
}

namespace detail {

void PlainRuns::judge(const Log& log, const char* bytes, qint64 records)
{
    forget();
    if (log.periods.size() != 1)
        return;
    const int set = sharedStretches.load();
    const qint64 stretches = 1 + (set >= 0 ? set : judgingThreadCount());
    if (stretches < 2 || records < stretches * leastStretch.load())
        return;
    m_stretch = (records + stretches - 1) / stretches;
    m_runs.assign(size_t((records - 1) / m_stretch), 0);
    std::vector<std::function<void()>> jobs;
    for (qint64 start = m_stretch; start < records; start += m_stretch) {
        const char* from = bytes + start * log.recordSize;
        const double previous = readDoubleLE(from - log.recordSize);
        const qint64 count = std::min(m_stretch, records - start);
        qint64* run = &m_runs[size_t(start / m_stretch - 1)];
        jobs.push_back([&log, from, count, previous, run] { *run = plainRun(log, from, count, previous); });
    }
    // A short piece, or one of a scan that finds the threads busy with another, is
    // judged stretch by stretch here: handing it over would cost more, or wait.
    if (records < handedOverFrom || !threadsAtHand()) {
        for (const std::function<void()>& job : jobs)
            job();
        return;
    }
    judgingThreads().threads.start(std::move(jobs));
    m_judging = true;
}

bool PlainRuns::threadsAtHand()
{
    if (!m_asked) {
        m_asked = true;
        m_use = std::unique_lock<std::mutex>(judgingThreads().use, std::try_to_lock);
    }
    return m_use.owns_lock();
}

void PlainRuns::settle()
{
    if (m_judging)
        judgingThreads().threads.wait();
    m_judging = false;
}

} // namespace detail

} // namespace LogExtent
