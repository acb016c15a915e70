#include "RecordFigures.h"

#include <algorithm>
#include <cmath>

RecordFigures::RecordFigures(const QList<int>& channels, bool keyAndCountOnly)
    : m_keyAndCountOnly(keyAndCountOnly)
{
    m_values = int(std::min<qsizetype>(channels.size(), qsizetype(m_channelOf.size())));
    for (int i = 0; i < m_values; ++i) {
        m_channelOf[size_t(i)] = LogFormat::statisticsSlotOf(channels.at(i));
    }
    m_sum.fill(0);
    m_countAtLast.fill(0);
    m_minimum.fill(std::numeric_limits<double>::infinity());
    m_maximum.fill(-std::numeric_limits<double>::infinity());
}

void RecordFigures::add(const char* records, qint64 count, qint64 recordSize)
{
    if (m_keyAndCountOnly) {
        if (count > 0) {
            m_latestKey = readDoubleLE(records + (count - 1) * recordSize);
            m_count += count;
        }
        return;
    }
    // An analyzer's records hold one to three values: with their number known to the
    // compiler, the figures stay in registers from one record to the next.
    switch (m_values) {
    case 1:
        return addValues<1>(records, count, recordSize);
    case 2:
        return addValues<2>(records, count, recordSize);
    case 3:
        return addValues<3>(records, count, recordSize);
    default:
        return addValues<0>(records, count, recordSize);
    }
}

template<int Values>
void RecordFigures::addValues(const char* records, qint64 count, qint64 recordSize)
{
    // The figures live in locals for the batch, one set per value position: the records
    // are read through a char pointer, which may alias the members, and would make every
    // update a store.
    constexpr int size = Values > 0 ? Values : positions;
    const int values = Values > 0 ? Values : m_values;
    double latestKey = m_latestKey;
    qint64 samples = m_count;
    std::array<double, size> sum;
    std::array<double, size> minimum;
    std::array<double, size> maximum;
    std::array<qint64, size> countAtLast;
    for (int i = 0; i < values; ++i) {
        sum[size_t(i)] = m_sum[size_t(i)];
        minimum[size_t(i)] = m_minimum[size_t(i)];
        maximum[size_t(i)] = m_maximum[size_t(i)];
        countAtLast[size_t(i)] = m_countAtLast[size_t(i)];
    }
    for (qint64 r = 0; r < count; ++r, records += recordSize) {
        const double key = readDoubleLE(records);
#pragma GCC unroll 4
        for (int i = 0; i < values; ++i) {
            const double value = readDoubleLE(records + 8 * (i + 1));
            // As accumulateSample: a missing value changes nothing, and the first
            // position counts the sample.
            if (std::isnan(value))
                continue;
            latestKey = key;
            if (i == 0)
                ++samples;
            sum[size_t(i)] += value;
            countAtLast[size_t(i)] = samples;
            minimum[size_t(i)] = value < minimum[size_t(i)] ? value : minimum[size_t(i)];
            maximum[size_t(i)] = value > maximum[size_t(i)] ? value : maximum[size_t(i)];
        }
    }
    m_latestKey = latestKey;
    m_count = samples;
    for (int i = 0; i < values; ++i) {
        m_sum[size_t(i)] = sum[size_t(i)];
        m_minimum[size_t(i)] = minimum[size_t(i)];
        m_maximum[size_t(i)] = maximum[size_t(i)];
        m_countAtLast[size_t(i)] = countAtLast[size_t(i)];
    }
}

ChannelStatistics RecordFigures::result() const
{
    ChannelStatistics s = freshStatistics();
    s.latestKey = m_latestKey;
    s.count = m_count;
    for (int i = 0; i < m_values; ++i) {
        const int channel = m_channelOf[size_t(i)];
        if (channel < 0 || !(m_minimum[size_t(i)] <= m_maximum[size_t(i)]))
            continue;
        ChannelStatistics::Channel& f = s.channel[channel];
        f.sum = m_sum[size_t(i)];
        f.minimum = m_minimum[size_t(i)];
        f.maximum = m_maximum[size_t(i)];
        if (m_countAtLast[size_t(i)] > 0)
            f.average = m_sum[size_t(i)] / double(m_countAtLast[size_t(i)]);
    }
    return s;
}
