#pragma once

// Where the records of a log end, and whether it ends in a sound report block. Both
// programs decide this with the same rule, so a log shows and converts the same records.
//
// The rule ranks what it rests on by how surely the logger writes it. Surest: a
// record's key is its sample number times the sample period (a supply's run at a custom
// rate that does not divide 10000 Hz: times 1/rate s, under the word 10000/rate rounded
// down), and records come out of maps keyed by time, so keys strictly rise, by at least
// one period and by less than the sample counter can jump; no key and no value is a
// subnormal number or a "no value" marker (±DBL_MAX, DBL_MIN). Then the report block,
// written once after the last record: it holds that record's key as its latest key and
// the lower key 0 (an analyzer's run), or it is byte for byte the fresh statistics record
// (a supply's run, an empty run). Weakest: its count, which a logger before this one
// raised at every arrival of a repeated report; it never decides alone.
//
// A sound log is the header block, whole records and a report block that agrees with
// them (holds the last record's key and counts at least the records, or is the fresh
// record after records that are samples); it is judged from its end alone. Any other log
// was cut off (a crash, a full disk, a partial copy): its samples are the whole records
// from the header block on up to the first one that cannot follow them as a sample. A
// block written after its last record holds that record's key, so it never follows it
// as a sample, and a record never reads as one: its key lies above the one before. A
// block found elsewhere (written late, or records early) ends the samples only where
// facts that no record shows mark it: the fresh record's markers, a count beside a run's
// figures, or a count that the run's records after it bear out by reaching its latest
// key. Zero
// fill, a block and stray bytes never become samples; the one answer left open is a
// first record of zeros (a sample at time 0 of value 0, or zeros). A stretch among the
// records that holds no sample (zeros where a crash lost pages, bytes that cannot be
// read) is a hole, not the end: the samples after it are the log's too. A record whose
// bytes reach into it is part of it: a sector that is all zero was lost (no sector a
// run writes among its records is, for each holds a key and only the first record's key
// is 0), and what the record held there is not known. The last sector a run wrote before
// it stopped can be all zero, the end of a record whose values are zero and then zero
// fill: where no sample follows the zeros, the record they cut stays a sample.

#include "FileStamp.h"
#include "JudgedBytes.h"
#include "LogFormat.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace LogExtent {

// Whole records between the header block and the report block; 0 for a file too short
// to hold any. A trailing partial record is not counted.
qint64 recordCount(qint64 fileSize, qint64 recordSize);

// Whole records after the header block of a file that ends without a report block; a
// trailing partial record is not counted.
qint64 recordCountWithoutReport(qint64 fileSize, qint64 recordSize);

// Whether a file of this size is the header block, whole records and a report block.
bool fitsReport(qint64 fileSize, qint64 recordSize);

// Copies `length` bytes of the file at `offset` into `out`; false when they cannot be
// read (the range is not inside the file, or the read fails).
using ByteReader = std::function<bool(qint64 offset, qint64 length, char* out)>;

// A stretch of records among a log's samples that holds none: zeros where a crash lost
// the pages a file system had not written yet, or bytes that cannot be read (a bad
// sector). The samples on both sides of it are the log's.
struct Hole
{
    qint64 first = 0;          // index of its first record
    qint64 count = 0;          // records it covers
    // Key of the sample before it; for a hole before the first sample, the key its first
    // record held, taken as one period per record before the sample after it.
    double keyBefore = 0;
    double keyAfter = 0;       // key of the sample after it
    bool unreadable = false;   // a read failed there (else its bytes were no samples)
    qint64 recordsBefore = 0;  // records of the holes before this one
};

struct Records
{
    qint64 count = 0;        // record places from the end of the header block on, up to the last sample
    bool cutOff = false;     // no sound report block follows them
    bool readFailed = false; // a read failed during the scan and no sample follows: the samples end there
    bool cancelled = false;  // the scan was stopped before its end: count is no answer
    std::vector<Hole> holes; // stretches among them that hold no samples, in file order
    // Every record was read, so `holes` names them all. A sound log judged from its end
    // alone has not been looked through for them yet.
    bool holesKnown = false;

