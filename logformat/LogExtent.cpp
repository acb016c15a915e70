#include "LogExtent.h"

#include "LogHeaderRule.h"
#include "WorkerThreads.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace LogExtent {

qint64 recordCount(qint64 fileSize, qint64 recordSize)
{
    const qint64 dataBytes = fileSize - LogFormat::headerAndReportSize;
    if (dataBytes <= 0 || recordSize <= 0)
        return 0;
    return dataBytes / recordSize;
}

qint64 recordCountWithoutReport(qint64 fileSize, qint64 recordSize)
{
    const qint64 dataBytes = fileSize - LogFormat::headerBlockSize;
    if (dataBytes <= 0 || recordSize <= 0)
        return 0;
    return dataBytes / recordSize;
}

bool fitsReport(qint64 fileSize, qint64 recordSize)
{
    const qint64 dataBytes = fileSize - LogFormat::headerAndReportSize;
    return recordSize > 0 && dataBytes >= 0 && dataBytes % recordSize == 0;
}

namespace {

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
bool onSampleGrid(double periods)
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

// The fastest rate a supply logs at, in hertz; its header word is 10000 / rate.
constexpr int mostSupplyRate = 10000;

// The sample periods, in seconds, that the keys of a log with this header can be dated
// with. The logger dates them by the header's word (units of 100 µs). A supply's run at
// a custom rate that does not divide 10000 Hz is dated at 1/rate s under the word
// 10000/rate rounded down: every whole rate whose word it is can be that rate. A word of
// 0 gives no grid.
std::vector<double> samplePeriods(const SwapFileHeader& header, bool supply)
{
    const int word = header.samplePeriod;
    if (word == 0)
        return {};
    std::vector<double> periods{word * 0.1 / 1000.0};
    if (supply) {
        for (int rate = mostSupplyRate / (word + 1) + 1; rate <= mostSupplyRate / word; ++rate) {
            if (rate * word != mostSupplyRate) // dated by the word already
                periods.push_back(1.0 / rate);
        }
    }
    return periods;
}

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
    mutable std::vector<double> periods;
    // The analyzer's report block holds the run's statistics; a supply's run keeps none
    // and leaves the block as the fresh statistics record.
    bool reportHasFigures;
    // Which of the block's figure slots a channel of the log writes to.
    std::array<bool, LogFormat::statisticsChannels> slotWritten;
    const ByteReader& read;

    qint64 offsetOf(qint64 record) const { return LogFormat::headerBlockSize + record * recordSize; }
};

const QByteArray& freshReport()
{
    static const QByteArray bytes = [] {
        QByteArray block(LogFormat::reportSize, '\0');
        encodeStatistics(freshStatistics(), block.data());
        return block;
    }();
    return bytes;
}

bool isFreshReport(const char* block)
{
    return std::memcmp(block, freshReport().constData(), LogFormat::reportSize) == 0;
}

// Whether the 8 bytes at `bytes` are all zero.
bool zeroWord(const char* bytes)
{
    quint64 word;
    std::memcpy(&word, bytes, sizeof word);
    return word == 0;
}

bool allZero(const char* bytes, qint64 length)
{
    return std::all_of(bytes, bytes + length, [](char c) { return c == 0; });
}

// The fresh statistics record's "no value" markers.
bool isMarker(double value)
{
    return value == DBL_MAX || value == -DBL_MAX || value == DBL_MIN;
}

// Whether `key` lies on the sample grid of `period`: 0 exactly for sample 0, else a
// whole sample number, one or more, times the period.
bool onGrid(double key, double period)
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
    if (log.periods.empty())
        return true;
    if (log.periods.size() == 1) // the log's own period: nothing left to narrow
        return fits(log.periods.front());
    const auto kept = std::partition(log.periods.begin(), log.periods.end(), fits);
    if (kept == log.periods.begin())
        return false;
    log.periods.erase(kept, log.periods.end());
    return true;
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
bool isSampleKey(const Log& log, double key)
{
    return isKeyValue(key) && narrowPeriods(log, [key](double period) { return onGrid(key, period); });
}

// Whether a record can be a sample of the log after one keyed `previous` (the first
// record has none): no "no value" marker among its values, and a key on the grid of one
// of the log's periods that rises by at least about that period and by less than the
// sample counter can jump. The periods it does not fit are dropped.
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

bool isSample(const Log& log, const char* record, bool first, double previous)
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

constexpr qint64 lowerKeyAt = qint64(offsetof(ChannelStatistics, lowerKey));
constexpr qint64 countAt = qint64(offsetof(ChannelStatistics, count));

qint64 countOf(const char* block)
{
    return qFromLittleEndian<qint64>(block + countAt);
}

// Whether these bytes, from the lower key on, are the fresh statistics record's: its
// "no value" markers are no value an instrument gives, so no run of records holds them.
bool freshFromLowerKey(const char* block)
{
    return std::memcmp(block + lowerKeyAt, freshReport().constData() + lowerKeyAt, LogFormat::reportSize - lowerKeyAt)
        == 0;
}

// Whether a channel's figures are the fresh record's: no value of it was counted.
bool freshChannel(const ChannelStatistics::Channel& f)
{
    return f.minimum == DBL_MAX && f.maximum == DBL_MIN && f.average == 0 && f.sum == 0;
}

