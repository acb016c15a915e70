/*
 * Turns a log's header record, header block and report block into little-endian bytes and back,
 * field by field at fixed offsets, so the bytes never depend on the host's byte order or on struct
 * padding. defaultSwapFileHeader and freshStatistics give the starting values a logger writes.
 * encodeHeaderBlock builds on encodeHeader, and encodeStatistics on writeDoubleLE, which pairs
 * with the inline readDoubleLE that decodeStatistics uses.
 */
#include "LogFormat.h"

#include <QtEndian>

#include <cfloat>
#include <cmath>
#include <cstring>

SwapFileHeader defaultSwapFileHeader(quint8 deviceKind)
{
    SwapFileHeader h;
    // Zeroing first leaves the padding, reserved bytes and both channel-number lists at 0, so that
    // the encoded header is the same on every run.
    std::memset(&h, 0, sizeof h);
    h.version = LogFormat::currentVersion;
    h.recordLength = LogFormat::headerRecordSize;
    h.channelCount = 3;
    h.channelMask = 0x01;
    h.samplePeriod = 1;
    h.deviceKind = deviceKind;
    h.channelMask32 = 1;
    return h;
}

ChannelStatistics freshStatistics()
{
    ChannelStatistics s;
    // This zeroes the keys, averages, sums and count. The markers then set each minimum (DBL_MAX)
    // above its maximum (DBL_MIN), which accumulateSample reads as a channel that has no value
    // yet.
    std::memset(&s, 0, sizeof s);
    for (auto& c : s.channel) {
        c.minimum = DBL_MAX;
        c.maximum = DBL_MIN;
    }
    return s;
}

void writeDoubleLE(char* p, double value)
{
    quint64 bits;
    // memcpy copies the double's bit pattern as an integer, which is legal where a pointer cast
    // would not be. Storing it little-endian matches readDoubleLE.
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, p);
}

void encodeHeader(const SwapFileHeader& h, char* out)
{
    std::memset(out, 0, LogFormat::headerRecordSize);
    qToLittleEndian(h.version, out + 0);
    qToLittleEndian(h.recordLength, out + 4);
    out[8] = char(h.channelCount);
    out[9] = char(h.channelMask);
    qToLittleEndian(h.samplePeriod, out + 10);
    out[12] = char(h.deviceKind);
    // Byte arrays are copied raw because single bytes have no byte order. The offsets here match
    // the static_asserts on SwapFileHeader.
    std::memcpy(out + 13, h.channelNumbers, sizeof h.channelNumbers);
    out[21] = char(h.padding1);
    qToLittleEndian(h.fahrenheit, out + 22);
    qToLittleEndian(h.customRate, out + 24);
    std::memcpy(out + 26, h.reserved, sizeof h.reserved);
    std::memcpy(out + 38, h.padding2, sizeof h.padding2);
    qToLittleEndian(h.channelMask32, out + 40);
    std::memcpy(out + 44, h.channelNumbers32, sizeof h.channelNumbers32);
}

SwapFileHeader decodeHeader(const char* in)
{
    // Each of the 14 fields is assigned below, so no field of h is left unset even though h is not
    // zeroed.
    SwapFileHeader h;
    h.version = qFromLittleEndian<qint32>(in + 0);
    h.recordLength = qFromLittleEndian<qint32>(in + 4);
    h.channelCount = quint8(in[8]);
    h.channelMask = quint8(in[9]);
    h.samplePeriod = qFromLittleEndian<quint16>(in + 10);
    h.deviceKind = quint8(in[12]);
    std::memcpy(h.channelNumbers, in + 13, sizeof h.channelNumbers);
    h.padding1 = quint8(in[21]);
    h.fahrenheit = qFromLittleEndian<quint16>(in + 22);
    h.customRate = qFromLittleEndian<quint16>(in + 24);
    std::memcpy(h.reserved, in + 26, sizeof h.reserved);
    std::memcpy(h.padding2, in + 38, sizeof h.padding2);
    h.channelMask32 = qFromLittleEndian<quint32>(in + 40);
    std::memcpy(h.channelNumbers32, in + 44, sizeof h.channelNumbers32);
    return h;
}

QByteArray encodeHeaderBlock(const SwapFileHeader& header, qint64 creationTime)
{
    // The zero fill gives bytes 76 to 503 the value 0. The creation time then takes bytes 504 to
    // 511, the last eight bytes of the block.
    QByteArray block(LogFormat::headerBlockSize, '\0');
    encodeHeader(header, block.data());
    qToLittleEndian(creationTime, block.data() + LogFormat::creationTimeOffset);
    return block;
}

qint64 decodeCreationTime(const char* block)
{
    return qFromLittleEndian<qint64>(block + LogFormat::creationTimeOffset);
}

void encodeStatistics(const ChannelStatistics& s, char* out)
{
    writeDoubleLE(out + 0, s.latestKey);
    writeDoubleLE(out + 8, s.lowerKey);
    for (int c = 0; c < LogFormat::statisticsChannels; ++c) {
        // Channel c starts at 16 + 32c, which gives 16, 48 and 80. Channel 2 ends at 112, where
        // the count starts, and the count ends the 120-byte block.
        char* p = out + 16 + 32 * c;
        writeDoubleLE(p + 0, s.channel[c].minimum);
        writeDoubleLE(p + 8, s.channel[c].maximum);
        writeDoubleLE(p + 16, s.channel[c].average);
        writeDoubleLE(p + 24, s.channel[c].sum);
    }
    qToLittleEndian(s.count, out + 112);
}

ChannelStatistics decodeStatistics(const char* in)
{
    ChannelStatistics s;
    s.latestKey = readDoubleLE(in + 0);
    s.lowerKey = readDoubleLE(in + 8);
    for (int c = 0; c < LogFormat::statisticsChannels; ++c) {
        const char* p = in + 16 + 32 * c;
        s.channel[c].minimum = readDoubleLE(p + 0);
        s.channel[c].maximum = readDoubleLE(p + 8);
        s.channel[c].average = readDoubleLE(p + 16);
        s.channel[c].sum = readDoubleLE(p + 24);
    }
    s.count = qFromLittleEndian<qint64>(in + 112);
    return s;
}

QList<int> channelsFromMask(quint32 mask, int bits)
{
    QList<int> list;
    // The i < 32 test keeps the shift defined when bits is over 32. For example, mask 0x05 with
    // bits 8 gives [0, 2].
    for (int i = 0; i < bits && i < 32; ++i)
        if (mask & (quint32(1) << i))
            list.append(i);
    return list;
}
