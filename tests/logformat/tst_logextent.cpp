#include "GeneratedRun.h"
#include "HeapCount.h"
#include "LogExtent.h"
#include "LogFormat.h"

#include <QTest>

#include <cstring>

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
        const qint64 recordSize = (channels + 1) * qint64(sizeof(double));
        constexpr int records = 7;
        constexpr int rows = 3; // samples per report; the report before record 3 was lost
        for (int rate = 1; rate <= 10000; ++rate) {
            if (!custom && 10000 % rate != 0)
                continue;
            SwapFileHeader header = defaultSwapFileHeader(kind);
            header.channelCount = quint8(channels);
            header.samplePeriod = quint16(10000 / rate);
            header.customRate = custom ? 1 : 0;
            const double ms = 1000.0 / rate;
            const double period = header.samplePeriod * 0.1 / 1000.0;
            QByteArray file = encodeHeaderBlock(header, 0);
            quint64 number = quint64(rate) * 7919 % 100000;
            for (int r = 0; r < records; r += rows) {
                if (r == rows)
                    number += rows;
                for (int i = 0; i < rows && r + i < records; ++i) {
                    file += GeneratedRun::doubleBytes(custom ? double(number) * ms / 1000.0 + i * ms / 1000.0
                                               : double(number) * period + i * period);
                    for (int c = 0; c < channels; ++c)
                        file += GeneratedRun::doubleBytes(12.0 + 0.5 * c + 0.01 * i);
                }
                number += rows;
            }
            QByteArray block(LogFormat::reportSize, '\0');
            encodeStatistics(freshStatistics(), block.data());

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

    // A small log is judged without the heap, and a larger one in memory its thread kept
    // from the log before: readers judge every log they open, and the damage properties
    // judge millions, where memory taken and given back for each log (the 4,999 rates a
    // supply's custom rate can be under its word, a scan's pieces) cost more than the
    // judgment itself, under the sanitizers many times more.
    void aSmallLogIsJudgedWithoutTheHeap_data()
    {
        QTest::addColumn<quint8>("kind");
        QTest::addColumn<quint16>("word");
        QTest::addColumn<int>("customRate"); // 0: dated by the word
        QTest::addColumn<int>("records");
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("cutOff");
        const quint8 supply = LogFormat::PowerSupply;
        const quint8 model600 = LogFormat::PowerSupply600;
        const quint8 analyzer = LogFormat::Analyzer;
        QTest::newRow("supply at 7001 Hz, sound")
            << supply << quint16(1) << 7001 << 40 << QByteArray() << qint64(40) << false;
        QTest::newRow("supply at 7001 Hz, cut in its last record")
            << supply << quint16(1) << 7001 << 40 << QByteArray("cut") << qint64(39) << true;
        QTest::newRow("second model at 3001 Hz, zero fill after its records")
            << model600 << quint16(3) << 3001 << 40 << QByteArray("zeros") << qint64(40) << true;
        QTest::newRow("supply at 100 Hz, sound") << supply << quint16(100) << 0 << 40 << QByteArray() << qint64(40) << false;
        QTest::newRow("analyzer at 1 kHz, sound") << analyzer << quint16(10) << 0 << 40 << QByteArray() << qint64(40) << false;
        QTest::newRow("analyzer at 1 kHz, cut in its last record")
            << analyzer << quint16(10) << 0 << 40 << QByteArray("cut") << qint64(39) << true;
        // 20000 records of 24 bytes: read into memory of the heap.
        QTest::newRow("analyzer at 1 kHz, 20000 records, sound")
            << analyzer << quint16(10) << 0 << 20000 << QByteArray() << qint64(20000) << false;
        QTest::newRow("supply at 7001 Hz, 20000 records, cut in its last record")
            << supply << quint16(1) << 7001 << 20000 << QByteArray("cut") << qint64(19999) << true;
    }
    void aSmallLogIsJudgedWithoutTheHeap()
    {
        QFETCH(quint8, kind);
        QFETCH(quint16, word);
        QFETCH(int, customRate);
        QFETCH(int, records);
        QFETCH(QByteArray, damage);
        QFETCH(qint64, count);
        QFETCH(bool, cutOff);
        GeneratedRun::Kind drawn{"judged", kind, 2, word, records, GeneratedRun::supplyVolts};
        drawn.customRate = customRate;
        const GeneratedRun::Log run(drawn);
        QByteArray file = run.sound();
        if (damage == "cut")
            file = run.head + run.records.left(run.records.size() - 5);
        else if (damage == "zeros")
            file = run.head + run.records + QByteArray(4096, '\0');
        const SwapFileHeader header = decodeHeader(file.constData());
        const LogExtent::ByteReader read = [&file](qint64 offset, qint64 length, char* out) {
            if (offset < 0 || length < 0 || offset + length > file.size())
                return false;
            std::memcpy(out, file.constData() + offset, size_t(length));
            return true;
        };
        // The first judgment sets up what the rule keeps from one log to the next.
        LogExtent::findRecords(file.size(), header, read);
        long allocations = 0;
        LogExtent::Records found;
        {
            const HeapCount heap;
            found = LogExtent::findRecords(file.size(), header, read);
            allocations = heap.allocations();
        }
        QCOMPARE(found.count, count);
        QCOMPARE(found.cutOff, cutOff);
        QCOMPARE(allocations, 0L);
    }

    // A judgment holds for the file it was made from: the same name, stamp and header,
    // and the same bytes where it rests, the last record it takes and the file's last
    // 120 bytes. Each check reads those two ranges again and nothing else; a byte changed
    // in them has the log judged afresh, as another stamp does without a read. Bytes
    // elsewhere are the stamp's to tell, and bytes that cannot be read now are the
    // failing read's.
    void judgmentRestsOnTheBytesAtTheEnd_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<qint64>("changedAt"); // the changed byte, counted back from the end; 0: none
        QTest::addColumn<bool>("otherStamp");
        QTest::addColumn<bool>("unreadable"); // every read fails at the check
        QTest::addColumn<bool>("holds");
        // 2 channels: records of 24 bytes.
        QTest::newRow("sound, as judged") << true << qint64(0) << false << false << true;
        QTest::newRow("sound, end block") << true << qint64(1) << false << false << false;
        QTest::newRow("sound, last record's value") << true << qint64(121) << false << false << false;
        QTest::newRow("sound, last record's key") << true << qint64(120 + 24) << false << false << false;
        QTest::newRow("sound, the record before") << true << qint64(120 + 25) << false << false << true;
        QTest::newRow("sound, another stamp") << true << qint64(0) << true << false << false;
        QTest::newRow("sound, unreadable now") << true << qint64(0) << false << true << true;
        // Cut off 10 bytes into a record: the last 120 bytes hold those and the records
        // before, the last whole record ends 10 bytes before the end.
        QTest::newRow("cut off, as judged") << false << qint64(0) << false << false << true;
        QTest::newRow("cut off, partial record") << false << qint64(1) << false << false << false;
        QTest::newRow("cut off, last record's key") << false << qint64(10 + 24) << false << false << false;
        QTest::newRow("cut off, another stamp") << false << qint64(0) << true << false << false;
    }
    void judgmentRestsOnTheBytesAtTheEnd()
    {
        QFETCH(bool, sound);
        QFETCH(qint64, changedAt);
        QFETCH(bool, otherStamp);
        QFETCH(bool, unreadable);
        QFETCH(bool, holds);
        const GeneratedRun::Log run(
            GeneratedRun::Kind{"judged", LogFormat::Analyzer, 2, 10, 40, GeneratedRun::everyday});
        QByteArray file = sound ? run.sound() : run.head + run.records + QByteArray(10, '\x5a');
        const SwapFileHeader header = decodeHeader(file.constData());
        QVector<QPair<qint64, qint64>> reads;
        bool failing = false;
        const LogExtent::ByteReader read = [&file, &reads, &failing](qint64 offset, qint64 length, char* out) {
            reads.append({offset, length});
            if (failing || offset < 0 || length < 0 || offset + length > file.size())
                return false;
            std::memcpy(out, file.constData() + offset, size_t(length));
            return true;
        };
        FileStamp stamp;
        stamp.known = true;
        stamp.size = file.size();
        const LogExtent::Records records = LogExtent::findRecords(file.size(), header, read);
        QCOMPARE(records.count, qint64(40));
        QCOMPARE(records.cutOff, !sound);
        const LogExtent::Judgment judged = LogExtent::judgment("log.talvo", stamp, header, records, read);

        if (changedAt > 0)
            file[int(file.size() - changedAt)] = char(file.at(int(file.size() - changedAt)) ^ 0x01);
        if (otherStamp)
            stamp.modifiedNanoseconds += 1;
        failing = unreadable;
        reads.clear();
        QCOMPARE(judged.holdsFor("log.talvo", stamp, header, read), holds);
        const qint64 lastRecord = LogFormat::headerBlockSize + 39 * 24;
        const QVector<QPair<qint64, qint64>> expected =
            otherStamp ? QVector<QPair<qint64, qint64>>{}
                       : QVector<QPair<qint64, qint64>>{{lastRecord, 24}, {file.size() - 120, 120}};
        QCOMPARE(reads, expected);
    }
};

QTEST_GUILESS_MAIN(TestLogExtent)
#include "tst_logextent.moc"
