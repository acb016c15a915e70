#pragma once

// The sample periods a log's keys can be dated with, narrowed as the scan takes records.
// A supply's run at a custom rate is dated at 1/rate s under the word 10000/rate rounded
// down, so one word stands for up to 4,999 rates: they are held as one bit each over the
// word's range of rates, not as a list. Judging a log then allocates nothing for them,
// and the copies that the checks of a log's end narrow cost one small block.

#include "LogFormat.h"

#include <QtAlgorithms>
#include <QtGlobal>

#include <array>
#include <cstddef>

namespace LogExtent::detail {

// The fastest rate a supply logs at, in hertz; its header word is 10000 / rate.
constexpr int mostSupplyRate = 10000;

class SamplePeriods
{
public:
    // None: a word of 0 gives no grid.
    SamplePeriods() = default;
    // The periods, in seconds, that the keys of a log with this header can be dated
    // with. The logger dates them by the header's word (units of 100 µs). A supply's run
    // at a custom rate that does not divide 10000 Hz is dated at 1/rate s under the word
    // 10000/rate rounded down: every whole rate whose word it is can be that rate.
    SamplePeriods(const SwapFileHeader& header, bool supply);

    bool empty() const { return m_count == 0; }
    // How many are left; one, once the records taken tell the log's own.
    int size() const { return m_count; }
    // The word's period while it is left, else the shortest left (the latest a stretch
    // of records before a key can start).
    double front() const { return m_front; }

    // Keeps the periods that `fits` holds for; false, keeping them all, when it holds
    // for none.
    template<typename Fits>
    bool narrow(Fits fits)
    {
        if (m_count == 0)
            return true;
        if (m_count == 1) // the log's own period: nothing left to narrow
            return fits(m_front);
        const bool wordKept = m_wordKept && fits(m_word);
        const double* periods = periodsOfRates().data() + m_firstRate;
        Rates kept{};
        int count = wordKept ? 1 : 0;
        for (size_t w = 0; w < usedWords(); ++w) {
            for (quint64 bits = m_rates[w]; bits != 0; bits &= bits - 1) {
                const quint64 bit = bits & (~bits + 1);
                if (fits(periods[w * 64 + qCountTrailingZeroBits(bits)])) {
                    kept[w] |= bit;
                    ++count;
                }
            }
        }
        if (count == 0)
            return false;
        m_wordKept = wordKept;
        m_rates = kept;
        m_count = count;
        m_front = frontOfThose();
        return true;
    }

    // Whether `fits` holds for any of the periods left.
    template<typename Fits>
    bool any(Fits fits) const
    {
        if (m_count <= 1)
            return m_count == 1 && fits(m_front);
        if (m_wordKept && fits(m_word))
            return true;
        const double* periods = periodsOfRates().data() + m_firstRate;
        for (size_t w = 0; w < usedWords(); ++w) {
            for (quint64 bits = m_rates[w]; bits != 0; bits &= bits - 1) {
                if (fits(periods[w * 64 + qCountTrailingZeroBits(bits)]))
                    return true;
            }
        }
        return false;
    }

private:
    // A word of 1 stands for the rates above 5000 Hz up to 10000 Hz, the most of any.
    static constexpr int mostRates = mostSupplyRate - mostSupplyRate / 2;
    using Rates = std::array<quint64, (mostRates + 63) / 64>;

    size_t usedWords() const { return size_t(m_rateCount + 63) / 64; }
    // 1/rate s for every rate a supply logs at, under the rate: worked out once, for a
    // word of 1 narrows 4,999 of them at a log's first records.
    static const std::array<double, mostSupplyRate + 1>& periodsOfRates();
    double frontOfThose() const;

    double m_word = 0;       // the period the header's word gives
    bool m_wordKept = false; // it is still one of them
    int m_firstRate = 0;     // the rate of the first bit
    int m_rateCount = 0;     // rates the bits stand for
    Rates m_rates{};         // bit i: the rate m_firstRate + i is still one of them
    int m_count = 0;         // periods left, the word's among them
    double m_front = 0;
};

} // namespace LogExtent::detail
