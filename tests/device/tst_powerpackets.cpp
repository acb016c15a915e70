/*
 * Tests for the power-supply packets, whose reports carry 7 in byte 0, a length in byte 1 and a
 * command code in byte 2: the header each request builds, what reset restores, how received
 * reports and copies between subclasses keep their bytes, and how the size is clamped. Further
 * tests cover the version and measurement text, the LOG command built from a rate and channel
 * list, text reports of 65 bytes, and replies read as text. receivedReport() fills every byte with
 * a distinct value, so any byte a constructor or reset rewrites is plain to see.
 */
#include "PowerPackets.h"

#include <QTest>

#include <memory>

// Lets std::shared_ptr<PowerPacket> be used as a QTest column type.
Q_DECLARE_METATYPE(std::shared_ptr<PowerPacket>)

namespace {
QByteArray report(const QByteArray& head)
{
    QByteArray bytes = head;
    bytes.resize(Packet::bufferSize, '\0');
    return bytes;
}

QByteArray bytesOf(const Packet& packet)
{
    return QByteArray(reinterpret_cast<const char*>(packet.constData()), Packet::bufferSize);
}

// A received report with every payload byte set, so resets show what they keep.
QByteArray receivedReport(quint8 lengthByte, quint8 code)
{
    QByteArray bytes(64, '\0');
    // Values 0x80 to 0xBF: none is zero and each differs from the headers under test.
    for (int i = 0; i < 64; ++i)
        bytes[i] = char(0x80 + i);
    bytes[0] = 7;
    bytes[1] = char(lengthByte);
    bytes[2] = char(code);
    return bytes;
}
} // namespace

class TestPowerPackets : public QObject
{
    Q_OBJECT
private slots:
    void constructedRequests_data()
    {
        QTest::addColumn<std::shared_ptr<PowerPacket>>("packet");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("dataOffset");
        auto get = std::make_shared<PowerGetPacket>();
        auto set = std::make_shared<PowerSetPacket>();
        auto data = std::make_shared<PowerDataPacket>();
        // A plain packet has only 07 40 (id 7, length 64); its descriptor reads 0 and it has no
        // data offset, hence -1.
        QTest::newRow("plain") << std::make_shared<PowerPacket>() << QByteArray::fromHex("0740") << -1;
        QTest::newRow("settings request") << std::shared_ptr<PowerPacket>(get) << QByteArray::fromHex("07400a") << get->dataOffset;
        QTest::newRow("settings write") << std::shared_ptr<PowerPacket>(set) << QByteArray::fromHex("07400b") << set->dataOffset;
        QTest::newRow("data request") << std::shared_ptr<PowerPacket>(data) << QByteArray::fromHex("07400c") << data->dataOffset;
    }
    void constructedRequests()
    {
        QFETCH(std::shared_ptr<PowerPacket>, packet);
        QFETCH(QByteArray, head);
        QFETCH(int, dataOffset);
        QCOMPARE(bytesOf(*packet).toHex(' '), report(head).toHex(' '));
        QCOMPARE(packet->size(), 64);
        QCOMPARE(packet->toByteArray(), report(head));
        QCOMPARE(packet->descriptor(), quint8(head.size() > 2 ? head.at(2) : 0));
        // For these packets the text form is the hex dump.
        QCOMPARE(packet->toString(), packet->toHexString());
        // The data request keeps its data from byte 2, the settings get and set from byte 3.
        if (dataOffset >= 0)
            QCOMPARE(dataOffset, head.at(2) == 0x0c ? 2 : 3);

        // A reset of a filled packet gives the same bytes again.
        const QByteArray filled = receivedReport(0x40, quint8(head.size() > 2 ? head.at(2) : 0x30));
        packet->setData(filled.constData(), filled.size());
        // Subclasses' reset brings back their built header, while a plain packet's reset leaves
        // the received bytes as they were.
        packet->reset();
        if (head.size() > 2)
            QCOMPARE(bytesOf(*packet).toHex(' '), report(head).toHex(' '));
        else
            QCOMPARE(bytesOf(*packet), filled);
    }

    void displayOptionsOfANewDataPacket()
    {
        const PowerDataPacket data;
        QVERIFY(data.celsius);
        QVERIFY(data.clock24h);
        QVERIFY(data.dateFormat.isEmpty());
    }

    void receivedReportsAreForcedToFullLength()
    {
        // The length byte says 0x10, but the constructor writes 07 40 over bytes 0 and 1 and keeps
        // the rest, descriptor 0x31 included.
        const QByteArray bytes = receivedReport(0x10, 0x31);
        const PowerPacket packet(bytes.constData(), bytes.size());
        QCOMPARE(packet.size(), 64);
        QCOMPARE(packet.toByteArray(), QByteArray::fromHex("0740") + bytes.mid(2));
        QCOMPARE(packet.descriptor(), quint8(0x31));

        // Copies keep the whole report over their own header.
        const PowerGetPacket settings(packet);
        QCOMPARE(bytesOf(settings), bytesOf(packet));
        QCOMPARE(settings.dataOffset, 3);
        const PowerDataPacket data(packet);
        QCOMPARE(bytesOf(data), bytesOf(packet));
        QCOMPARE(data.dataOffset, 2);
        // Built from a get packet, a set packet takes its own code 0x0B in byte 2; bytes from 3 on
        // are kept.
        const PowerSetPacket write(settings);
        QCOMPARE(write.descriptor(), quint8(0x0B));
        QCOMPARE(bytesOf(write).mid(3), bytesOf(settings).mid(3));

        // A measurement report's reset rewrites the header only.
        MeasurePower measure(packet);
        // Breaks the length byte; resetting through a PowerPacket reference must restore 0x40 and
        // leave every other byte alone.
        measure.setByte(1, 0x22);
        static_cast<PowerPacket&>(measure).reset();
        QCOMPARE(bytesOf(measure), bytesOf(packet));
    }

