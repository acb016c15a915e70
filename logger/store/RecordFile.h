#pragma once

// Read access to the data records of a swap file or log, by plain reads into a buffer
// of the reader's: a disk that cannot deliver the bytes, a stick pulled out or a file
// another program cut shorter answers a read with an error, where a mapped page that is
// gone would end the program. Every range is checked against the file's size as it was
// opened; a file that has since become shorter is a failed read.

#include "FileStamp.h"
#include "LogExtent.h"
#include "LogFormat.h"
#include "PositionalRead.h"
#include "RecordLayout.h"

#include <QFile>

#include <algorithm>
#include <memory>

#include <sys/types.h>

class RecordFile
{
public:
    // The system's positional read, which copies bytes out of the file (readBytes); tests
    // stand in for it to make a disk fail, and put the default back when done.
    using ReadCall = PositionalRead::Call;
    static ReadCall& readCall();
    static ReadCall defaultReadCall();

    // Error code (or None) of the last failed operation: MappingError for a range outside
    // the file as it was opened, ReadFailed when the system refused a read or the file
    // ended before the range did (errorString() then says why).
    int error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // The system's error number behind a refused read; 0 for none (or a file that ended).
    int systemError() const { return m_systemError; }

    // Opens read-only; the records stay unknown until setRecordSize.
    bool open(const QString& fileName);
    // The records lie between the header block and the report block, or, withReport
    // false, run to the end of the file (its last partial record not counted).
    void setRecordSize(qint64 recordSize, bool withReport = true);
    // Takes as records only the samples of the judged records: those up to the last
    // sample, less the holes among them. From here on every index is a sample's, and
    // records are read around the holes.
    void useSamples(const LogExtent::Records& records);
    void close();

    qint64 fileSize() const { return m_fileSize; }
    // The file as it was opened: which file, its size and when it last changed.
    const FileStamp& stamp() const { return m_stamp; }
    qint64 recordSize() const { return m_recordSize; }
    qint64 recordCount() const { return m_recordCount; }

    // Copies `length` bytes at `offset` into `out`; false when the range is not inside
    // the file (error MappingError) or the read fails or comes up short (error ReadFailed).
    bool readBytes(qint64 offset, qint64 length, char* out);

    // Time key of record `index` (0 <= index < recordCount()).
    bool keyAt(qint64 index, double* key);

    // First record whose key is not below t (lowerBound) or is above t (upperBound);
    // recordCount() when there is none. `hint` is where the caller expects it: the
    // search gallops out from there, so a log without gaps costs a few probes and a log
    // with gaps or a late first key still lands on the exact record.
    bool lowerBound(double t, qint64 hint, qint64* index);
    bool upperBound(double t, qint64 hint, qint64* index);

    // Walks records [first, last) in windows of at most `windowBytes` (whole records, at
    // least one), each read into one buffer in pieces of at most readPieceBytes.
    // visit(const char* records, qint64 count, qint64 firstIndex) returns false to stop
    // early; forEachWindow then returns true as well. False only when a read fails; the
    // windows before it have been visited.
    template <class Visit>
    bool forEachWindow(qint64 first, qint64 last, qint64 windowBytes, Visit&& visit);

    // Large enough that a read costs nothing per record, small enough that the buffer
    // stays in the processor's cache while its records are taken out of it.
    static constexpr qint64 readPieceBytes = 1 << 20;

private:
    template <class Before>
    bool partitionPoint(qint64 hint, Before&& before, qint64* index);
    bool readRecords(qint64 first, qint64 count, char* out);

    QFile m_file;
    LogExtent::Records m_samples; // the judged records, with their holes
    FileStamp m_stamp;
    qint64 m_fileSize = 0;
    qint64 m_recordSize = 0;
    qint64 m_recordCount = 0;
    int m_error = 0;
    int m_systemError = 0;
    QString m_errorString;
};

template <class Visit>
bool RecordFile::forEachWindow(qint64 first, qint64 last, qint64 windowBytes, Visit&& visit)
{
    last = std::min(last, m_recordCount);
    if (first >= last)
        return true;
    const qint64 perWindow =
        std::min(std::max<qint64>(1, std::min(windowBytes, readPieceBytes) / m_recordSize), last - first);
    const std::unique_ptr<char[]> buffer(new char[size_t(perWindow * m_recordSize)]);
    for (qint64 at = first; at < last;) {
        const qint64 count = std::min(perWindow, last - at);
        if (!readRecords(at, count, buffer.get()))
            return false;
        if (!visit(static_cast<const char*>(buffer.get()), count, at))
            return true;
        at += count;
    }
    return true;
}
