/*
 * Builds synthetic supply logs in memory for each sample rate from 1 to 10000 Hz and checks what
 * the extent reader reports for them. Each log is a header block followed by seven records, each a
 * key and one double per channel, written in reports of three. Four variants of each log are
 * passed to GeneratedRun::extentOf with its header. The record count and cut-off flag it returns
 * are compared with the expected pair.
 */
#include "GeneratedRun.h"
#include "LogExtent.h"
#include "LogRecord.h"

#include <QtTest>

// The extent rule read directly, over every rate a supply logs at: a log dated either
// way opens whole when sound and up to its last whole record when cut off.
class TestLogExtent : public QObject
{
    Q_OBJECT

private slots:
    void supplyLogsOpenWholeAtEveryRate_data()
    {
        QTest::addColumn<quint8>("kind");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("custom"); // dated at 1000/rate ms; else by the word
        QTest::newRow("custom rate, 1 channel") << quint8(LogFormat::PowerSupply) << 1 << true;
        QTest::newRow("custom rate, second model, 3 channels") << quint8(LogFormat::PowerSupply600) << 3 << true;
        QTest::newRow("rate that divides 10000 Hz") << quint8(LogFormat::PowerSupply) << 2 << false;
    }
    void supplyLogsOpenWholeAtEveryRate()
    {
        QFETCH(quint8, kind);
        QFETCH(int, channels);
        QFETCH(bool, custom);
        // A record is the key plus one double per channel, so 3 channels give 4 × 8 = 32 bytes.
        const qint64 recordSize = (channels + 1) * qint64(sizeof(double));
        constexpr int records = 7;
        constexpr int rows = 3; // samples per report; the report before record 3 was lost
        for (int rate = 1; rate <= 10000; ++rate) {
            // Rates that do not divide 10000 are tried only with the custom flag, since the
            // integer period could not represent them exactly.
            if (!custom && 10000 % rate != 0)
                continue;
            SwapFileHeader header = defaultSwapFileHeader(kind);
            header.channelCount = quint8(channels);
            // The period is in tenths of a millisecond and truncates: 3 Hz gives 3333, a key step
            // of 0.3333 s rather than 1/3 s.
            header.samplePeriod = quint16(10000 / rate);
            header.customRate = custom ? 1 : 0;
            // Custom logs step their keys by ms / 1000 seconds; the others by the truncated
            // samplePeriod converted to seconds.
            const double ms = 1000.0 / rate;
            const double period = header.samplePeriod * 0.1 / 1000.0;
            QByteArray file = encodeHeaderBlock(header, 0);
            // The first sample number varies with the rate (rate × 7919 modulo 100000), so the
            // keys do not start at zero.
            quint64 number = quint64(rate) * 7919 % 100000;
            for (int r = 0; r < records; r += rows) {
                // Before the second report the number skips one extra report's worth, leaving a
                // gap of three samples in the keys.
                if (r == rows)
                    number += rows;
                // The last report holds a single record, since 7 is not a multiple of 3.
                for (int i = 0; i < rows && r + i < records; ++i) {
                    file += GeneratedRun::doubleBytes(custom ? double(number) * ms / 1000.0 + i * ms / 1000.0
                                               : double(number) * period + i * period);
                    for (int c = 0; c < channels; ++c)
                        file += GeneratedRun::doubleBytes(12.0 + 0.5 * c + 0.01 * i);
                }
                number += rows;
            }
            // The end block is a report-sized buffer holding freshly initialised statistics.
            QByteArray block(LogFormat::reportSize, '\0');
            encodeStatistics(freshStatistics(), block.data());

            // Cutting half a record off the end leaves six whole records, counted as cut off; a
            // missing or zeroed end block also counts as cut off but keeps all seven.
            const struct
            {
                const char* damage;
                QByteArray bytes;
                qint64 count;
                bool cutOff;
            } cases[] = {
                {"sound", file + block, records, false},
                {"no end block", file, records, true},
                {"end block zeroed", file + QByteArray(LogFormat::reportSize, '\0'), records, true},
                {"cut in its last record", file.left(file.size() - recordSize / 2), records - 1, true},
            };
            for (const auto& c : cases) {
                const LogExtent::Records found = GeneratedRun::extentOf(c.bytes, header);
                const QByteArray what = QByteArray::number(rate) + " Hz, " + c.damage;
                QVERIFY2(found.count == c.count && found.cutOff == c.cutOff,
                         what + ": " + QByteArray::number(found.count) + (found.cutOff ? " cut off" : " sound"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestLogExtent)
#include "tst_logextent.moc"
