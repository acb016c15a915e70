#pragma once

#include "LogLayout.h"

#include <QFile>

// Reads of an open log by plain positional reads: a file another program cut shorter, a
// stick pulled out or a disk error answers a read with an error, where a mapped page
// that is gone would end the program.

// Copies `length` bytes at `offset` of the open file into `out`; false when the read
// fails or the file ends before the range does.
bool readFileAt(QFile& file, qint64 offset, qint64 length, char* out);

// Reads the time key of one record.
bool readRecordKey(QFile& file, const LogLayout& layout, qint64 index, double& key);