// Whether a block's figures can be those of a run of this log: the slots no channel of
// the log writes to hold the fresh record's markers, and each other slot holds them too
// (none of its values was given) or a finite minimum no larger than its maximum.
bool figuresFitLog(const Log& log, const ChannelStatistics& statistics)
{
    for (int slot = 0; slot < LogFormat::statisticsChannels; ++slot) {
        const ChannelStatistics::Channel& f = statistics.channel[slot];
        const bool fresh = freshChannel(f);
        const bool figures = std::isfinite(f.minimum) && std::isfinite(f.maximum) && f.minimum <= f.maximum;
        if (!log.slotWritten[size_t(slot)] ? !fresh : !fresh && !figures)
            return false;
    }
    return true;
}

// Whether a block's figures are those of a run of `count` samples of this log: they fit
// the log, and each channel with values holds no marker and an average between its
// minimum and maximum that is its sum over the count, as the logger keeps them. Figures
// that are all zero say nothing that zero fill and stray zeros do not, so they count
// only beside the markers of a slot no channel of the log writes to.
bool figuresOfRun(const Log& log, const char* block, qint64 count)
{
    const ChannelStatistics statistics = decodeStatistics(block);
    if (!figuresFitLog(log, statistics))
        return false;
    bool saysSomething = std::find(log.slotWritten.begin(), log.slotWritten.end(), false) != log.slotWritten.end();
    for (int slot = 0; slot < LogFormat::statisticsChannels; ++slot) {
        const ChannelStatistics::Channel& f = statistics.channel[slot];
        if (!log.slotWritten[size_t(slot)] || freshChannel(f))
            continue;
        for (double figure : {f.minimum, f.maximum, f.average, f.sum}) {
            if (!std::isfinite(figure) || isMarker(figure))
                return false;
        }
        const double size = std::max(std::abs(f.minimum), std::abs(f.maximum));
        const double total = f.average * double(count);
        if (f.average < f.minimum - 1e-9 * size || f.average > f.maximum + 1e-9 * size
            || std::abs(total - f.sum) > 1e-9 * std::max(std::abs(total), std::abs(f.sum)))
            return false;
        saysSomething = saysSomething || f.minimum != 0 || f.maximum != 0 || f.sum != 0;
    }
    return saysSomething;
}

// Whether the records that follow a block at record `index` go on from the record
// before it (keyed `previous`; none before the first record) and reach one keyed its
// latest key, `latest`, no more of them than it counts: a run's block written before its
// last records. A record reads its key again only where the logger wrote it, so the
// bytes of a sample never reach back to it.
bool runResumesAfter(const Log& whole, qint64 index, double previous, double latest, qint64 count)
{
    if (!(latest >= 0))
        return false;
    const Log log = whole; // narrows a copy of the periods: the scan goes on with them all
    const qint64 perPiece = std::max<qint64>(1, scanBytes / log.recordSize);
    const qint64 start = log.offsetOf(index) + LogFormat::reportSize;
    const qint64 available = (log.fileSize - start) / log.recordSize;
    QByteArray piece;
    bool first = index == 0;
    for (qint64 done = 0; done < available && done < count; done += perPiece) {
        const qint64 records = std::min(perPiece, available - done);
        piece.resize(records * log.recordSize);
        if (!log.read(start + done * log.recordSize, piece.size(), piece.data()))
            return false;
        for (qint64 r = 0; r < records && done + r < count; ++r) {
            const char* record = piece.constData() + r * log.recordSize;
            if (!isSample(log, record, first, previous))
                return false;
            previous = readDoubleLE(record);
            first = false;
            // Zero bytes read as a record keyed 0: one that reaches a latest key of 0
            // holds a value.
            if (previous >= latest)
                return previous == latest && (latest > 0 || !allZero(record, log.recordSize));
        }
    }
    return false;
}

// Whether a report block stands at record `index`, whose bytes start at `record` in a
// piece that ends at `pieceEnd`, though it does not hold the key of the record before it
// (keyed `previous`) as a block written after its run's last record does; a record
// there is a sample. Only what no record shows, nor the bytes a crash leaves after the
// last ones, makes these bytes a block: the fresh record's markers, or a count with a
// run's figures (a block written late, its run dated past the records that reached the
// file), or a count that the run's records after it bear out by reaching its latest key
// (a block written records early).
bool displacedReport(const Log& log, qint64 index, const char* record, const char* pieceEnd, double previous)
{
    if (!zeroWord(record + lowerKeyAt))
        return false;
    char bytes[LogFormat::reportSize];
    const char* block = record;
    if (pieceEnd - record < LogFormat::reportSize) {
        if (log.offsetOf(index) + LogFormat::reportSize > log.fileSize
            || !log.read(log.offsetOf(index), LogFormat::reportSize, bytes))
            return false;
        block = bytes;
    }
    if (freshFromLowerKey(block))
        return true;
    const qint64 count = countOf(block);
    if (count < 1 || count >= subnormalBound)
        return false;
    if (figuresOfRun(log, block, count))
        return true;
    return runResumesAfter(log, index, index >= 1 ? previous : 0.0, readDoubleLE(block), count);
}

