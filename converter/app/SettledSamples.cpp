/*
 * Decodes runs of fixed-length records into a ring of holdBack slots of doubles and hands each
 * sample to the sink only once the scan has gone holdBack samples past it, or at finish. A run
 * that restarts at a held index overwrites those slots. m_oldest and m_next bound the samples
 * held.
 */
#include "SettledSamples.h"

#include "LogFormat.h"

#include <utility>

// One value for the key plus one per channel, capped so that a sample never spills past its slot.
SettledSamples::SettledSamples(const LogLayout& layout, Sink sink)
    : m_values(qMin(layout.channelCount + 1, maxRecordValues))
    , m_recordLength(layout.recordLength)
    , m_sink(std::move(sink))
    , m_held(size_t(holdBack * maxRecordValues))
{
}

void SettledSamples::contradict()
{
    m_contradicted = true;
    m_stopped = true;
}

void SettledSamples::handOverOldest()
{
    if (!m_sink(slot(m_oldest)))
        m_stopped = true;
    ++m_oldest;
}

void SettledSamples::take(const char* records, qint64 first, qint64 count)
{
    if (m_stopped)
        return;
    // A run that starts before the next sample takes back the samples held from there on.
    if (first != m_next) {
        if (first > m_next || first < m_oldest)
            return contradict();
        m_next = first;
    }
    for (qint64 r = 0; r < count && !m_stopped; ++r) {
        // The ring is full: with m_oldest 0 and m_next 256, sample 0 goes out before slot 0 takes
        // sample 256.
        if (m_next - m_oldest == holdBack) {
            handOverOldest();
            if (m_stopped)
                return;
        }
        double* values = slot(m_next);
        const char* record = records + r * m_recordLength;
        for (int v = 0; v < m_values; ++v)
            values[v] = readDoubleLE(record + v * int(sizeof(double)));
        ++m_next;
    }
}

void SettledSamples::finish(qint64 samples)
{
    if (m_stopped)
        return;
    if (samples > m_next || samples < m_oldest)
        return contradict();
    // A final count below m_next drops the held samples past it unsent.
    m_next = samples;
    while (m_oldest < m_next && !m_stopped)
        handOverOldest();
}
