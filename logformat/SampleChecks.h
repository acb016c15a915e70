#pragma once

// The checks that tell a sample from other bytes: a key on the sample grid that rises
// from the record before it, values that an instrument gives, and none of the "no value"
// markers; and the log they judge. The checks the scan runs on every record are inline
// here, so that its loop pays no call for them.

#include "LogExtent.h"
#include "LogFormat.h"
#include "SamplePeriods.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace LogExtent::detail {

// A cut-off log is read forward in pieces of about this size.
constexpr qint64 scanBytes = 4 * 1024 * 1024;

// Keys are sample numbers times the period, so two records lie at least one period
// apart, and a key other than 0 lies a period or more from 0; half a period leaves room
// for the rounding of the period itself.
constexpr double leastStepPeriods = 0.5;

// The instruments number their samples with a 24-bit counter, and a counter that runs
// back moves the keys on by at most its range and one report: no step between two
// records comes near twice that range.
constexpr double mostStepPeriods = double(1 << 25);

// A run's first sample number is where the instrument's counter stood at its start,
// less than 2^24, and a log cut from a longer run starts later; past 2^40 samples
// (three years at the fastest rate) the grid no longer tells a key from other bytes.
constexpr double mostFirstPeriods = 1099511627776.0; // 2^40

// A key is a whole sample number times the period. Dividing it back gives that number
// up to the rounding of the two products, which grows with the number; a record read
// from other bytes lands between two sample times far more often than on one.
inline bool onSampleGrid(double periods)
{
    constexpr double slack = 1e-4;
    constexpr double slackPerPeriod = 1e-12;
    // From 2^52 on every double is a whole number. Below it, adding and taking away
    // 1.5 × 2^52 rounds to the nearest whole number in two additions: this runs once per
    // record of a cut-off log, where a call of the library's round would cost more than
    // the record's other checks together.
    constexpr double wholeFrom = 4503599627370496.0; // 2^52
    if (!std::isfinite(periods))
        return false;
    if (std::abs(periods) >= wholeFrom)
        return true;
    constexpr double shift = 1.5 * wholeFrom;
    const double nearest = periods >= 0 ? (periods + shift) - shift : (periods - shift) + shift;
    return std::abs(periods - nearest) <= slack + slackPerPeriod * periods;
}

// Sample counts below this, read as a double, are positive subnormal numbers.
constexpr qint64 subnormalBound = qint64(1) << 52;

struct Log
{
    qint64 fileSize;
    qint64 recordSize;
    int values; // channel values per record
    // The sample periods the keys can still be dated with: those of the header, less the
    // ones that a record taken as a sample so far does not lie on. One log's records
    // share one period, so this soon holds the log's own; an analyzer's log has one from
    // the start. The scan narrows them as it takes records, hence mutable; the check of a
    // sound log's last records narrows a copy.
    mutable SamplePeriods periods;
    // The analyzer's report block holds the run's statistics; a supply's run keeps none
    // and leaves the block as the fresh statistics record.
    bool reportHasFigures;
    // Which of the block's figure slots a channel of the log writes to.
    std::array<bool, LogFormat::statisticsChannels> slotWritten;
    const ByteReader& read;

    qint64 offsetOf(qint64 record) const { return LogFormat::headerBlockSize + record * recordSize; }
};

// Whether the 8 bytes at `bytes` are all zero.
inline bool zeroWord(const char* bytes)
{
    quint64 word;
    std::memcpy(&word, bytes, sizeof word);
    return word == 0;
}

// Whether the `length` bytes at `bytes` are all zero: the first is, and each of the
// others equals the one before it, in one comparison of the library's.
inline bool allZero(const char* bytes, qint64 length)
{
    return length <= 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, size_t(length - 1)) == 0);
}

// The fresh statistics record's "no value" markers.
inline bool isMarker(double value)
{
    return value == DBL_MAX || value == -DBL_MAX || value == DBL_MIN;
}

// Whether `key` lies on the sample grid of `period`: 0 exactly for sample 0, else a
// whole sample number, one or more, times the period.
inline bool onGrid(double key, double period)
{
    if (key == 0)
        return true;
    const double periods = key / period;
    return periods >= leastStepPeriods && onSampleGrid(periods);
}