// How many of the `count` records from `records` on are samples of a cut-off log with no
// hole open, each after the one before it (the first after a sample keyed `previous`),
// once the log is down to its one period: what isSample and displacedReport say of them,
// in one loop. A record whose first value is zero ends the run: whether a block starts
// there is left to displacedReport.
qint64 plainRun(const Log& log, const char* records, qint64 count, double previous)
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

// How the pieces of a cut-off log are shared among threads (shareScan()): into this many
// stretches beside the scan's own (-1: as many as there are threads to judge them), of at
// least this many records each, fewer costing more to hand over than to judge.
std::atomic<int> sharedStretches{-1};
std::atomic<qint64> leastStretch{16384};

// The threads that judge the stretches of a cut-off log's pieces beside the scan: one
// fewer than the machine's cores, at most seven. They are started once, when a scan
// first shares its pieces, and serve every scan after it; a scan that finds them busy
// with another judges its pieces alone.
struct JudgingThreads
{
    std::mutex use;
    WorkerThreads threads{int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 2, 8)) - 1};
};

JudgingThreads& judgingThreads()
{
    static JudgingThreads shared;
    return shared;
}

// The runs of samples of a piece of a cut-off log, judged on several cores. The piece is
// cut into stretches, and each stretch after the first is judged by plainRun from its
// first record on as though the record before it were the last sample: which it is
// whenever the scan, going in file order, reaches the stretch among samples. The scan
// then takes the stretch's run as judged, and judges the records of the stretch it stands
// in itself, up to the next stretch; its answers are those of one pass.
class PlainRuns
{
public:
    PlainRuns() = default;
    // The threads still judging write into m_runs and read the piece: they end first.
    ~PlainRuns() { settle(); }
    PlainRuns(const PlainRuns&) = delete;
    PlainRuns& operator=(const PlainRuns&) = delete;

    // Starts judging the stretches of the `records` records at `bytes` on the other
    // threads. The bytes stay as they are until forget() or the end of this object.
    void judge(const Log& log, const char* bytes, qint64 records)
    {
        forget();
        if (log.periods.size() != 1)
            return;
        const int set = sharedStretches.load();
        const qint64 stretches = 1 + (set >= 0 ? set : judgingThreads().threads.count());
        if (stretches < 2 || records < stretches * leastStretch.load())
            return;
        m_stretch = (records + stretches - 1) / stretches;
        m_runs.assign(size_t((records - 1) / m_stretch), 0);
        std::vector<std::function<void()>> jobs;
        for (qint64 start = m_stretch; start < records; start += m_stretch) {
            const char* from = bytes + start * log.recordSize;
            const double previous = readDoubleLE(from - log.recordSize);
            const qint64 count = std::min(m_stretch, records - start);
            qint64* run = &m_runs[size_t(start / m_stretch - 1)];
            jobs.push_back([&log, from, count, previous, run] { *run = plainRun(log, from, count, previous); });
        }
        // A short piece, or one of a scan that finds the threads busy with another, is
        // judged stretch by stretch here: handing it over would cost more, or wait.
        if (records < handedOverFrom || !threadsAtHand()) {
            for (const std::function<void()>& job : jobs)
                job();
            return;
        }
        judgingThreads().threads.start(std::move(jobs));
        m_judging = true;
    }

    // How many of the `records` records at `bytes` are samples from record `r` on, after
    // the sample keyed `previous` just before it, within the stretch `r` stands in.
    qint64 from(const Log& log, const char* bytes, qint64 r, qint64 records, double previous)
    {
        if (m_stretch == 0)
            return plainRun(log, bytes + r * log.recordSize, records - r, previous);
        const qint64 stretch = r / m_stretch;
        if (r % m_stretch == 0 && stretch > 0) {
            settle();
            return m_runs[size_t(stretch - 1)];
        }
        const qint64 end = std::min(records, (stretch + 1) * m_stretch);
        return plainRun(log, bytes + r * log.recordSize, end - r, previous);
    }

    // Waits for the threads still judging, and forgets what they found.
    void forget()
    {
        settle();
        m_stretch = 0;
    }

private:
    // Whether this scan has the judging threads to itself, taking them at its first call
    // where no other scan holds them.
    bool threadsAtHand()
    {
        if (!m_asked) {
            m_asked = true;
            m_use = std::unique_lock<std::mutex>(judgingThreads().use, std::try_to_lock);
        }
        return m_use.owns_lock();
    }

    void settle()
    {
        if (m_judging)
            judgingThreads().threads.wait();
        m_judging = false;
    }

    static constexpr qint64 handedOverFrom = 65536;
    bool m_asked = false;
    std::unique_lock<std::mutex> m_use;
    qint64 m_stretch = 0;
    std::vector<qint64> m_runs;
    bool m_judging = false;
};

// Reads of a cut-off log's records, and of every record of a sound one, go in pieces of
// scanBytes. A piece that cannot be read is narrowed down to the stretches of this size
// that cannot: a bad sector costs only the records it covers.
constexpr qint64 unreadableGrain = 4096;

// A crash that loses data a file system had not yet written loses whole sectors of it:
// the smallest hole of zeros among a log's records.
constexpr qint64 leastLostBytes = 512;

