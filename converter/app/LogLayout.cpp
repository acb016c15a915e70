#include "LogLayout.h"

#include "LogHeaderRule.h"
#include "ReaderErrors.h"

#include <QtGlobal>

#include <limits>

qint64 LogLayout::recordOffset(qint64 index) const
{
    return LogFormat::headerBlockSize + index * recordLength;
}

bool isKnownVersion(const SwapFileHeader& header)
{
    return quint32(header.version) <= quint32(LogFormat::currentVersion);
}

int checkHeaderLayout(const SwapFileHeader& header)
{
    switch (LogHeaderRule::judge(header)) {
    case LogHeaderRule::Verdict::NotALog:
        return NotALog;
    case LogHeaderRule::Verdict::NewerVersion:
        return WrongVersion;
    case LogHeaderRule::Verdict::WrongChannels:
        return WrongChannels;
    case LogHeaderRule::Verdict::Log:
        break;
    }
    if (!isKnownVersion(header))
        return WrongVersion;
    // The converter takes the analyzer's logs: a supply's channels are volts, amperes,
    // degrees and hertz, which the analyzer's column heads (µA, mV) would misname.
    if (header.deviceKind != LogFormat::Analyzer)
        return SupplyLog;
    // The rule above has matched channelCount with the channel list of the log's kind.
    if (header.channelCount > maxConvertedChannels)
        return WrongChannels;
    // The logger writes the period as an unsigned 16-bit count: a slow custom rate
    // (32768 to 65535, a sample each 3.3 to 6.6 s) is as sound as any other.
    if (header.samplePeriod == 0)
        return WrongSamplePeriod;
    return NoError;
}

LogLayout layoutOf(const SwapFileHeader& header)
{
    LogLayout layout;
    layout.channelCount = header.channelCount;
    layout.recordLength = (header.channelCount + 1) * int(sizeof(double));
    layout.samplePeriod = header.samplePeriod;
    layout.channels = LogHeaderRule::channelListOfKind(header);
    return layout;
}

qint64 estimatedRecordIndex(qint64 seconds, quint16 samplePeriod)
{
    if (samplePeriod == 0 || seconds <= 0)
        return 0;
    // Past this no file holds records; a caller bounds the index by the log anyway.
    if (seconds > std::numeric_limits<qint64>::max() / 10000)
        return std::numeric_limits<qint64>::max();
    return seconds * 10000 / samplePeriod;
}
