/*
 * Decides whether a header describes a readable log. The device kind selects the form of the
 * channel mask: the 32-bit form for kind PowerSupply600, else the 8-bit form. judge checks the
 * kind first, then layoutOf, then the version, so that a newer version only counts when the header
 * describes records.
 */
#include "LogHeaderRule.h"

namespace LogHeaderRule {

QList<int> channelList(const SwapFileHeader& header, bool model600Form)
{
    return model600Form ? channelsFromMask(header.channelMask32, 32)
                        : channelsFromMask(header.channelMask, 8);
}

QList<int> channelListOfKind(const SwapFileHeader& header)
{
    return channelList(header, header.deviceKind == LogFormat::PowerSupply600);
}

bool recordsChannelOfKind(const SwapFileHeader& header, int channel)
{
    const bool model600Form = header.deviceKind == LogFormat::PowerSupply600;
    const int bits = model600Form ? 32 : 8;
    const quint32 mask = model600Form ? header.channelMask32 : header.channelMask;
    // The range test comes before the shift, so a negative channel or one of 32 or more is never
    // used as a shift count.
    return channel >= 0 && channel < bits && (mask >> channel & 1u) != 0;
}

QList<int> listedChannels(const SwapFileHeader& header)
{
    const bool secondModel = header.deviceKind == LogFormat::PowerSupply600;
    const quint8* numbers = secondModel ? header.channelNumbers32 : header.channelNumbers;
    const int capacity = secondModel ? int(sizeof header.channelNumbers32) : int(sizeof header.channelNumbers);
    QList<int> channels;
    // qMin caps the count at the list's length: a channelCount of 10 in the 8-entry form reads
    // only 8 numbers.
    for (int i = 0; i < qMin(int(header.channelCount), capacity); ++i)
        channels << numbers[i];
    return channels;
}

Layout layoutOf(const SwapFileHeader& header)
{
    if (header.samplePeriod == 0)
        return Layout::NoSamplePeriod;
    const qsizetype listed = channelListOfKind(header).size();
    // For example, mask 0x05 lists two channels, so a channelCount of 3 gives ChannelsDisagree.
    if (header.channelCount == 0 || listed != header.channelCount)
        return Layout::ChannelsDisagree;
    // An analyzer log is named by its mask alone; a supply log's list names its channels.
    if (header.deviceKind != LogFormat::Analyzer && listedChannels(header) != channelListOfKind(header))
        return Layout::ListContradicts;
    return Layout::Sound;
}

bool isNewerVersion(const SwapFileHeader& header)
{
    return header.version > LogFormat::currentVersion;
}

Verdict judge(const SwapFileHeader& header)
{
    // Any kind above PowerSupply600 is rejected here, UnreadableKind (0xFF) among them.
    if (header.deviceKind > LogFormat::PowerSupply600)
        return Verdict::NotALog;
    const Layout layout = layoutOf(header);
    if (layout == Layout::NoSamplePeriod || layout == Layout::ChannelsDisagree)
        return Verdict::NotALog;
    if (isNewerVersion(header))
        return Verdict::NewerVersion;
    // The one layout left besides Sound is ListContradicts, which gives WrongChannels.
    return layout == Layout::Sound ? Verdict::Log : Verdict::WrongChannels;
}

} // namespace LogHeaderRule