// Reads [offset, offset + length) into `out`. Where that fails, reads it in halves, down
// to unreadableGrain bytes on the file's own grain, and adds the byte stretches that
// cannot be read to `unreadable` (in file order; their bytes in `out` are zero).
void readNarrowing(const Log& log, qint64 offset, qint64 length, char* out,
                   std::vector<std::pair<qint64, qint64>>& unreadable)
{
    if (log.read(offset, length, out))
        return;
    qint64 middle = (offset + length / 2) / unreadableGrain * unreadableGrain;
    if (middle <= offset)
        middle = (offset / unreadableGrain + 1) * unreadableGrain;
    // A stretch within one grain of the file is as small as it gets.
    if (middle >= offset + length) {
        std::memset(out, 0, size_t(length));
        if (!unreadable.empty() && unreadable.back().second == offset)
            unreadable.back().second = offset + length;
        else
            unreadable.emplace_back(offset, offset + length);
        return;
    }
    readNarrowing(log, offset, middle - offset, out, unreadable);
    readNarrowing(log, middle, offset + length - middle, out + (middle - offset), unreadable);
}

// The scan of a log's records: which are samples, which lie in holes, and where the
// samples end.
class SampleScan
{
public:
    // `lastKey`: the key a sound log's report block vouches for as its last sample's;
    // null for a cut-off log.
    SampleScan(const Log& log, const double* lastKey, const Visit& visit, Records& out)
        : m_log(log)
        , m_lastKey(lastKey)
        , m_visit(visit)
        , m_out(out)
    {
    }

    // Goes through the first `limit` records; false once the samples have ended.
    bool piece(qint64 first, qint64 records, const char* bytes, const std::vector<std::pair<qint64, qint64>>& unreadable,
               PlainRuns& plainRuns)
    {
        m_runStart = -1;
        for (qint64 r = 0; r < records; ++r) {
            // With no hole open, a sound log's records need only rise up to the last key:
            // one comparison each, as cheap as the read that brought them; a cut-off
            // log's are judged in one loop once one period is left.
            if (inSamples(unreadable)) {
                const char* from = bytes + r * m_log.recordSize;
                const qint64 run = m_lastKey ? risingRun(from, records - r)
                                             : plainRuns.from(m_log, bytes, r, records, m_previous);
                if (run > 0) {
                    if (m_runStart < 0)
                        m_runStart = first + r;
                    m_keyBeforeLast = run > 1 ? readDoubleLE(bytes + (r + run - 2) * m_log.recordSize) : m_previous;
                    m_previous = readDoubleLE(bytes + (r + run - 1) * m_log.recordSize);
                    m_taken += run;
                    m_end = first + r + run;
                    r += run - 1;
                    continue;
                }
            }
            const qint64 index = first + r;
            const char* record = bytes + r * m_log.recordSize;
            const bool unread = touchesUnreadable(index, unreadable);
            const bool sample = !unread && follows(index, record, bytes + records * m_log.recordSize);
            if (m_unconfirmed) {
                // The records taken past a hole are borne out by one that follows the one
                // before it by a single period, by more of them than a block's bytes make,
                // by a block after the last that holds its key, or by a sector a crash lost
                // after the last: the run wrote on past it (a last record that reaches into
                // that sector goes with it, as any does).
                const double key = readDoubleLE(record);
                if (sample ? oneStep(key) || m_taken - m_unconfirmed->taken > mostRecordsInBlock()
                           : !unread && (closedHere(index, key) || keyInLostSector(index))) {
                    m_unconfirmed.reset();
                } else if (!sample) {
                    m_runStart = -1;
                    revertUnconfirmed();
                    return false;
                }
            }
            if (sample) {
                take(index, record);
                continue;
            }
            const bool goesOn = m_holeOpen ? widenHole(record, unread) : openHole(index, record, unread);
            flushRun(first, bytes, m_end);
            if (!goesOn)
                return false;
        }
        flushRun(first, bytes, first + records);
        return true;
    }

    // Once the records are all read: a hole with no sample after it is where they end.
    void finish()
    {
        if (m_unconfirmed && !confirmedByWhatFollows())
            revertUnconfirmed();
        m_unconfirmed.reset();
        m_out.count = m_end;
    }
    bool endsUnread() const { return m_holeOpen && m_holeUnreadable; }

private:
    // Whether the scan is among samples, the last one taken, no hole open and no record
    // past one waiting to be borne out, in a piece read whole: records there are taken
    // in runs.
    bool inSamples(const std::vector<std::pair<qint64, qint64>>& unreadable) const
    {
        return !m_holeOpen && !m_unconfirmed && m_taken > 0 && unreadable.empty()
            && (m_lastKey || m_log.periods.size() == 1);
    }

    // How many of the `count` records from `records` on each rise above the one before
    // (the first above the last sample) and lie no later than the last key.
    qint64 risingRun(const char* records, qint64 count) const
    {
        double previous = m_previous;
        const double last = *m_lastKey;
        qint64 n = 0;
        for (; n < count; ++n, records += m_log.recordSize) {
            const double key = readDoubleLE(records);
            if (!(key > previous && key <= last))
                break;
            previous = key;
        }
        return n;
    }

