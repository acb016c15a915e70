#pragma once

// One run as the logger records it, for tests that damage its log: the records are
// dated as the logger dates them (reports of a few samples, each keyed by the number of
// its first sample times the period plus its row times the period, with lost reports
// and the 24-bit sample counter going round; a supply's run at a custom rate that does
// not divide 10000 Hz dated at 1000/rate ms per sample under the word 10000/rate), and
// the end block is the analyzer's statistics of the records or, for a supply's run,
// the fresh record.

#include "LogExtent.h"
#include "LogFormat.h"

#include <QByteArray>
#include <QVector>

#include <algorithm>
#include <functional>

namespace GeneratedRun {

constexpr int header = LogFormat::headerBlockSize;
constexpr int blockSize = LogFormat::reportSize;
constexpr quint64 counterRange = quint64(1) << 24;

using Value = std::function<double(qint64 sample, int channel)>;

struct Kind
{
    const char* name;
    quint8 deviceKind;
    int channels;
    quint16 word; // the header's sample period, 100 µs units
    int records;
    Value value;
    int rows = 4;            // samples per report
    quint64 firstNumber = 0; // sample number of the run's first report
    // Samples lost before record `gapAt` (a report that never arrived); the report
    // after the gap starts there.
    int gapAt = -1;
    int gapLength = 0;
    // A supply run at a custom rate, dated at 1000/rate ms per sample (its word is
    // 10000/rate rounded down); 0 for a run dated by its word.
    int customRate = 0;
    // Times the counter had gone round before the log's first record: a log that
    // starts far into a long run.
    quint64 startWraps = 0;
};

double everyday(qint64 sample, int channel);
// Values that rise like keys: a report block's averages then rise as well.
double ramp(qint64 sample, int channel);
double zero(qint64 sample, int channel);
double supplyVolts(qint64 sample, int channel);

QByteArray doubleBytes(double value);
QByteArray blockBytes(const ChannelStatistics& statistics);
bool zeroFrom(const QByteArray& bytes, qint64 offset);

// Whether record `record` of a log `file` of `recordSize`-byte records, a copy of the log
// `written`, reaches into a sector that a crash lost among its records: 512 bytes on the
// file's own grain (the last one cut short by the file's end) that are all zero, hold a
// whole key of a record after the first, and have a record of `written` after them as it
// was written. No sector among a run's records is all zero, for keys after the first lie
// above 0: what the record held there did not survive, whatever the bytes read. The last
// sector a run wrote before it stopped can be (the end of a record whose values are zero,
// then zero fill): where no record of the run follows the zeros, the record is whole.
bool inLostSector(const QByteArray& file, const QByteArray& written, qint64 recordSize, qint64 record);

// Whether the bytes of the log `file` after its header block are what an empty run's log
// leaves there: its end block (the fresh statistics record) whole, cut short or zeroed
// from some byte on, and only zeros after it. A first record of zeros (a sample at time 0
// of value 0) reads the same.
bool emptyRunLeft(const QByteArray& file);

// Where the samples of the log `file` end, read straight from its bytes, of which those
// from `badFrom` up to `badTo` cannot be read. Judged on one thread and once more with its
// records shared among three others in stretches of a few records: the test fails where
// the two answers differ in anything.
LogExtent::Records extentOf(const QByteArray& file, const SwapFileHeader& header, qint64 badFrom = -1,
                            qint64 badTo = -1);

// Zeroes the file at `path` from `offset` to its end in place, keeping its size, and
// dates its change one second past the epoch: another program rewriting a log while it
// is kept open.
bool zeroInPlace(const QString& path, qint64 offset);
// Writes `bytes` over the file at `path` from `offset` on, keeping its size, dated as
// zeroInPlace dates its change.
bool writeInPlace(const QString& path, qint64 offset, const QByteArray& bytes);

// While it lives, every file's times read as one and the same second: a file system that
// keeps whole seconds (ext2; FAT keeps 2 s), on which another program rewrites a log at
// its size within the second in which it was judged.
class WithinOneSecond
{
public:
    WithinOneSecond();
    ~WithinOneSecond();
    WithinOneSecond(const WithinOneSecond&) = delete;
    WithinOneSecond& operator=(const WithinOneSecond&) = delete;
};

struct Log
{
    Kind kind;
    qint64 recordSize = 0;
    double period = 0; // seconds between two samples
    QByteArray head;
    QVector<double> keys;
    QVector<qint64> samples; // sample number of each record
    QByteArray records;
    ChannelStatistics figures = freshStatistics(); // the statistics of the records
    int lastReport = 0;                            // index of the last report's first record

    explicit Log(const Kind& k);

    // The statistics of a logger before this one, which counted every arrival of a
    // report: the last one reached it `times` times.
    ChannelStatistics lastReportCounted(int times) const;
    void accumulateAt(ChannelStatistics& statistics, double key, qint64 sample) const;

    bool analyzer() const { return kind.deviceKind == LogFormat::Analyzer; }
    QByteArray block() const { return analyzer() ? blockBytes(figures) : blockBytes(freshStatistics()); }
    QByteArray sound() const { return head + records + block(); }
    qint64 offsetOf(qint64 record) const { return header + record * recordSize; }
    QByteArray recordsFrom(qint64 first, qint64 end) const
    {
        return records.mid(int(first * recordSize), int((end - first) * recordSize));
    }

private:
    void append(double key, qint64 sample);
};

} // namespace GeneratedRun
