#pragma once

// The figures a run writes as its report block, taken from its records in batches: what
// adding each value with accumulateSample gives, bit for bit, without its per-value
// division for the average (taken once, from the sum and the count at the channel's
// last value) and its per-record look-ups. Opening a cut-off log passes every record
// through here.

#include "LogFormat.h"

#include <QList>

#include <array>
#include <limits>

class RecordFigures
{
public:
    // `channels`: the statistics channel of each value position of a record; for a
    // supply's run (`keyAndCountOnly`) only the time and the sample count are kept.
    RecordFigures(const QList<int>& channels, bool keyAndCountOnly);

    void add(const char* records, qint64 count, qint64 recordSize);
    ChannelStatistics result() const;

private:
    // add() over records of `Values` values (0: m_values of them).
    template<int Values>
    void addValues(const char* records, qint64 count, qint64 recordSize);

    static constexpr int channels = LogFormat::statisticsChannels;
    // Value positions a record has at most.
    static constexpr int positions = 32;
    // The statistics channel of each value position, -1 for none kept.
    std::array<int, positions> m_channelOf{};
    int m_values = 0;
    bool m_keyAndCountOnly;
    double m_latestKey = 0;
    qint64 m_count = 0;
    // Per value position: ±infinity as extremes until it takes its first value, and the
    // sample count when it last took one (its average's divisor).
    std::array<double, positions> m_sum;
    std::array<double, positions> m_minimum;
    std::array<double, positions> m_maximum;
    std::array<qint64, positions> m_countAtLast;
};
