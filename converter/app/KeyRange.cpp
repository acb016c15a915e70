#include "KeyRange.h"

#include <algorithm>
#include <limits>

namespace {
constexpr double noEnd = std::numeric_limits<double>::infinity();
} // namespace

KeyRange::KeyRange(qint64 startSec, qint64 duration, double periodSeconds)
    // Keys are whole multiples of 100 µs; half of that absorbs their rounding.
    : m_slack(periodSeconds - 0.00005)
{
    m_from = double(startSec) - m_slack;
    m_duration = duration < 0 ? -1.0 : double(duration);
    // A duration too long to add to the start (an edited settings file) reaches the end.
    m_before = duration < 0 ? noEnd : double(startSec) + double(duration) - m_slack;
}

KeyRange::Place KeyRange::place(double key)
{
    if (!(key >= m_from))
        return Place::Before;
    if (!m_started) {
        m_started = true;
        // Counted from the first sample, as the evenly spaced layout counts them.
        if (m_duration >= 0)
            m_before = std::min(m_before, key + m_duration - m_slack);
    }
    return key < m_before ? Place::Inside : Place::After;
}

bool KeyRange::overlaps(double from, double to) const
{
    return to > m_from && from < m_before;
}