    bool follows(qint64 index, const char* record, const char* pieceEnd) const
    {
        const double key = readDoubleLE(record);
        // Only the first record can be the sample at time 0.
        if (index > 0 && key == 0)
            return false;
        if (m_lastKey) {
            if (!(key <= *m_lastKey))
                return false;
            // Records the block vouches for need only rise; a record after a hole is
            // held to all a sample is.
            if (!m_holeOpen)
                return m_taken == 0 ? isKeyValue(key) : key > m_previous;
            return isSample(m_log, record, m_taken == 0, m_previous);
        }
        if (!isSample(m_log, record, m_taken == 0, m_previous)
            || displacedReport(m_log, index, record, pieceEnd, m_taken == 0 ? 0.0 : m_previous))
            return false;
        // A record after a hole of zeros follows only where the hole held a lost sector's
        // zeros or bytes that cannot be read: no report block and no sample holds as many.
        return !m_holeOpen || m_holeUnreadable || m_holeZeroBytes >= leastLostBytes - 2 * m_log.recordSize;
    }

    // Whether `key` lies one sample period after the last sample's.
    bool oneStep(double key) const
    {
        const double step = key - m_previous;
        return std::any_of(m_log.periods.begin(), m_log.periods.end(), [step](double period) {
            return std::abs(step - period) <= 1e-6 * period;
        });
    }

    // The most whole records a report block's bytes hold.
    qint64 mostRecordsInBlock() const { return LogFormat::reportSize / m_log.recordSize + 1; }

    // What the scan knew before it took a record past a hole of a cut-off log.
    struct Before
    {
        double previous;
        qint64 taken;
        qint64 end;
        qint64 holeFirst;
        qint64 index;
    };

    void take(qint64 index, const char* record)
    {
        const double key = readDoubleLE(record);
        // A cut-off log's record past a hole is taken once what follows it bears it out:
        // the bytes of a block cut short read as a record as well.
        if (m_holeOpen && !m_lastKey)
            m_unconfirmed = Before{m_previous, m_taken, m_end, m_holeFirst, index};
        if (m_holeOpen) {
            Hole hole;
            hole.first = m_holeFirst;
            hole.count = index - m_holeFirst;
            hole.keyBefore = m_taken == 0 ? firstKeyOfHole(hole.count, key) : m_previous;
            hole.keyAfter = key;
            hole.unreadable = m_holeUnreadable;
            hole.recordsBefore = m_out.holes.empty() ? 0 : m_out.holes.back().recordsBefore + m_out.holes.back().count;
            m_out.holes.push_back(hole);
            m_holeOpen = false;
        }
        if (m_runStart < 0)
            m_runStart = index;
        m_keyBeforeLast = m_previous;
        m_previous = key;
        ++m_taken;
        m_end = index + 1;
    }

    // The key of the first of the `count` records before the first sample (keyed `key`),
    // had they followed one another a period apart: the latest their stretch can start.
    // Reports lost among them would move it earlier, which no byte left tells.
    double firstKeyOfHole(qint64 count, double key) const
    {
        const double period = m_log.periods.empty() ? 0.0 : m_log.periods.front();
        return std::max(0.0, key - double(count) * period);
    }

    // The record taken past the hole is none: the hole goes on from where it started, and
    // the samples end there.
    void revertUnconfirmed()
    {
        const Before before = *m_unconfirmed;
        m_unconfirmed.reset();
        m_out.holes.pop_back();
        m_previous = before.previous;
        m_taken = before.taken;
        m_end = before.end;
        m_holeFirst = before.holeFirst;
        m_holeOpen = true;
    }

    // Whether the bytes after the last whole record, taken past a hole, bear the records
    // taken since out: the start of a block cut short that holds its key, or of a record
    // cut short that lies one period after it.
    bool confirmedByWhatFollows() const
    {
        const qint64 at = m_log.offsetOf(m_end);
        char bytes[sizeof(double)];
        if (at >= m_log.fileSize) {
            // Nothing after them: a block cut at a record's end starts with its latest key
            // and the lower key 0, which read as a record whose first value is 0; a supply's
            // fresh block has the key 0 and reads as none.
            const qint64 valueAt = m_log.offsetOf(m_unconfirmed->index) + qint64(sizeof(double));
            return !m_log.reportHasFigures || (m_log.read(valueAt, sizeof bytes, bytes) && !zeroWord(bytes));
        }
        if (at + qint64(sizeof bytes) > m_log.fileSize || !m_log.read(at, sizeof bytes, bytes))
            return false;
        const double key = readDoubleLE(bytes);
        return closedHere(m_end, key) || oneStep(key);
    }

    // Whether the block after the last sample starts at record place `index`, whose key
    // is `key`: it holds the last sample's key, or it is a supply's fresh record, whose
    // markers no record holds (whole, or cut short past its first marker).
    bool closedHere(qint64 index, double key) const
    {
        if (key == m_previous)
            return true;
        if (m_log.reportHasFigures)
            return false;
        const qint64 at = m_log.offsetOf(index);
        const qint64 length = std::min<qint64>(LogFormat::reportSize, m_log.fileSize - at);
        constexpr qint64 firstMarkerEnd = qint64(offsetof(ChannelStatistics, channel)) + qint64(sizeof(double));
        char bytes[LogFormat::reportSize];
        return length >= firstMarkerEnd && m_log.read(at, length, bytes)
            && std::memcmp(bytes, freshReport().constData(), size_t(length)) == 0;
    }

