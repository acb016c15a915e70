// The scan of a log's records: which are samples, which lie in holes of zeros or of bytes
// that cannot be read (narrowed to the file's grain), and which records past a hole are
// borne out by what follows them or taken back.

#include "LogScan.h"

#include "Invariants.h"
#include "LogPlainRuns.h"
#include "PieceBuffer.h"
#include "ReportBlockChecks.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace LogExtent::detail {

namespace {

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

// The byte stretches of a piece that cannot be read, in file order.
using Unreadable = std::vector<std::pair<qint64, qint64>>;

// The scan of a log's records: which are samples, which lie in holes, and where the
// samples end. It goes through the records in file order in one of its states, and each
// step on a record says which state it leaves the scan in.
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

    // Goes through the `records` records of a piece from record `first` on; false once
    // the samples have ended.
    bool piece(qint64 first, qint64 records, const char* bytes, const Unreadable& unreadable, PlainRuns& plainRuns)
    {
        m_runStart = -1;
        const Piece piece{first, records, bytes, unreadable};
        for (qint64 r = 0; r < records; ++r) {
            // Among samples, a sound log's records need only rise up to the last key: one
            // comparison each, as cheap as the read that brought them; a cut-off log's are
            // judged in one loop once one period is left.
            if (m_state == State::InSamples && takesRuns(unreadable)) {
                const qint64 run = m_lastKey ? risingRun(bytes + r * m_log.recordSize, records - r)
                                             : plainRuns.from(m_log, bytes, r, records, m_previous);
                if (run > 0) {
                    takeRun(piece, r, run);
                    r += run - 1;
                    continue;
                }
            }
            enter(step(piece, r));
            if (m_state == State::Ended)
                return false;
        }
        flushRun(first, bytes, first + records);
        return true;
    }

    // Once the records are all read: a hole with no sample after it is where they end,
    // and so is one whose records past it nothing that follows bears out.
    void finish()
    {
        if (m_state == State::PastHole && !confirmedByWhatFollows())
            enter(revertUnconfirmed());
        if (m_state != State::Ended)
            enter(endSamples(m_state));
        m_out.count = m_end;
    }
    bool endsUnread() const { return m_endsUnread; }

private:
    // Where the scan stands after the records it has gone through.
    enum class State {
        InSamples, // the last record was a sample, or none was read yet: a record that follows is taken
        InHole,    // the records since the last sample hold none: a sample closes the hole
        PastHole,  // samples of a cut-off log past a hole, taken but not yet borne out
        Ended,     // the samples have ended
    };

    // What the scan knew before it took the first record past a hole of a cut-off log.
    struct Before
    {
        double previous;
        qint64 taken;
        qint64 end;
        qint64 holeFirst;
        qint64 index;
    };

    // The hole the scan is in.
    struct OpenHole
    {
        qint64 first = 0;        // its first record
        bool unreadable = false; // a read failed in it
        qint64 zeroBytes = 0;    // bytes of its records that are all zero
        bool mustResume = false; // its zeros ended inside a record: the next must be a sample
        // The record place of the last sample before it, which reaches into the sector of
        // zeros it opened at; -1 for none. It is part of the hole while a sample may follow
        // the zeros, and a sample again where none does.
        qint64 cutSample = -1;
        // The hole before that sample, which it joined: the sample was the only one past it.
        std::optional<Hole> joined = std::nullopt;
    };

    // The piece of records the scan goes through.
    struct Piece
    {
        qint64 first; // index of its first record
        qint64 records;
        const char* bytes;
        const Unreadable& unreadable;
    };

    // A record the scan meets outside a run, and what is known of it.
    struct Met
    {
        qint64 index;
        const char* record;
        bool unread; // its bytes reach into a stretch that cannot be read
        bool sample; // it follows the records before it as a sample
    };

