/*
 * Tests for the 64-byte device packet classes: how constructors and setData copy into the fixed
 * buffer, the default bytes and descriptor of each request type, where each field sits in the
 * buffer and in which byte order, and the text and hex forms. The helper report() pads an expected
 * head with zeros to Packet::bufferSize, and bytesOf() reads the whole buffer, so every check
 * covers all 64 bytes. Rows hold packets through std::shared_ptr<Packet>, so one test body checks
 * subclasses through the base interface. Comparing in spaced hex makes a failure show the byte
 * that differs.
 */
#include "DeviceControl.h"
#include "DeviceInfo.h"
#include "ChannelInfo.h"
#include "MeasureAll.h"
#include "SimpleRequests.h"
#include "StatusControl.h"

#include <QTest>

#include <memory>

// Lets std::shared_ptr<Packet> be used as a QTest column type and fetched with QFETCH.
Q_DECLARE_METATYPE(std::shared_ptr<Packet>)

namespace {
QByteArray report(const QByteArray& head)
{
    QByteArray bytes = head;
    bytes.resize(Packet::bufferSize, '\0');
    return bytes;
}

// Reads bufferSize bytes straight from the packet's storage, whatever size the packet reports.
QByteArray bytesOf(const Packet& packet)
{
    return QByteArray(reinterpret_cast<const char*>(packet.constData()), Packet::bufferSize);
}

// Expected dump of an all-zero packet: 64 entries, each followed by a space, the last one
// included.
QString zeroHexDump()
{
    return QStringLiteral("0x00 ").repeated(64);
}
} // namespace

