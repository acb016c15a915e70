#pragma once

// The scan of a cut-off log, shared: the runs of samples of a piece of its records,
// judged on the machine's other cores and joined in file order.

#include "SampleChecks.h"

#include <mutex>
#include <vector>

namespace LogExtent::detail {

// The runs of samples of a piece of a cut-off log, judged on several cores. The piece is
// cut into stretches, and each stretch after the first is judged by plainRun from its
// first record on as though the record before it were the last sample: which it is
// whenever the scan, going in file order, reaches the stretch among samples. The scan
// then takes the stretch's run as judged, and judges the records of the stretch it stands
// in itself, up to the next stretch; its answers are those of one pass.
class PlainRuns
{
public:
    PlainRuns() = default;
    // The threads still judging write into m_runs and read the piece: they end first.
    ~PlainRuns() { settle(); }
    PlainRuns(const PlainRuns&) = delete;
    PlainRuns& operator=(const PlainRuns&) = delete;

    // Starts judging the stretches of the `records` records at `bytes` on the other
    // threads. The bytes stay as they are until forget() or the end of this object.
    void judge(const Log& log, const char* bytes, qint64 records);

    // How many of the `records` records at `bytes` are samples from record `r` on, after
    // the sample keyed `previous` just before it, within the stretch `r` stands in.
    qint64 from(const Log& log, const char* bytes, qint64 r, qint64 records, double previous)
    {
        if (m_stretch == 0)
            return plainRun(log, bytes + r * log.recordSize, records - r, previous);
        const qint64 stretch = r / m_stretch;
        if (r % m_stretch == 0 && stretch > 0) {
            settle();
            return m_runs[size_t(stretch - 1)];
        }
        const qint64 end = std::min(records, (stretch + 1) * m_stretch);
        return plainRun(log, bytes + r * log.recordSize, end - r, previous);
    }

    // Waits for the threads still judging, and forgets what they found.
    void forget()
    {
        settle();
        m_stretch = 0;
    }

private:
    // Whether this scan has the judging threads to itself, taking them at its first call
    // where no other scan holds them.
    bool threadsAtHand();
    void settle();

    static constexpr qint64 handedOverFrom = 65536;
    bool m_asked = false;
    std::unique_lock<std::mutex> m_use;
    qint64 m_stretch = 0;
    std::vector<qint64> m_runs;
    bool m_judging = false;
};

} // namespace LogExtent::detail