    // Whether records among samples are taken in runs: after the first sample, in a piece
    // read whole, with the records bounded by the last key or the log down to one period.
    bool takesRuns(const Unreadable& unreadable) const
    {
        return m_taken > 0 && unreadable.empty() && (m_lastKey || m_log.periods.size() == 1);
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

    // Takes the `run` samples from record `r` of the piece on.
    void takeRun(const Piece& piece, qint64 r, qint64 run)
    {
        if (m_runStart < 0)
            m_runStart = piece.first + r;
        m_keyBeforeLast = run > 1 ? readDoubleLE(piece.bytes + (r + run - 2) * m_log.recordSize) : m_previous;
        m_previous = readDoubleLE(piece.bytes + (r + run - 1) * m_log.recordSize);
        m_taken += run;
        m_end = piece.first + r + run;
    }

    // Moves the scan into state `next`. Where that is another state than its own, builds
    // that check invariants (Invariants.h) check what holds on entering it.
    void enter(State next)
    {
        if constexpr (Invariants::checked) {
            if (next != m_state)
                checkEntering(next);
        }
        m_state = next;
    }

    // What holds in every state: the samples are the record places up to m_end less those
    // of the holes, and the holes lie in file order, each closed by a sample after it.
    // Holes are only added and taken back at the end, so checking the last two on every
    // entry checks them all. Then what holds in the state entered.
    void checkEntering(State next) const
    {
        using Invariants::check;
        const char* where = next == State::InSamples ? "entering the scan's InSamples"
            : next == State::InHole                  ? "entering the scan's InHole"
            : next == State::PastHole                ? "entering the scan's PastHole"
                                                     : "entering the scan's Ended";
        const std::vector<Hole>& holes = m_out.holes;
        const qint64 inHoles = holes.empty() ? 0 : holes.back().recordsBefore + holes.back().count;
        check(m_taken >= 0 && m_taken == m_end - inHoles, where,
              "the samples taken are the record places less those of the holes");
        check(m_taken == 0 || (std::isfinite(m_previous) && m_previous >= 0), where, "the last sample's key is a key");
        if (!holes.empty()) {
            const Hole& last = holes.back();
            check(last.count > 0 && last.first + last.count < m_end, where, "the last hole has a sample after it");
            if (holes.size() > 1) {
                const Hole& before = holes[holes.size() - 2];
                check(before.first + before.count < last.first, where, "a sample lies between two holes");
                check(last.recordsBefore == before.recordsBefore + before.count, where,
                      "a hole counts the records of the holes before it");
            } else {
                check(last.recordsBefore == 0, where, "the first hole has no holes before it");
            }
        }
        switch (next) {
        case State::InSamples:
            check(m_taken > 0, where, "a sample was taken");
            check(!m_lastKey || m_previous <= *m_lastKey, where,
                  "a sound log's samples reach no further than its last key");
            break;
        case State::InHole:
            check(m_hole.first == m_end, where, "the hole starts right after the last sample");
            check(!m_hole.mustResume || !m_lastKey, where, "only a cut-off log's hole must end in a sample");
            check(m_runStart < 0, where, "every sample before the hole was handed to the visitor");
            break;
        case State::PastHole:
            check(!m_lastKey, where, "only a cut-off log's samples past a hole wait to be borne out");
            check(!holes.empty() && holes.back().first == m_pastHole.holeFirst
                      && holes.back().first + holes.back().count == m_pastHole.index,
                  where, "the last hole is the one the scan just closed");
            check(m_taken == m_pastHole.taken + 1 && m_end == m_pastHole.index + 1, where,
                  "the one sample past the hole is taken");
            break;
        case State::Ended:
            check(m_runStart < 0, where, "every sample kept was handed to the visitor");
            check(!m_endsUnread || m_hole.unreadable, where,
                  "the samples end unread only in a hole that could not be read");
            break;
        }
    }

    // Goes on with record `r` of the piece from the scan's state; the state it leaves.
    State step(const Piece& piece, qint64 r)
    {
        const qint64 index = piece.first + r;
        const char* record = piece.bytes + r * m_log.recordSize;
        const bool unread = touchesUnreadable(index, piece.unreadable);
        const bool sample = !unread && follows(index, record, piece.bytes + piece.records * m_log.recordSize);
        const Met met{index, record, unread, sample};
        switch (m_state) {
        case State::InSamples:
            return inSamples(piece, met);
        case State::InHole:
            return inHole(piece, met);
        case State::PastHole:
            return pastHole(piece, met);
        case State::Ended:
            break;
        }
        return State::Ended;
    }

    // Among samples, a sample is taken; any other record opens a hole, or ends them.
    State inSamples(const Piece& piece, const Met& met)
    {
        if (met.sample) {
            take(met.index, met.record);
            return State::InSamples;
        }
        const State next = openHole(met.index, met.record, met.unread);
        flushRun(piece.first, piece.bytes, m_end);
        return next;
    }

    // In a hole, a sample closes it; any other record widens it, or ends the samples.
    State inHole(const Piece& piece, const Met& met)
    {
        if (met.sample)
            return closeHole(met.index, met.record);
        const State next = widenHole(met.record, met.unread);
        flushRun(piece.first, piece.bytes, m_end);
        return next;
    }

    // The records taken past a hole are borne out by one that follows the one before it
    // by a single period, by more of them than a block's bytes make, by a block after the
    // last that holds its key, or by a sector a crash lost after the last: the run wrote
    // on past it (a last record that reaches into that sector goes with it, as any does).
    // Anything else takes them back: the hole goes on, and the samples end there.
    State pastHole(const Piece& piece, const Met& met)
    {
        const double key = readDoubleLE(met.record);
        if (met.sample) {
            const bool borneOut = oneStep(key) || m_taken - m_pastHole.taken > mostRecordsInBlock();
            take(met.index, met.record);
            return borneOut ? State::InSamples : State::PastHole;
        }
        if (!met.unread && (closedHere(met.index, key) || keyInLostSector(met.index)))
            return inSamples(piece, met);
        m_runStart = -1;
        return endSamples(revertUnconfirmed());
    }

    // The samples end with the scan in state `from`: in a hole with bytes that cannot be
    // read, a read failed where they would have gone on. A sample the hole's zeros cut is
    // whole where no sample follows them.
    State endSamples(State from)
    {
        if (from == State::InHole && m_hole.cutSample >= 0 && giveBackCutSample()) {
            m_endsUnread = m_hole.unreadable;
            return State::Ended;
        }
        m_endsUnread = from == State::InHole && holeUnreadable();
        return State::Ended;
    }

    // Whether a read failed in the hole the scan is in, or in the one it joined.
    bool holeUnreadable() const { return m_hole.unreadable || (m_hole.joined && m_hole.joined->unreadable); }

    bool follows(qint64 index, const char* record, const char* pieceEnd) const
    {
        const double key = readDoubleLE(record);
        // Only the first record can be the sample at time 0.
        if (index > 0 && key == 0)
            return false;
        const bool inHole = m_state == State::InHole;
        if (m_lastKey) {
            if (!(key <= *m_lastKey))
                return false;
            // Records the block vouches for need only rise; a record after a hole is
            // held to all a sample is.
            if (!inHole)
                return m_taken == 0 ? isKeyValue(key) : key > m_previous;
            return isSample(m_log, record, m_taken == 0, m_previous);
        }
        if (!isSample(m_log, record, m_taken == 0, m_previous)
            || displacedReport(m_log, index, record, pieceEnd, m_taken == 0 ? 0.0 : m_previous))
            return false;
        // A record after a hole of zeros follows only where the hole held a lost sector's
        // zeros or bytes that cannot be read: no report block and no sample holds as many.
        return !inHole || holeUnreadable() || m_hole.zeroBytes >= leastLostBytes - 2 * m_log.recordSize;
    }

    // Whether `key` lies one sample period after the last sample's.
    bool oneStep(double key) const
    {
        const double step = key - m_previous;
        return m_log.periods.any([step](double period) { return std::abs(step - period) <= 1e-6 * period; });
    }

    // The most whole records a report block's bytes hold.
    qint64 mostRecordsInBlock() const { return LogFormat::reportSize / m_log.recordSize + 1; }

    void take(qint64 index, const char* record)
    {
        if (m_runStart < 0)
            m_runStart = index;
        m_keyBeforeLast = m_previous;
        m_previous = readDoubleLE(record);
        ++m_taken;
        m_end = index + 1;
    }

    // Closes the hole before the sample at `index` and takes the sample. A cut-off log's
    // record past a hole stands once what follows it bears it out: the bytes of a block
    // cut short read as a record as well.
    State closeHole(qint64 index, const char* record)
    {
        const double key = readDoubleLE(record);
        m_pastHole = Before{m_previous, m_taken, m_end, m_hole.first, index};
        Hole hole;
        hole.first = m_hole.first;
        hole.count = index - m_hole.first;
        hole.keyBefore = m_taken == 0 ? firstKeyOfHole(hole.count, key) : m_previous;
        hole.keyAfter = key;
        hole.unreadable = holeUnreadable();
        hole.recordsBefore = m_out.holes.empty() ? 0 : m_out.holes.back().recordsBefore + m_out.holes.back().count;
        m_out.holes.push_back(hole);
        take(index, record);
        return m_lastKey ? State::InSamples : State::PastHole;
    }

    // The key of the first of the `count` records before the first sample (keyed `key`),
    // had they followed one another a period apart: the latest their stretch can start.
    // Reports lost among them would move it earlier, which no byte left tells.
    double firstKeyOfHole(qint64 count, double key) const
    {
        const double period = m_log.periods.empty() ? 0.0 : m_log.periods.front();
        return std::max(0.0, key - double(count) * period);
    }

    // The records taken past the hole are none: the hole goes on from where it started.
    State revertUnconfirmed()
    {
        m_out.holes.pop_back();
        m_previous = m_pastHole.previous;
        m_taken = m_pastHole.taken;
        m_end = m_pastHole.end;
        m_hole.first = m_pastHole.holeFirst;
        return State::InHole;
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
            const qint64 valueAt = m_log.offsetOf(m_pastHole.index) + qint64(sizeof(double));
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

    // Opens a hole at this record, which is no sample; the samples end here instead
    // where it cannot start one.
    State openHole(qint64 index, const char* record, bool unread)
    {
        m_hole = OpenHole{index, unread, 0, false};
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
                return endSamples(State::InSamples);
            // Where the zeros end inside a record, the next one must be a sample.
            m_hole.mustResume = true;
        }
        countZeros(record);
        return State::InHole;
    }

    // Whether the sector that holds the key of record `index` (not the first) was lost
    // in a crash: it is all zero. No sector a run writes among its records is all zero:
    // each holds a key, and only the first record's key is 0. The last sector it wrote
    // before it stopped can be, the end of a record whose values are zero and then zero
    // fill: only a sample after the zeros tells that a sector was lost among the records.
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
        m_end = m_hole.first - 1;
        m_hole.first = m_end;
        m_hole.cutSample = m_end;
        m_previous = m_keyBeforeLast;
        if (!m_out.holes.empty() && m_out.holes.back().first + m_out.holes.back().count == m_end) {
            m_hole.joined = m_out.holes.back();
            m_out.holes.pop_back();
            m_hole.first = m_hole.joined->first;
            m_end = m_hole.joined->first;
        }
    }