    void sizeStaysInsideTheBuffer_data()
    {
        QTest::addColumn<int>("lengthByte");
        QTest::addColumn<int>("size");
        // The size follows byte 1 up to 64; 0xFF is cut to 64, and 0 gives an empty byte array.
        QTest::newRow("short") << 0x10 << 16;
        QTest::newRow("full") << 0x40 << 64;
        QTest::newRow("beyond") << 0xff << 64;
        QTest::newRow("zero") << 0 << 0;
    }
    void sizeStaysInsideTheBuffer()
    {
        QFETCH(int, lengthByte);
        QFETCH(int, size);
        PowerPacket packet;
        packet.setByte(1, quint8(lengthByte));
        QCOMPARE(packet.size(), size);
        QCOMPARE(packet.toByteArray(), bytesOf(packet).left(size));
    }

    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("text");
        // Version is byte 37 and byte 38; a minor below 10 gets a leading zero, minor 0 prints as
        // a single 0.
        QTest::newRow("minor zero") << 2 << 0 << "2.0";
        QTest::newRow("one digit minor") << 2 << 7 << "2.07";
        QTest::newRow("two digit minor") << 1 << 10 << "1.10";
        QTest::newRow("large") << 255 << 255 << "255.255";
    }
    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, text);
        PowerDataPacket data;
        data.setByte(37, quint8(major));
        data.setByte(38, quint8(minor));
        QCOMPARE(data.versionText(), text);
    }

    void measurementTextForm()
    {
        // Bytes 3 to 5 (00 01 02) give counter 258, and byte 6 gives 5 samples.
        const QByteArray bytes = report(QByteArray::fromHex("074031000102 05"));
        const MeasurePower measure(bytes.constData(), bytes.size());
        QCOMPARE(measure.packetCounter(), quint32(0x102));
        QCOMPARE(measure.toString(), QStringLiteral("Index: 258\nSamples: 5\n"));
    }

    void logCommand_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<QString>("command");
        // LOG, the rate, one C, then one hex digit per channel in list order (12 becomes C, 13
        // becomes D); an empty list or a channel of 16 or more gives an empty string.
        QTest::newRow("three channels") << "100" << QList<int>{1, 3, 12} << "LOG100C13C\n";
        QTest::newRow("list order kept") << "10" << QList<int>{13, 0} << "LOG10CD0\n";
        QTest::newRow("no channel") << "100" << QList<int>{} << "";
        QTest::newRow("no single digit") << "100" << QList<int>{1, 16} << "";
    }
    void logCommand()
    {
        QFETCH(QString, rate);
        QFETCH(QList<int>, channels);
        QFETCH(QString, command);
        QCOMPARE(powerLogCommand(rate, channels), command);
    }

    void textReports_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("status") << PowerCommand::Status << QByteArray("\x07\x06POWER\n");
        QTest::newRow("stop") << PowerCommand::Stop << QByteArray("\x07\x08LOGSTOP\n");
        // 63 characters is the most one report holds; 64, or none, gives an empty result.
        QTest::newRow("longest") << QString(63, QLatin1Char('X')) << QByteArray("\x07\x3f") + QByteArray(63, 'X');
        QTest::newRow("too long") << QString(64, QLatin1Char('X')) << QByteArray();
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void textReports()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, head);
        QByteArray expected = head;
        // A non-empty report is 7, the text length, the text, then zeros up to 65 bytes.
        if (!head.isEmpty())
            expected.resize(65, '\0');
        QCOMPARE(powerTextReport(text).toHex(' '), expected.toHex(' '));
    }

    void textReplies()
    {
        const QByteArray on = report(QByteArray("\x07\x40ON\r\n"));
        const PowerPacket reply(on.constData(), on.size());
        // A reply whose bytes from 2 on hold text is a text reply; a fresh settings request, with
        // code 0x0A in byte 2, is not.
        QVERIFY(reply.isTextReply());
        QCOMPARE(reply.replyText(), QStringLiteral("ON\r\n"));
        QVERIFY(!PowerGetPacket().isTextReply());

        QByteArray full(64, 'Z');
        const PowerPacket unterminated(full.constData(), full.size());
        // The constructor forces bytes 0 and 1, so the text is bytes 2 to 63: 62 characters with
        // no terminator.
        QCOMPARE(unterminated.replyText(), QString(62, QLatin1Char('Z')));
    }
};

QTEST_GUILESS_MAIN(TestPowerPackets)
#include "tst_powerpackets.moc"
