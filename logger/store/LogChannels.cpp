/*
 * Takes the record channels from the header (the mask for analyzer logs, the header's list
 * otherwise) and checks them against the table's channels, answering with a SwapFileErrors code.
 */
#include "LogChannels.h"

#include "LogHeaderRule.h"
#include "SwapFileErrors.h"

QList<int> recordedChannels(const SwapFileHeader& header)
{
    if (header.deviceKind == LogFormat::Analyzer)
        return channelsFromMask(header.channelMask, 8);
    return LogHeaderRule::listedChannels(header);
}

int channelProblem(const SwapFileHeader& header, const QList<int>& tableChannels)
{
    const QList<int> channels = recordedChannels(header);
    if (channels.isEmpty() || channels.size() != header.channelCount)
        return SwapFileErrors::WrongChannels;
    for (qsizetype i = 0; i < channels.size(); ++i) {
        // Strictly rising also rules out repeats: channels 1, 3, 3 fail at the second 3, and so do
        // 3, 1.
        if (!tableChannels.contains(channels.at(i)) || (i > 0 && channels.at(i) <= channels.at(i - 1)))
            return SwapFileErrors::WrongChannels;
    }
    return SwapFileErrors::None;
}
