#pragma once

#include "LogFormat.h"

#include <QList>
#include <QtGlobal>


// How the records of one log lie in its file, derived once from a checked header.
struct LogLayout
{
    int channelCount = 0;
    int recordLength = 0;    // bytes: the time key and one double per channel
    quint16 samplePeriod = 1; // 100 µs units, always above 0
    QList<int> channels;     // recorded channel numbers, ascending

    double periodSeconds() const { return samplePeriod / 10000.0; }
    qint64 recordOffset(qint64 index) const;
};

// A conversion copies one record at a time into a buffer of this many values.
inline constexpr int maxConvertedChannels = 3;
inline constexpr int maxRecordValues = maxConvertedChannels + 1;

// The header's version as a reader compares it: an unsigned 32-bit number.
bool isKnownVersion(const SwapFileHeader& header);

// 0 when the header can be converted safely, else the ReaderError code that refuses it.
// A header that the logger takes for no log (LogHeaderRule) is NotALog, a sound one of a
// newer format WrongVersion; beyond that rule a conversion needs a version it knows, a log
// of the analyzer (a supply's log is SupplyLog), at most three channels and a sample
// period above 0, read as the unsigned count the logger writes.
int checkHeaderLayout(const SwapFileHeader& header);

// The layout of a header that passed checkHeaderLayout.
LogLayout layoutOf(const SwapFileHeader& header);

// The index of the record that starts second `seconds` if the log had no gaps: the
// position the logger's evenly spaced records would put it at.
qint64 estimatedRecordIndex(qint64 seconds, quint16 samplePeriod);