// Keeps those of the log's periods that `fits` holds for; false, keeping them all, when
// it holds for none.
template<typename Fits>
bool narrowPeriods(const Log& log, Fits fits)
{
    return log.periods.narrow(fits);
}

// The bits of the "no value" markers and of the largest subnormal number.
constexpr quint64 largestBits = 0x7FEFFFFFFFFFFFFFull; // ±DBL_MAX, less the sign
constexpr quint64 smallestNormalBits = 0x0010000000000000ull; // DBL_MIN
constexpr quint64 signBit = quint64(1) << 63;

// Whether the 8 bytes at `bytes` can be a value an instrument gave: no "no value"
// marker, and no subnormal number (what a small whole number, such as a count, reads
// as): the instruments' smallest steps lie far above them. Tested on the bits: this runs
// for every value of a cut-off log.
inline bool isInstrumentValue(const char* bytes)
{
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    const quint64 magnitude = bits & ~signBit;
    return magnitude != largestBits && bits != smallestNormalBits && magnitude - 1 >= smallestNormalBits - 1;
}

// Whether a key can be a sample's: finite, not negative, no "no value" marker. Tested
// on the bits, as values are.
inline bool isKeyValue(double key)
{
    quint64 bits;
    std::memcpy(&bits, &key, sizeof bits);
    constexpr quint64 infinityBits = 0x7FF0000000000000ull;
    return bits < infinityBits && bits != largestBits && bits != smallestNormalBits;
}

// Whether a key can be a sample's: finite, not negative, no "no value" marker, and on
// the grid of one of the log's periods (the others are dropped).
inline bool isSampleKey(const Log& log, double key)
{
    return isKeyValue(key) && narrowPeriods(log, [key](double period) { return onGrid(key, period); });
}

// Whether the values of a record are all values an instrument can give.
inline bool valuesAreInstruments(const Log& log, const char* record)
{
    for (int v = 1; v <= log.values; ++v) {
        if (!isInstrumentValue(record + v * qint64(sizeof(double))))
            return false;
    }
    return true;
}

// Whether a key `step` above the sample before it lies on the grid of `period`, at least
// about a period and less than the sample counter can jump above it.
inline bool stepOnGrid(double key, double step, double period)
{
    return onGrid(key, period) && step >= leastStepPeriods * period && step <= mostStepPeriods * period;
}

// Whether a record can be a sample of the log after one keyed `previous` (the first
// record has none): no "no value" marker among its values, and a key on the grid of one
// of the log's periods that rises by at least about that period and by less than the
// sample counter can jump. The periods it does not fit are dropped.
inline bool isSample(const Log& log, const char* record, bool first, double previous)
{
    const double key = readDoubleLE(record);
    if (!isKeyValue(key) || (!first && !(key > previous)))
        return false;
    if (!valuesAreInstruments(log, record))
        return false;
    const double step = first ? key : key - previous;
    return narrowPeriods(log, [&](double period) {
        return first ? onGrid(key, period) && step <= mostFirstPeriods * period : stepOnGrid(key, step, period);
    });
}

// Where a report block holds its lower key, 0 for every run: where a record holds its
// first value.
constexpr qint64 lowerKeyAt = qint64(offsetof(ChannelStatistics, lowerKey));

// How many of the `count` records from `records` on are samples of a cut-off log with no
// hole open, each after the one before it (the first after a sample keyed `previous`),
// once the log is down to its one period: what isSample and displacedReport say of them,
// in one loop. A record whose first value is zero ends the run: whether a block starts
// there is left to displacedReport.
inline qint64 plainRun(const Log& log, const char* records, qint64 count, double previous)
{
    const double period = log.periods.front();
    qint64 n = 0;
    for (; n < count; ++n, records += log.recordSize) {
        const double key = readDoubleLE(records);
        if (!isKeyValue(key) || !(key > previous) || zeroWord(records + lowerKeyAt)
            || !valuesAreInstruments(log, records) || !stepOnGrid(key, key - previous, period))
            break;
        previous = key;
    }
    return n;
}

} // namespace LogExtent::detail