    // Hands the samples of the piece from m_runStart up to `end` to the visitor.
    void flushRun(qint64 first, const char* bytes, qint64 end)
    {
        if (m_runStart >= 0 && m_visit && end > m_runStart) {
            const qint64 sampleIndex = m_taken - (end - m_runStart);
            m_visit(bytes + (m_runStart - first) * m_log.recordSize, sampleIndex, end - m_runStart, m_lastKey != nullptr);
        }
        m_runStart = -1;
    }

    // Whether a hole may start at this record, which is no sample.
    bool openHole(qint64 index, const char* record, bool unread)
    {
        m_holeFirst = index;
        m_holeUnreadable = unread;
        m_holeZeroBytes = 0;
        m_mustResume = false;
        // The sector that holds this record's key was lost with all the bytes in it: the
        // last sample is part of the hole when it reaches into that sector.
        const bool lost = !unread && keyInLostSector(index);
        if (lost && m_taken > 0 && m_log.offsetOf(index) % leastLostBytes != 0)
            dropLastSample();
        // A sound log's block vouches for its records around any stretch that holds none;
        // a cut-off log's records go on only past zeros a crash left (they start in this
        // record and reach its end, or fill a sector a record outlasts) or bytes that
        // cannot be read.
        if (!unread && !m_lastKey && record[m_log.recordSize - 1] != 0) {
            if (!lost)
                return false;
            // Where the zeros end inside a record, the next one must be a sample.
            m_mustResume = true;
        }
        m_holeOpen = true;
        countZeros(record);
        return true;
    }

    // Whether the sector that holds the key of record `index` (not the first) was lost
    // in a crash: it is all zero. No sector a run writes is all zero: each holds a key,
    // and only the first record's key is 0.
    bool keyInLostSector(qint64 index) const
    {
        if (index == 0)
            return false;
        const qint64 sector = m_log.offsetOf(index) / leastLostBytes * leastLostBytes;
        char bytes[leastLostBytes];
        const qint64 length = std::min(leastLostBytes, m_log.fileSize - sector);
        return m_log.read(sector, length, bytes) && allZero(bytes, length);
    }

    // The last sample, whose bytes reach into a lost sector, is part of the hole that
    // opens after it, and of the hole before it when it was the only sample past that
    // one: what it held there is not known.
    void dropLastSample()
    {
        --m_taken;
        m_end = m_holeFirst - 1;
        m_holeFirst = m_end;
        m_previous = m_keyBeforeLast;
        if (!m_out.holes.empty() && m_out.holes.back().first + m_out.holes.back().count == m_end) {
            const Hole before = m_out.holes.back();
            m_out.holes.pop_back();
            m_holeFirst = before.first;
            m_holeUnreadable = before.unreadable;
            m_end = before.first;
        }
    }

    bool widenHole(const char* record, bool unread)
    {
        if (unread) {
            m_holeUnreadable = true;
            return true;
        }
        if (m_lastKey)
            return true;
        if (m_mustResume)
            return false;
        if (allZero(record, m_log.recordSize)) {
            m_holeZeroBytes += m_log.recordSize;
            return true;
        }
        // Where the zeros end inside a record, the next one must be a sample.
        if (record[0] != 0)
            return false;
        m_mustResume = true;
        return true;
    }

    void countZeros(const char* record)
    {
        if (allZero(record, m_log.recordSize))
            m_holeZeroBytes += m_log.recordSize;
    }

    bool touchesUnreadable(qint64 index, const std::vector<std::pair<qint64, qint64>>& unreadable) const
    {
        const qint64 begin = m_log.offsetOf(index);
        const qint64 end = begin + m_log.recordSize;
        for (const auto& stretch : unreadable) {
            if (stretch.first < end && begin < stretch.second)
                return true;
        }
        return false;
    }

    const Log& m_log;
    const double* m_lastKey;
    const Visit& m_visit;
    Records& m_out;
    double m_previous = 0;
    double m_keyBeforeLast = 0; // key of the sample before the last
    qint64 m_taken = 0;      // samples so far
    qint64 m_end = 0;        // record place after the last sample
    qint64 m_runStart = -1;  // first record of the samples of this piece not yet visited
    std::optional<Before> m_unconfirmed;
    bool m_holeOpen = false;
    qint64 m_holeFirst = 0;
    bool m_holeUnreadable = false;
    bool m_mustResume = false;
    qint64 m_holeZeroBytes = 0;
};

