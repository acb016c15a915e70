#pragma once

// The checks of the report block at a log's end: a channel's figures in its slot, whether
// the block fits the log and its records, and where a block stands that was written out
// of place.

#include "SampleChecks.h"

#include <QByteArray>

namespace LogExtent::detail {

// The block of a run that kept no figures, and of a run without records: the fresh
// statistics record.
const QByteArray& freshReport();
bool isFreshReport(const char* block);

// The count a block holds.
qint64 countOf(const char* block);

// Whether a block's figures can be those of a run of this log: the slots no channel of
// the log writes to hold the fresh record's markers, and each other slot holds them too
// (none of its values was given) or a finite minimum no larger than its maximum.
bool figuresFitLog(const Log& log, const ChannelStatistics& statistics);

// Whether a report block stands at record `index`, whose bytes start at `record` in a
// piece that ends at `pieceEnd`, though it does not hold the key of the record before it
// (keyed `previous`) as a block written after its run's last record does; a record
// there is a sample. Only what no record shows, nor the bytes a crash leaves after the
// last ones, makes these bytes a block: the fresh record's markers, or a count with a
// run's figures (a block written late, its run dated past the records that reached the
// file), or a count that the run's records after it bear out by reaching its latest key
// (a block written records early).
bool displacedReport(const Log& log, qint64 index, const char* record, const char* pieceEnd, double previous);

// Whether the bytes after the header block are zero fill, or an empty recording's
// report block (the fresh statistics record), whole, or cut off or zeroed from some
// byte on. Its first bytes read as a record at time 0 whose values are zeros or what is
// left of a "no value" marker, and so do those of zero fill. An analyzer's fresh block
// counts no sample, so zero bytes before a whole one hold none either; a cut one after
// zero bytes is no fresh block: the block of a one-sample run whose value was 0 has the
// same bytes once its figures end, with the sample before it.
bool emptyRecordingOrZeroFill(const Log& log);

// Whether the last two of `count` records are samples, the last following the one
// before it (a lone record: whether it can be the first): what a block, which holds at
// most the last key, leaves to tell its records from zero fill or stray bytes before
// it. Only the first record can be keyed 0.
bool lastRecordsAreSamples(const Log& whole, qint64 count);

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

bool reportAgrees(const Log& log, const char* block, qint64 count, double lastKey);

} // namespace LogExtent::detail
