#pragma once

#include "LogLayout.h"

#include <QtGlobal>

#include <functional>
#include <vector>

// The samples of a log in order, from the runs of records that the scan of its records
// (LogExtent::findRecords) hands over as it reads them. The scan may still take a run
// back: a first record of zeros it gives again under the same sample index once it finds
// it was zero fill, records past the samples' end once what follows does not bear them
// out. So the samples given last are held back until the scan has gone well past them,
// and the rest go once the scan is over and its count of samples is final. Each sample
// is decoded into at most maxRecordValues doubles.
class SettledSamples
{
public:
    // Given each settled sample in order; false stops the handing over.
    using Sink = std::function<bool(const double* values)>;
    explicit SettledSamples(const LogLayout& layout, Sink sink);

    // A run of `count` records from the scan, the first of them sample `first`.
    void take(const char* records, qint64 first, qint64 count);
    // The scan went through every record and found `samples`: hands over those held.
    void finish(qint64 samples);
    // Hands over no more.
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }
    // The scan took back a sample already handed over, or counts one it never gave: what
    // was handed over is not the log's samples.
    bool contradicted() const { return m_contradicted; }

private:
    double* slot(qint64 sample) { return m_held.data() + (sample % holdBack) * maxRecordValues; }
    void handOverOldest();
    void contradict();

    // Far more samples than the scan ever takes back: the records that a report block's
    // bytes or a lost sector hold.
    static constexpr qint64 holdBack = 256;

    int m_values;
    qint64 m_recordLength;
    Sink m_sink;
    std::vector<double> m_held;
    qint64 m_oldest = 0; // the oldest sample held: those before it are handed over
    qint64 m_next = 0;   // the sample the scan gives next
    bool m_stopped = false;
    bool m_contradicted = false;
};