// Which of the first `limit` records are samples: the records from the header block on
// that follow the ones before them, past holes (zeros a crash left among them, bytes
// that cannot be read; in a sound log, whatever stretch holds no sample) to the sample
// after each, up to the last sample. `lastKey` is a sound log's last key, null for a
// cut-off log. Bytes that cannot be read with no sample after them end the samples
// (scan.readFailed); `progress` hears of each piece before it is read and may stop the
// scan (scan.cancelled); `visit` is given the samples of each.
void scanSamples(const Log& log, qint64 limit, const double* lastKey, const Progress& progress, const Visit& visit,
                 Records& scan)
{
    const qint64 perPiece = std::max<qint64>(1, scanBytes / log.recordSize);
    QByteArray piece;
    std::vector<std::pair<qint64, qint64>> unreadable;
    SampleScan samples(log, lastKey, visit, scan);
    // Declared after the piece: its threads end before the bytes they judge go.
    PlainRuns plainRuns;
    for (qint64 first = 0; first < limit; first += perPiece) {
        if (progress && !progress(first * log.recordSize, limit * log.recordSize)) {
            scan.cancelled = true;
            return;
        }
        const qint64 records = std::min(perPiece, limit - first);
        plainRuns.forget();
        piece.resize(records * log.recordSize);
        unreadable.clear();
        readNarrowing(log, log.offsetOf(first), piece.size(), piece.data(), unreadable);
        // A sound log's records need only rise; a piece with bytes that cannot be read is
        // judged record by record.
        if (!lastKey && unreadable.empty())
            plainRuns.judge(log, piece.constData(), records);
        if (!samples.piece(first, records, piece.constData(), unreadable, plainRuns))
            break;
    }
    samples.finish();
    scan.readFailed = samples.endsUnread();
    scan.holesKnown = true;
}

// Whether the bytes from `offset` to the end of the file are all zero.
bool zeroToEnd(const Log& log, qint64 offset)
{
    QByteArray piece;
    while (offset < log.fileSize) {
        piece.resize(std::min(scanBytes, log.fileSize - offset));
        if (!log.read(offset, piece.size(), piece.data()) || !allZero(piece.constData(), piece.size()))
            return false;
        offset += piece.size();
    }
    return true;
}

// Where the first byte other than 0 lies from `offset` on: the file's size when there is
// none, -1 when a read fails.
qint64 firstNonZero(const Log& log, qint64 offset)
{
    QByteArray piece;
    while (offset < log.fileSize) {
        piece.resize(std::min(scanBytes, log.fileSize - offset));
        if (!log.read(offset, piece.size(), piece.data()))
            return -1;
        const auto found = std::find_if(piece.cbegin(), piece.cend(), [](char c) { return c != 0; });
        if (found != piece.cend())
            return offset + (found - piece.cbegin());
        offset += piece.size();
    }
    return log.fileSize;
}

// Whether the bytes after the header block are zero fill, or an empty recording's
// report block (the fresh statistics record), whole, or cut off or zeroed from some
// byte on. Its first bytes read as a record at time 0 whose values are zeros or what is
// left of a "no value" marker, and so do those of zero fill. An analyzer's fresh block
// counts no sample, so zero bytes before a whole one hold none either; a cut one after
// zero bytes is no fresh block: the block of a one-sample run whose value was 0 has the
// same bytes once its figures end, with the sample before it.
bool emptyRecordingOrZeroFill(const Log& log)
{
    qint64 start = LogFormat::headerBlockSize;
    if (log.reportHasFigures) {
        const qint64 nonZero = firstNonZero(log, start);
        if (nonZero < 0 || nonZero == log.fileSize)
            return nonZero == log.fileSize;
        // The fresh block's keys, 0, are zero bytes too.
        start = std::max(start, nonZero - qint64(offsetof(ChannelStatistics, channel)));
    }
    const qint64 length = std::min<qint64>(LogFormat::reportSize, log.fileSize - start);
    QByteArray bytes(length, '\0');
    if (length <= 0 || !log.read(start, length, bytes.data()))
        return false;
    const char* fresh = freshReport().constData();
    qint64 same = 0;
    while (same < length && bytes.at(same) == fresh[same])
        ++same;
    if (same == LogFormat::reportSize)
        return true;
    return start == LogFormat::headerBlockSize && allZero(bytes.constData() + same, length - same)
        && zeroToEnd(log, start + length);
}

// Whether the last two of `count` records are samples, the last following the one
// before it (a lone record: whether it can be the first): what a block, which holds at
// most the last key, leaves to tell its records from zero fill or stray bytes before
// it. Only the first record can be keyed 0.
bool lastRecordsAreSamples(const Log& whole, qint64 count)
{
    const Log log = whole; // narrows a copy of the periods: the scan starts from them all
    const qint64 records = std::min<qint64>(count, 2);
    QByteArray bytes(records * log.recordSize, '\0');
    if (!log.read(log.offsetOf(count - records), bytes.size(), bytes.data()))
        return false;
    const char* last = bytes.constData() + (records - 1) * log.recordSize;
    if (records == 1)
        return isSample(log, last, true, 0.0);
    const double previous = readDoubleLE(bytes.constData());
    return (previous > 0 || count == 2) && isSampleKey(log, previous) && isSample(log, last, false, previous);
}

