#pragma once

#include <QtGlobal>

// Which samples of a log a conversion of the seconds from `startSec` on for `duration`
// (negative: to the end) takes, told by their keys as they come, rising. It starts at the
// first sample whose key lies less than one sample period before `startSec`: in a log
// without gaps the one the evenly spaced layout puts there, after lost packets the first
// one past the gap. It holds as many samples as `duration` seconds hold from that one's
// key, and none at or past second startSec + duration (a range that starts in a gap).
class KeyRange
{
public:
    KeyRange(qint64 startSec, qint64 duration, double periodSeconds);

    enum class Place { Before, Inside, After };
    // Where the sample keyed `key` lies; the keys given rise from one call to the next.
    Place place(double key);

    // Whether a stretch between samples keyed `from` and `to` lies among the samples
    // taken so far, or reaches into the range from before it.
    bool overlaps(double from, double to) const;

private:
    double m_from;     // keys below it come before the range
    double m_before;   // keys from it on come after the range, once its first key is known
    double m_duration; // negative: to the end
    double m_slack;    // one period less half a key's step: the keys' own rounding
    bool m_started = false;
};
