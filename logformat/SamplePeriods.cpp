// The sample periods a log's keys can be dated with, narrowed as the scan takes records.

#include "SamplePeriods.h"

#include "LogFormat.h"

#include <algorithm>

namespace LogExtent::detail {

SamplePeriods::SamplePeriods(const SwapFileHeader& header, bool supply)
{
    const int word = header.samplePeriod;
    if (word == 0)
        return;
    // The word counts units of 100 µs, so a word of 4 gives 0.0004 s.
    m_word = word * 0.1 / 1000.0;
    m_wordKept = true;
    m_count = 1;
    m_front = m_word;
    if (!supply)
        return;
    // The rates whose word, 10000/rate rounded down, equals this one run from just above
    // 10000/(word+1) to 10000/word: a word of 3 gives 2501 to 3333, so 833 rates.
    m_firstRate = mostSupplyRate / (word + 1) + 1;
    m_rateCount = std::max(0, mostSupplyRate / word - m_firstRate + 1);
    for (int i = 0; i < m_rateCount; i += 64)
        m_rates[size_t(i / 64)] = m_rateCount - i >= 64 ? ~quint64(0) : (quint64(1) << (m_rateCount - i)) - 1;
    m_count += m_rateCount;
    // A rate the word divides is dated by the word already.
    if (mostSupplyRate % word == 0 && m_rateCount > 0) {
        // The rate 10000/word has the same period as the word, so its bit is cleared to keep that
        // period from counting twice; a word of 4 clears bit 499, the rate 2500.
        const int i = mostSupplyRate / word - m_firstRate;
        m_rates[size_t(i / 64)] &= ~(quint64(1) << (i % 64));
        --m_count;
    }
}

const std::array<double, mostSupplyRate + 1>& SamplePeriods::periodsOfRates()
{
    static const std::array<double, mostSupplyRate + 1> periods = [] {
        std::array<double, mostSupplyRate + 1> all{};
        for (int rate = 1; rate <= mostSupplyRate; ++rate)
            all[size_t(rate)] = 1.0 / rate;
        return all;
    }();
    return periods;
}

double SamplePeriods::frontOfThose() const
{
    if (m_wordKept)
        return m_word;
    // The highest bit left stands for the highest rate, whose period is the shortest.
    for (size_t w = usedWords(); w-- > 0;) {
        if (m_rates[w] != 0)
            return periodsOfRates()[size_t(m_firstRate) + w * 64 + 63 - qCountLeadingZeroBits(m_rates[w])];
    }
    return 0;
}

} // namespace LogExtent::detail