// Whether a report block is the one the logger writes after these `count` records:
// the fresh statistics record for a run without records and for a supply's run, which
// keeps no figures; otherwise a block that holds the last record's key as its latest and
// counts at least the records: a logger before this one counted every arrival of a
// repeated report, though it kept its samples once.
// `lastRecords` says whether the last records are samples (read only where the block
// agrees otherwise).
template<typename LastRecords>
bool reportAgrees(const Log& log, const char* block, qint64 count, double lastKey, LastRecords lastRecords)
{
    // Whatever its kind: a supply's log closed with its run's figures is sound too.
    const qint64 counted = countOf(block);
    if (count > 0 && zeroWord(block + lowerKeyAt) && readDoubleLE(block) == lastKey && counted >= count
        && counted < subnormalBound && figuresFitLog(log, decodeStatistics(block)))
        return lastRecords();
    if (count == 0 || !log.reportHasFigures)
        return isFreshReport(block) && (count == 0 || lastRecords());
    return false;
}

bool reportAgrees(const Log& log, const char* block, qint64 count, double lastKey)
{
    return reportAgrees(log, block, count, lastKey, [&] { return lastRecordsAreSamples(log, count); });
}

std::atomic<qint64> totalRead{0};

} // namespace

qint64 bytesRead()
{
    return totalRead.load();
}

void shareScan(int stretches, qint64 leastRecords)
{
    sharedStretches = stretches;
    leastStretch = std::max<qint64>(1, leastRecords);
}

Records findRecords(qint64 fileSize, const SwapFileHeader& header, const ByteReader& reader,
                    const Progress& progress, const Visit& visit, Reading reading)
{
    const ByteReader read = [&reader](qint64 offset, qint64 length, char* out) {
        totalRead += length;
        return reader(offset, length, out);
    };
    const bool supply = header.deviceKind == LogFormat::PowerSupply || header.deviceKind == LogFormat::PowerSupply600;
    std::array<bool, LogFormat::statisticsChannels> slotWritten{};
    for (int channel : LogHeaderRule::channelListOfKind(header)) {
        const int slot = LogFormat::statisticsSlotOf(channel);
        if (slot >= 0)
            slotWritten[size_t(slot)] = true;
    }
    const Log log{fileSize,
                  (qint64(header.channelCount) + 1) * qint64(sizeof(double)),
                  int(header.channelCount),
                  samplePeriods(header, supply),
                  !supply,
                  slotWritten,
                  read};
    Records records;
    records.cutOff = true;
    if (fitsReport(fileSize, log.recordSize)) {
        const qint64 count = recordCount(fileSize, log.recordSize);
        char block[LogFormat::reportSize];
        char lastKeyBytes[sizeof(double)] = {};
        const bool lastRead = count == 0 || read(log.offsetOf(count - 1), qint64(sizeof lastKeyBytes), lastKeyBytes);
        const double lastKey = readDoubleLE(lastKeyBytes);
        if (lastRead && read(fileSize - LogFormat::reportSize, LogFormat::reportSize, block)
            && reportAgrees(log, block, count, lastKey)) {
            // The block vouches for the records up to the last; the scan finds what holes
            // a crash or a bad sector left among them.
            if (reading == Reading::EndOnly) {
                records.count = count;
                records.cutOff = false;
                return records;
            }
            scanSamples(log, count, &lastKey, progress, visit, records);
            records.cutOff = records.count != count;
            return records;
        }
    }
    scanSamples(log, recordCountWithoutReport(fileSize, log.recordSize), nullptr, progress, visit, records);
    if (records.cancelled || records.readFailed)
        return records;
    // Samples found past a hole up to the block at the file's end, which holds the last
    // one's key: the log is whole but for the hole (the record before the last, which
    // the block's check reads, lay in it).
    if (!records.holes.empty() && fitsReport(fileSize, log.recordSize)
        && records.count == recordCount(fileSize, log.recordSize)) {
        char block[LogFormat::reportSize];
        char lastKeyBytes[sizeof(double)];
        if (read(log.offsetOf(records.count - 1), qint64(sizeof lastKeyBytes), lastKeyBytes)
            && read(fileSize - LogFormat::reportSize, LogFormat::reportSize, block)
            && reportAgrees(log, block, records.count, readDoubleLE(lastKeyBytes), [] { return true; }))
            records.cutOff = false;
        return records;
    }
    // A lone record at time 0 is no sample when it is part of zero fill or of an empty
    // recording's report block.
    if (records.count == 1 && emptyRecordingOrZeroFill(log))
        records.count = 0;
    return records;
}

qint64 Records::recordOf(qint64 sample) const
{
    // The holes before the sample are those that start at or before its place.
    const auto after = std::upper_bound(holes.begin(), holes.end(), sample, [](qint64 s, const Hole& hole) {
        return s < hole.first - hole.recordsBefore;
    });
    if (after == holes.begin())
        return sample;
    const Hole& last = *(after - 1);
    return sample + last.recordsBefore + last.count;
}

qint64 Records::runFrom(qint64 sample) const
{
    const auto next = std::upper_bound(holes.begin(), holes.end(), sample, [](qint64 s, const Hole& hole) {
        return s < hole.first - hole.recordsBefore;
    });
    const qint64 end = next == holes.end() ? samples() : next->first - next->recordsBefore;
    return std::max<qint64>(0, end - sample);
}

bool Records::holdsUnreadable() const
{
    return std::any_of(holes.begin(), holes.end(), [](const Hole& hole) { return hole.unreadable; });
}

} // namespace LogExtent