    // No sample follows the zeros that cut the last sample: they are where the run
    // stopped, its last page written in part, and the sample's values were zero. It is a
    // sample again, after the hole it joined, and the visitor is given it; false where
    // its bytes cannot be read again, and it stays with the hole.
    bool giveBackCutSample()
    {
        const qint64 index = m_hole.cutSample;
        QByteArray record(m_log.recordSize, Qt::Uninitialized);
        if (!m_log.read(m_log.offsetOf(index), m_log.recordSize, record.data()))
            return false;
        if (m_hole.joined)
            m_out.holes.push_back(*m_hole.joined);
        m_end = index + 1;
        if (m_visit)
            m_visit(record.constData(), m_taken, 1, m_lastKey != nullptr);
        ++m_taken;
        return true;
    }

    // Widens the hole by this record, which is no sample; the samples end here instead
    // where it cannot lie in the hole.
    State widenHole(const char* record, bool unread)
    {
        if (unread) {
            m_hole.unreadable = true;
            return State::InHole;
        }
        if (m_lastKey)
            return State::InHole;
        if (m_hole.mustResume)
            return endSamples(State::InHole);
        if (allZero(record, m_log.recordSize)) {
            m_hole.zeroBytes += m_log.recordSize;
            return State::InHole;
        }
        // Where the zeros end inside a record, the next one must be a sample.
        if (record[0] != 0)
            return endSamples(State::InHole);
        m_hole.mustResume = true;
        return State::InHole;
    }

