#pragma once

#include "LogExtent.h"
#include "LogLayout.h"

#include <QFile>

#include <memory>

// Reads of an open log by plain positional reads: a file another program cut shorter, a
// stick pulled out or a disk error answers a read with an error, where a mapped page
// that is gone would end the program.

// Copies `length` bytes at `offset` of the open file into `out`; false when the read
// fails or the file ends before the range does.
bool readFileAt(QFile& file, qint64 offset, qint64 length, char* out);

// Reads the time key of one record.
bool readRecordKey(QFile& file, const LogLayout& layout, qint64 index, double& key);

// Walks the samples [first, first + count) of an open log in order, read a window of
// records at a time into one buffer, so that memory use does not grow with the log; the
// holes among them (`samples`, as judged) are passed over. Each record is decoded into at
// most maxRecordValues doubles.
class RecordReader
{
public:
    RecordReader(QFile& file, const LogLayout& layout, const LogExtent::Records& samples, qint64 first, qint64 count);
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Decodes the next record into `values` (key first); false at the end of the range
    // or when its window cannot be read (then failed() is true).
    bool next(double* values);
    bool failed() const { return m_failed; }

private:
    bool readWindowAt(qint64 index);

    QFile& m_file;
    LogLayout m_layout;
    const LogExtent::Records& m_samples;
    qint64 m_next;
    qint64 m_end;
    qint64 m_windowFirst = 0;
    qint64 m_windowCount = 0;
    std::unique_ptr<char[]> m_window;
    bool m_failed = false;
};