    // The samples: the records less those of the holes.
    qint64 samples() const { return count - (holes.empty() ? 0 : holes.back().recordsBefore + holes.back().count); }
    // The record place of sample `sample` (0 <= sample < samples()).
    qint64 recordOf(qint64 sample) const;
    // How many samples from `sample` on lie one after another in the file, up to the next
    // hole or the last sample.
    qint64 runFrom(qint64 sample) const;
    bool holdsUnreadable() const;
};

// Whether any of `holes` is a stretch that could not be read.
bool holdsUnreadable(const std::vector<Hole>& holes);

// A file's records as judged, with what the judgment rests on: the file's name, its
// stamp (which file it is, its size and when its bytes last changed), the header fields
// the rule reads, and the bytes at the file's end (JudgedBytes.h). Readers keep it with
// the file so that each file is judged once; a file of another name, one another program
// has written since (even to the same size, within the second a coarse file system
// keeps), or one read with another header is judged afresh. A change of the file's entry
// alone (its mode, a link to it, its times set to their own) leaves it standing.
struct Judgment
{
    QString fileName;
    FileStamp file;
    quint8 deviceKind = 0;
    quint8 channelCount = 0;
    quint16 samplePeriod = 0;
    Records records;
    JudgedBytes end;

    // Reads the end bytes of the file again through `read` (two small reads) when all
    // else agrees; another stamp costs no read. End bytes that cannot be read now leave
    // the judgment standing: the read of the records that needs them fails instead.
    bool holdsFor(const QString& name, const FileStamp& stamp, const SwapFileHeader& header,
                  const ByteReader& read) const
    {
        return fileName == name && file.sameAs(stamp) && deviceKind == header.deviceKind
            && channelCount == header.channelCount && samplePeriod == header.samplePeriod
            && end.agreeWith(judgedBytesOf(stamp.size, header, records.count, read));
    }
};

// The judgment `records` of the file `name` of `stamp` and `header`, its end bytes read
// through `read`.
inline Judgment judgment(const QString& name, const FileStamp& stamp, const SwapFileHeader& header,
                         const Records& records, const ByteReader& read)
{
    return Judgment{name,    stamp, header.deviceKind, header.channelCount, header.samplePeriod,
                    records, judgedBytesOf(stamp.size, header, records.count, read)};
}

// Told by the scan of a log's records before each piece it reads: the bytes read so far
// and the bytes it reads at most. Answering false stops the scan (Records::cancelled).
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Told by the scan of a log's records of each run of records it has taken as samples, in
// file order: their bytes, the index of the first sample and how many there are. A
// reader that passes over every record anyway (the overview) does its work here, so that
// the log is read once. A record given here may still be dropped in the end (a lone record
// at time 0 that is part of zero fill, the last record of a piece when a sector lost at the
// start of the next cuts it), and a record that zeros cut comes once the samples end with
// no sample after those zeros (a second time where it came before them): Records::count
// and holes have the last word.
// `vouched`: the log ends in a sound report block, which holds the run's figures.
using Visit = std::function<void(const char* records, qint64 first, qint64 count, bool vouched)>;

// How far a sound log is read: from its end alone (its last records and its report
// block), or through every record as well, for the holes among them.
enum class Reading { EndOnly, EveryRecord };

// The records of a log of `fileSize` bytes whose header (one the reader accepted) is
// `header`: its channel count gives the records' size, its sample period their spacing
// and its device kind what the report block holds. A sound log costs the read of its
// last record and its report block, and with EveryRecord a pass over its records; a
// cut-off one is always read from its first record on. The passes go in large pieces,
// under `progress` and `visit` when they are given. A report block that cannot be read
// counts as missing.
Records findRecords(qint64 fileSize, const SwapFileHeader& header, const ByteReader& read,
                    const Progress& progress = {}, const Visit& visit = {},
                    Reading reading = Reading::EveryRecord);

// The bytes findRecords has read through its readers in this process so far: what
// judging logs has cost, for diagnostics and tests.
qint64 bytesRead();

// How findRecords shares the records of a cut-off log with other threads: each piece it
// reads is cut into `stretches` stretches beside its own (-1, the default: one for each of
// the process's judging threads, one fewer than the machine's cores and at most seven) of
// at least `leastRecords` records each. The answers are the same however they are shared;
// tests set a few stretches of a few records to see that on small logs.
void shareScan(int stretches = -1, qint64 leastRecords = 16384);

} // namespace LogExtent