class TestPackets : public QObject
{
    Q_OBJECT
private slots:
    // The length passed in is clamped to the buffer: 100 copies 64 bytes, and -5 copies none and
    // leaves 64 zeros.
    void copyingNeverPassesTheBuffer_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("copied");
        QTest::newRow("short") << 10 << 10;
        QTest::newRow("exact") << 64 << 64;
        QTest::newRow("long") << 100 << 64;
        QTest::newRow("negative") << -5 << 0;
    }
    void copyingNeverPassesTheBuffer()
    {
        QFETCH(int, length);
        QFETCH(int, copied);
        // Source bytes run from 1 to 200, so no copied byte is zero and copied bytes can be told
        // apart from the zero fill.
        QByteArray source(200, '\0');
        for (int i = 0; i < source.size(); ++i)
            source[i] = char(i + 1);
        const Packet packet(source.constData(), length);
        QCOMPARE(bytesOf(packet), source.left(copied) + QByteArray(64 - copied, '\0'));

        Packet kept(source.constData(), 64);
        // setData overwrites only the bytes it is given: AA BB, then source bytes 2 to 63 from the
        // first copy.
        kept.setData("\xAA\xBB", 2);
        QCOMPARE(bytesOf(kept), QByteArray("\xAA\xBB") + source.mid(2, 62));
        // Copies the same clamped count from source offset 100; the bytes after that count must
        // keep the earlier contents.
        kept.setData(source.constData() + 100, length);
        QCOMPARE(bytesOf(kept).left(copied), source.mid(100, copied));
        QCOMPARE(bytesOf(kept).mid(copied), (QByteArray("\xAA\xBB") + source.mid(2, 62)).mid(copied));

        // Copy construction and toByteArray must both give the same 64 bytes as the original.
        const Packet copy(packet);
        QCOMPARE(bytesOf(copy), bytesOf(packet));
        QCOMPARE(copy.toByteArray(), bytesOf(packet));
    }

    // Each row pairs a default-built packet with the head its buffer must start with; every byte
    // after the head must be zero.
    void fixedRequestsAndDefaults_data()
    {
        QTest::addColumn<std::shared_ptr<Packet>>("packet");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("DeviceInfo") << std::shared_ptr<Packet>(new DeviceInfo) << QByteArray::fromHex("01");
        QTest::newRow("DeviceControl") << std::shared_ptr<Packet>(new DeviceControl) << QByteArray::fromHex("02");
        QTest::newRow("measuring control") << std::make_shared<Packet>(measuringDeviceControl) << QByteArray::fromHex("02");
        QTest::newRow("ChannelsRequest") << std::shared_ptr<Packet>(new ChannelsRequest) << QByteArray::fromHex("04");
        QTest::newRow("ChannelInfo") << std::shared_ptr<Packet>(new ChannelInfo) << QByteArray::fromHex("04");
        QTest::newRow("MeasureAll") << std::shared_ptr<Packet>(new MeasureAll) << QByteArray::fromHex("05");
        QTest::newRow("StatusControlRequest") << std::shared_ptr<Packet>(new StatusControlRequest) << QByteArray::fromHex("06");
        // The response head puts control 6 in byte 1 and voltage 1800 (0x0708) in bytes 3 and 4,
        // high byte first.
        QTest::newRow("StatusControlResponse") << std::shared_ptr<Packet>(new StatusControlResponse)
                                               << QByteArray::fromHex("06060007080000");
        QTest::newRow("BootModePacket") << std::shared_ptr<Packet>(new BootModePacket) << QByteArray::fromHex("09ab54");
        QTest::newRow("BootModePowerPacket") << std::shared_ptr<Packet>(new BootModePowerPacket)
                                             << QByteArray("\x01RESET");
    }
    void fixedRequestsAndDefaults()
    {
        QFETCH(std::shared_ptr<Packet>, packet);
        QFETCH(QByteArray, head);
        QCOMPARE(bytesOf(*packet).toHex(' '), report(head).toHex(' '));
        QCOMPARE(packet->size(), 64);
        // The descriptor is byte 0 of the buffer, for every row.
        QCOMPARE(packet->descriptor(), quint8(head.at(0)));
    }

    void deviceControlFields()
    {
        DeviceControl request;
        request.setCommand(DeviceControl::CommandTrigDelayed);
        request.setChannelMask(0x0105);
        request.setSampleRate(10000);
        request.setPayloadType(1);
        request.setTriggerDelay(0x1234);
        // Layout shown by the expected bytes: descriptor 02, command 0x10 in byte 1, error in byte
        // 3, channel mask 0x0105 in bytes 4 and 5, sample rate 10000 (0x2710) in bytes 6 and 7,
        // payload type in byte 8, trigger delay 0x1234 in bytes 9 and 10, all high byte first.
        QCOMPARE(bytesOf(request).toHex(' '), report(QByteArray::fromHex("0210000001052710011234")).toHex(' '));

        // The ack reads back as command 0x80, error 7, mask 5, rate 10 and payload type 1; the
        // trigger delay bytes are zero and read as 0.
        const QByteArray ack = report(QByteArray::fromHex("028000070005000a01"));
        const DeviceControl parsed(ack.constData(), ack.size());
        QCOMPARE(parsed.command(), quint8(0x80));
        QCOMPARE(parsed.errorCode(), quint8(7));
        QCOMPARE(parsed.channelMask(), quint16(5));
        QCOMPARE(parsed.sampleRate(), quint16(10));
        QCOMPARE(parsed.payloadType(), quint8(1));
        QCOMPARE(parsed.triggerDelay(), quint16(0));
    }

    void statusFieldsAndByteOrders()
    {
        const StatusControlResponse defaults;
        QCOMPARE(defaults.control(), quint8(6));
        QCOMPARE(defaults.voltage(), quint16(1800));

        StatusControlRequest request;
        request.setControl(0x81);
        request.setVoltage(3300);
        request.setSyncDelay(500);
        // Control 0x81 goes in byte 1, voltage 3300 (0x0CE4) in bytes 3 and 4, and sync delay 500
        // (0x01F4) in bytes 5 and 6, high byte first.
        QCOMPARE(bytesOf(request).toHex(' '), report(QByteArray::fromHex("0681000ce401f4")).toHex(' '));
        const StatusControlRequest& asBase = request;
        QCOMPARE(asBase.control(), quint8(0x81));

        // Floats little-endian, Vout big-endian, in one report.
        QByteArray bytes = report(QByteArray::fromHex("0611800042a5"));
        // The 16 bytes below are these four values as little-endian floats: three measured values,
        // then Vin.
        const float f[4] = {1.5f, -2.25f, 1000.0f, 3.75f};
        const QByteArray floats = QByteArray::fromHex("0000c03f" "000010c0" "00007a44" "00007040");
        QCOMPARE(floats.size(), 16);
        // The floats take bytes 6 to 21, right after the head 06 11 80 00 42 A5.
        bytes.replace(6, 16, floats);
        // Vout sits in bytes 22 and 23, high byte first, so 0xFE then 0x0C reads as the signed
        // value 0xFE0C.
        bytes[22] = char(0xFE);
        bytes[23] = char(0x0C); // -500
        // Byte 24 is the power output state.
        bytes[24] = char(8);
        const StatusControlResponse response(bytes.constData(), bytes.size());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(response.value(i), f[i]);
        QCOMPARE(response.vin(), f[3]);
        QCOMPARE(response.vout(), qint16(-500));
        QVERIFY(response.injected());
        QCOMPARE(response.status(), quint8(0x42));
        QCOMPARE(response.pinState(), quint8(0xA5));
        QCOMPARE(response.powerOutputState(), quint8(8));
        // Value #0 prints with eight decimals and the rest with four; status, pin state and byte 1
        // are printed in binary as well.
        QCOMPARE(response.toString(),
                 QStringLiteral("Descriptor:0x06\ninjected:1\nStatus: 0x42 (01000010)\nPin state: 0xa5 (10100101)\n"
                                "#0: 1.50000000\n#1: -2.2500\n#2: 1000.0000\nVin: 3.7500\nVout: -500.0000\n"
                                "Power output state: 08 (00001000)\nrequest[1]: 00010001\n"));
    }

    void measureAllFields()
    {
        // Bytes 1 to 3 hold a 24-bit counter, high byte first (0x123456); byte 5 = 0x0F splits
        // into channel mask 0x07 (its low three bits) and pin state 0x08.
        const QByteArray bytes = report(QByteArray::fromHex("05123456810f02"));
        const MeasureAll measure(bytes.constData(), bytes.size());
        QCOMPARE(measure.packetCounter(), quint32(0x123456));
        QCOMPARE(measure.status(), quint8(0x81));
        QCOMPARE(measure.channelMask(), quint8(0x07));
        QCOMPARE(measure.pinState(), quint8(0x08));
        QCOMPARE(measure.rows(), quint8(2));
    }

    void textForms_data()
    {
        QTest::addColumn<std::shared_ptr<Packet>>("packet");
        QTest::addColumn<QString>("text");

        // The base form prints the descriptor in hex with no zero padding.
        QTest::newRow("base") << std::shared_ptr<Packet>(new Packet(quint8(0x05))) << QStringLiteral("Descriptor: 0x5");
        QTest::newRow("base no padding") << std::shared_ptr<Packet>(new BootModePacket) << QStringLiteral("Descriptor: 0x9");
        QTest::newRow("channels request") << std::shared_ptr<Packet>(new ChannelsRequest) << QStringLiteral("Descriptor: 0x4");

        DeviceControl control;
        control.setCommand(0x80);
        control.setChannelMask(0x0005);
        control.setSampleRate(10);
        control.setPayloadType(1);
        QTest::newRow("control") << std::shared_ptr<Packet>(new DeviceControl(control))
                                 << QStringLiteral("\nDescriptor:0x02\nCommand: 128\nPayload type: 1\nSample rate: 10\n"
                                                   "Channels: 00000101\nTrig Delay: 0\nError:0\n");
        // Mask 0x0301 prints as 1100000001: at least eight binary digits, more when needed; byte 3
        // holds the error code.
        control.setChannelMask(0x0301);
        control.setTriggerDelay(300);
        control.setByte(3, 9);
        QTest::newRow("control wide mask") << std::shared_ptr<Packet>(new DeviceControl(control))
                                           << QStringLiteral("\nDescriptor:0x02\nCommand: 128\nPayload type: 1\n"
                                                             "Sample rate: 10\nChannels: 1100000001\nTrig Delay: 300\nError:9\n");

        // Counter bytes 00 01 0A give index 266; byte 5 = 0x0F gives pin state 08.
        const QByteArray measure = report(QByteArray::fromHex("0500010a030f"));
        QTest::newRow("measure pin state") << std::shared_ptr<Packet>(new MeasureAll(measure.constData(), 64))
                                           << QStringLiteral("Index: 266\nStatus: 03 (00000011)\nPin State: 08 (00001000)\n");

        // QByteArray::fromHex skips the spaces. Channel 2 is in byte 4, data type in byte 5, base
        // number in byte 6 and min exponent 255 in byte 7; the info text starts at byte 12.
        QByteArray channel = report(QByteArray::fromHex("04000000 0201 00ff"));
        channel.replace(12, 11, "mV,Voltage,");
        QTest::newRow("channel") << std::shared_ptr<Packet>(new ChannelInfo(channel.constData(), 64))
                                 << QStringLiteral("Descriptor:0x04\nChannel: 2\nData type: 1\nBase number: 0\n"
                                                   "Min Exponent: 255\nInfo: mV,Voltage,\n");

        StatusControlRequest request;
        request.setControl(0x0c);
        request.setVoltage(1800);
        QTest::newRow("status request") << std::shared_ptr<Packet>(new StatusControlRequest(request))
                                        << QStringLiteral("Descriptor:0x06\nControl: 0x0c (00001100)\nVoltage:1800\n\n");

        // The serial number 0x3039 in bytes 4 to 7 prints as 12345 padded to nine digits; the info
        // text at byte 8 holds %1, which must come out as it is.
        QByteArray info = report(QByteArray::fromHex("011f6903 00003039"));
        info.replace(8, 9, "100% %1 x");
        const DeviceInfo device(info.constData(), 64);
        QTest::newRow("device info")
            << std::shared_ptr<Packet>(new DeviceInfo(device))
            << QStringLiteral("Descriptor:0x01\nID: 1f\nVersion: 2.05\nChannels: 3\nS/N: 000012345\nInfo: 100% %1 x\nPacket: ")
                   + device.toHexString() + QLatin1Char('\n');
    }
    void textForms()
    {
        QFETCH(std::shared_ptr<Packet>, packet);
        QFETCH(QString, text);
        QCOMPARE(packet->toString(), text);
    }

    void hexDump()
    {
        QCOMPARE(Packet().toHexString(), zeroHexDump());
        const QByteArray bytes = QByteArray::fromHex("ff0a");
        // Bytes print as two lowercase hex digits, and the unset bytes print as zeros.
        QVERIFY(Packet(bytes.constData(), 2).toHexString().startsWith(QStringLiteral("0xff 0x0a 0x00 ")));
    }

    void fullTextFieldsHaveNoTerminator()
    {
        // With no zero byte the text runs to the end of its field: 56 characters for device info
        // and 48 for channel info.
        QByteArray bytes(64, 'A');
        bytes[0] = 1;
        const DeviceInfo info(bytes.constData(), 64);
        QCOMPARE(info.infoText(), QString(56, QLatin1Char('A')));
        bytes[0] = 4;
        const ChannelInfo channel(bytes.constData(), 64);
        QCOMPARE(channel.infoText(), QString(48, QLatin1Char('A')));
    }
};


QTEST_GUILESS_MAIN(TestPackets)
#include "tst_packets.moc"
