#pragma once

// The step graph of the threshold overview: 0 where a channel stays below its level, the
// threshold where it is at or above it, with a nearly vertical step at every crossing.
// Points are collected in the order they arise and settled once: sorted by key, a later
// point replacing an earlier one with the same key.

#include "LogFormat.h"

#include <QVector>

#include <qcustomplot.h>

class ThresholdOverview
{
public:
    // `level` is what values are compared with; `height` is drawn for high stretches.
    ThresholdOverview(double level, double height);

    void add(double key, double value);

    // Every window of the file starts low.
    void startWindow() { m_high = false; }
    void addRecord(double key, double value)
    {
        if (key != key) // a record without a time cannot be placed
            return;
        const bool above = value >= m_level; // a NaN counts as below
        if (above == m_high)
            return;
        if (above) {
            add(key - 0.0001, 0.0);
            add(key, m_height);
        } else {
            add(key - 0.00001, m_height);
            add(key, 0.0);
        }
        m_high = above;
    }
    // Closes a stretch left high at the last record of a window.
    void endWindow(double lastKey);

    // The settled points, sorted by key, one per key.
    QVector<QCPGraphData> points() const;

private:
    QVector<QCPGraphData> m_points;
    double m_level;
    double m_height;
    bool m_high = false;
};

// Feeds one channel of a log's records into the steps in file order, each window of
// `perWindow` records from the first on starting low: the steps the file gives when it
// is read window by window, whether its records come from the maps or from a scan's
// reads.
class OverviewFeed
{
public:
    OverviewFeed(ThresholdOverview& steps, qint64 recordBytes, int valueOffset, qint64 perWindow)
        : m_steps(steps)
        , m_recordBytes(recordBytes)
        , m_valueOffset(valueOffset)
        , m_perWindow(perWindow)
    {
    }
    // Record `index` of the file, whose bytes start at `record`.
    void add(const char* record, qint64 index)
    {
        if (index >= m_nextWindow) {
            if (m_fed > 0)
                m_steps.endWindow(m_lastKey);
            m_steps.startWindow();
            m_nextWindow = (index / m_perWindow + 1) * m_perWindow;
        }
        m_lastKey = readDoubleLE(record);
        m_steps.addRecord(m_lastKey, readDoubleLE(record + m_valueOffset));
        ++m_fed;
    }
    // `count` records from record `first` on.
    void add(const char* records, qint64 first, qint64 count)
    {
        for (qint64 r = 0; r < count; ++r)
            add(records + r * m_recordBytes, first + r);
    }
    // Closes the last window after the last record.
    void finish()
    {
        if (m_fed > 0)
            m_steps.endWindow(m_lastKey);
    }
    qint64 fed() const { return m_fed; }

private:
    ThresholdOverview& m_steps;
    qint64 m_recordBytes;
    int m_valueOffset;
    qint64 m_perWindow;
    qint64 m_fed = 0;
    qint64 m_nextWindow = 0; // the first record of the next window
    double m_lastKey = 0;
};