    void countZeros(const char* record)
    {
        if (allZero(record, m_log.recordSize))
            m_hole.zeroBytes += m_log.recordSize;
    }

    bool touchesUnreadable(qint64 index, const Unreadable& unreadable) const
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
    State m_state = State::InSamples;
    double m_previous = 0;
    double m_keyBeforeLast = 0; // key of the sample before the last
    qint64 m_taken = 0;      // samples so far
    qint64 m_end = 0;        // record place after the last sample
    qint64 m_runStart = -1;  // first record of the samples of this piece not yet visited
    OpenHole m_hole;         // in State::InHole
    Before m_pastHole{};     // in State::PastHole
    bool m_endsUnread = false; // in State::Ended: a read failed where the samples would go on
};

} // namespace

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
    PieceBuffer piece;
    Unreadable unreadable;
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
        char* const bytes = piece.room(records * log.recordSize);
        unreadable.clear();
        readNarrowing(log, log.offsetOf(first), records * log.recordSize, bytes, unreadable);
        // A sound log's records need only rise; a piece with bytes that cannot be read is
        // judged record by record.
        if (!lastKey && unreadable.empty())
            plainRuns.judge(log, bytes, records);
        if (!samples.piece(first, records, bytes, unreadable, plainRuns))
            break;
    }
    samples.finish();
    scan.readFailed = samples.endsUnread();
    scan.holesKnown = true;
}

} // namespace LogExtent::detail
