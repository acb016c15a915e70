#include "Book.h"
#include "GeneratedLogs.h"
#include "LogExtent.h"
#include "ReaderErrors.h"
#include "RowText.h"
#include "SwapFile.h"
#include "TestLogs.h"

#include <QBuffer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <numeric>

using namespace TestLogs;

namespace {
// 2023-11-14 22:13:20.123 UTC
constexpr qint64 created = 1700000000123;
const QString mu = QString(QChar(0x03BC));

ConvertOptions csvOptions(bool relative, bool header, char separator = ',', qint64 start = 0, qint64 duration = -1)
{
    ConvertOptions o;
    o.relativeTime = relative;
    o.addHeader = header;
    o.separator = separator;
    o.startSec = start;
    o.duration = duration;
    o.version = 4;
    o.startTimeMs = created;
    return o;
}
} // namespace

Q_DECLARE_METATYPE(ConvertOptions)

class TestConverterCsv : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void timeTexts_data()
    {
        QTest::addColumn<qint64>("baseMs");
        QTest::addColumn<double>("key");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("text");
        const qint64 noon = QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0, 700), Qt::UTC).toMSecsSinceEpoch();
        QTest::newRow("10 kHz pads to 4") << noon << 0.2 << 1 << "12:00:00:0900";
        QTest::newRow("carry into the next second") << noon << 0.5 << 10 << "12:00:01:0200";
        QTest::newRow("key rounded below 0.3 s") << noon << 0.29999999999999998 << 100 << "12:00:01:000";
        QTest::newRow("period 1000 pads to 2") << noon << 1.0 << 1000 << "12:00:01:700";
        QTest::newRow("slow rate, no padding") << noon << 2.25 << 5000 << "12:00:02:950";
        QTest::newRow("slowest custom rate, no padding") << noon << 6.5535 << 65535 << "12:00:07:253";
        QTest::newRow("no clock base") << qint64(-1) << 1.5 << 1 << ":0500";
        const qint64 late = QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59, 998), Qt::UTC).toMSecsSinceEpoch();
        QTest::newRow("past midnight") << late << 0.0035 << 10 << "00:00:00:0001";
        QTest::newRow("a day and more") << noon << 86401.25 << 100 << "12:00:01:950";
        QTest::newRow("before 1970") << qint64(0) << -1.5 << 10 << "23:59:58:0500";
        QTest::newRow("no number") << noon << qQNaN() << 1 << "12:00:00:0700";
    }
    void timeTexts()
    {
        QFETCH(qint64, baseMs);
        QFETCH(double, key);
        QFETCH(int, period);
        QFETCH(QString, text);
        const QDateTime base = baseMs < 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(baseMs, Qt::UTC);
        QCOMPARE(timeText(base, key, quint16(period)), text);
        // What the conversions append, and the same time formatted through Qt's calendar.
        std::string appended = "x";
        ClockTimeText(base, quint16(period)).append(appended, key);
        QCOMPARE(QString::fromStdString(appended), "x" + text);
        if (base.isValid()) {
            const QTime at = base.addMSecs(keyMilliseconds(key)).time();
            QCOMPARE(text.section(':', 0, 2), at.toString(Qt::ISODate));
            QCOMPARE(text.section(':', 3).toInt(), at.msec());
        }
    }

    // The time of day of a base anywhere in 64 bits (a damaged header) plus a key,
    // reckoned exactly, without overflowing.
    void clockTimeOfAnyBase_data()
    {
        QTest::addColumn<qint64>("baseMs");
        QTest::addColumn<double>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("lowest, key before it") << std::numeric_limits<qint64>::min() << -1.0 << "16:47:03:0192";
        QTest::newRow("lowest, key after it") << std::numeric_limits<qint64>::min() << 1.5 << "16:47:05:0692";
        QTest::newRow("highest, key after it") << std::numeric_limits<qint64>::max() << 1.0 << "07:12:56:0807";
    }
    void clockTimeOfAnyBase()
    {
        QFETCH(qint64, baseMs);
        QFETCH(double, key);
        QFETCH(QString, text);
        const QDateTime base = QDateTime::fromMSecsSinceEpoch(baseMs, Qt::UTC);
        QVERIFY(base.isValid());
        QCOMPARE(timeText(base, key, 1), text);
    }

    void clockTimeNeverGoesBack()
    {
        const QDateTime base = QDateTime::fromMSecsSinceEpoch(created, Qt::UTC);
        QString previous;
        for (int n = 0; n < 3000; ++n) {
            const QString text = timeText(base, n * 0.0007, 7);
            QVERIFY2(text >= previous, qPrintable(previous + " then " + text));
            previous = text;
        }
    }

    void fixedDecimalsMatchQt()
    {
        for (double v : {0.0, 1.5, -2.00005, 0.125, 3.3, 12345.678949, -0.00004, 1e15, 0.30000000000000004}) {
            std::string s;
            appendFixed4(s, v);
            QCOMPARE(QString::fromStdString(s), QString::number(v, 'f', 4));
        }
    }

    void sheetTitles()
    {
        QCOMPARE(sheetTitle(QStringLiteral("a*b/c:d?e[f\\g]h")), QStringLiteral("a_b_c_d_e_f_g_h"));
        QCOMPARE(sheetTitle(QString(40, QLatin1Char('x'))).size(), 31);
        QCOMPARE(sheetSpanTitle(60, 60), QStringLiteral("60s-120s"));
        QCOMPARE(spanOfKey(60.0001, 0, 60).index, qint64(1));
        QCOMPARE(spanOfKey(250.0, 0, 100).index, qint64(2));
        QCOMPARE(spanOfKey(65.0001, 5, 60).from(5, 60), qint64(65));
        // A new sheet is titled from the whole seconds of the record that passed the last
        // one's end; after a gap, from the start of the span that record opens.
        const auto split = [](double key, qint64 current, qint64 start, qint64 size) {
            const SheetSplit s = splitAt(key, SheetSpan{current}, start, size);
            return QPair<qint64, qint64>(s.span.index, s.titleFrom);
        };
        QCOMPARE(split(60.0001, 0, 0, 60), (QPair<qint64, qint64>(1, 60)));
        QCOMPARE(split(101.0, 0, 0, 100), (QPair<qint64, qint64>(1, 101)));
        QCOMPARE(split(66.0, 0, 5, 60), (QPair<qint64, qint64>(1, 66)));
        QCOMPARE(split(5.0, 0, 0, 2), (QPair<qint64, qint64>(2, 4)));
        QCOMPARE(split(1e300, maxSpanSeconds / 100, 0, 100),
                 (QPair<qint64, qint64>(maxSpanSeconds / 100 + 1, maxSpanSeconds + 100)));
        // Damaged keys: no overflow, and titles short enough that neighbours differ.
        const double inf = std::numeric_limits<double>::infinity();
        for (double key : {1e300, inf, 3e15}) {
            const SheetSpan span = spanOfKey(key, 0, 100);
            QCOMPARE(span.index, maxSpanSeconds / 100);
            const QString title = sheetSpanTitle(span.from(0, 100), 100);
            QCOMPARE(sheetTitle(title), title);
            QVERIFY(sheetTitle(sheetSpanTitle((span.index + 1) * 100, 100)) != title);
        }
        QCOMPARE(spanOfKey(std::nan(""), 0, 100).index, qint64(0));
        QCOMPARE(keyMilliseconds(2.5), qint64(2500));
        for (double key : {std::nan(""), inf, -inf, 1e300, -1e300})
            QCOMPARE(keyMilliseconds(key), qint64(0));
        QCOMPARE(fieldSeparator('\0'), std::string(", "));
        QCOMPARE(fieldSeparator(';'), std::string("; "));
        QCOMPARE(fieldSeparator('\t'), std::string("\t"));
    }

    void csvText_data()
    {
        QTest::addColumn<quint8>("mask");
        QTest::addColumn<int>("version");
        QTest::addColumn<qint64>("creation");
        QTest::addColumn<ConvertOptions>("options");
        QTest::addColumn<QString>("text");
        QTest::newRow("relative with header")
            << quint8(0x07) << 4 << created << csvOptions(true, true)
            << "Time:sec, #0:" + mu + "A, #1:mV, #2:mV\n"
               "0.0000, 0.2500, 1.2500, 2.2500\n"
               "0.0010, 0.2600, 1.2600, 2.2600\n"
               "0.0020, 0.2700, 1.2700, 2.2700\n";
        QTest::newRow("clock time with header")
            << quint8(0x07) << 4 << created << csvOptions(false, true)
            << "Start time 22:13:20, #0:" + mu + "A, #1:mV, #2:mV\n"
               "22:13:20:0123, 0.2500, 1.2500, 2.2500\n"
               "22:13:20:0124, 0.2600, 1.2600, 2.2600\n"
               "22:13:20:0125, 0.2700, 1.2700, 2.2700\n";
        QTest::newRow("semicolon, one voltage channel, no header")
            << quint8(0x02) << 4 << created << csvOptions(true, false, ';')
            << "0.0000; 0.2500\n0.0010; 0.2600\n0.0020; 0.2700\n";
        QTest::newRow("version 1 asked for clock time keeps seconds")
            << quint8(0x01) << 1 << created << csvOptions(false, true)
            << "Time:sec, #0:" + mu + "A\n0.0000, 0.2500\n0.0010, 0.2600\n0.0020, 0.2700\n";
        // A start time no clock can have written is a damaged header: the log has no
        // clock time, as in version 1.
        for (qint64 damaged : {std::numeric_limits<qint64>::min(), qint64(-1), std::numeric_limits<qint64>::max()})
            QTest::addRow("start time %lld asked for clock time keeps seconds", damaged)
                << quint8(0x01) << 4 << damaged << csvOptions(false, true)
                << "Time:sec, #0:" + mu + "A\n0.0000, 0.2500\n0.0010, 0.2600\n0.0020, 0.2700\n";
    }
    void csvText()
    {
        QFETCH(quint8, mask);
        QFETCH(int, version);
        QFETCH(qint64, creation);
        QFETCH(ConvertOptions, options);
        QFETCH(QString, text);
        const QString log = writeLog(path(QStringLiteral("csv.talvo")), mask, 3, 10, creation, version);
        SwapFile reader;
        QSignalSpy errors(&reader, &SwapFile::swapFileError);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(reader.toCsv(log, options, &out));
        QCOMPARE(QString::fromUtf8(out.data()), text);
        QCOMPARE(errors.size(), 0);
    }

    // The converter takes the analyzer's logs only: a supply's log (of either model, in
    // volts, amperes and degrees) is refused in words, never headed in µA and mV.
    void supplyLogsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("xlsx");
        SwapFileHeader first = header(0x03, 10);
        first.deviceKind = LogFormat::PowerSupply;
        first.fahrenheit = 1;
        const QByteArray firstModel = logBytes(first, created, records(3, 10, 2));
        const QByteArray secondModel = logBytes(header600(1u << 3 | 1u << 17), created, records(3, 10, 2));
        QTest::newRow("first model, csv") << firstModel << false;
        QTest::newRow("first model, xlsx") << firstModel << true;
        QTest::newRow("second model, csv") << secondModel << false;
        QTest::newRow("second model, xlsx") << secondModel << true;
    }
    void supplyLogsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, xlsx);
        const QString log = path(QStringLiteral("supply.vendrake"));
        QVERIFY(writeFile(log, bytes));
        SwapFile reader;
        QSignalSpy errors(&reader, &SwapFile::swapFileError);
        QVERIFY(!reader.open(log).valid);
        ConvertOptions options = csvOptions(true, true);
        options.addCellNames = true;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        Book book;
        QVERIFY(xlsx ? !reader.toXlsx(log, options, book.workbook()) : !reader.toCsv(log, options, &out));
        QCOMPARE(errors.size(), 2);
        for (const QList<QVariant>& error : errors)
            QCOMPARE(error.first().toInt(), int(SupplyLog));
        QCOMPARE(readerErrorText(SupplyLog), QStringLiteral("A power supply log: only analyzer logs are converted"));
        QVERIFY(out.data().isEmpty());
    }

    // A log cut off anywhere converts every whole record it holds, never fewer: the last
    // bytes of a cut-off log are samples, not a report block. A sound log converts as ever.
    // Its summary reads a sound log's end alone, and its conversion reads every record once.
    void cutOffLogsConvertEveryWholeRecord_data()
    {
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<qint64>("held");
        QTest::addColumn<bool>("cutOff");
        // 40 records of channels 0 to 2: 32 bytes each.
        QTest::newRow("sound") << qint64(632 + 40 * 32) << qint64(40) << false;
        QTest::newRow("inside a record") << qint64(512 + 25 * 32 + 13) << qint64(25) << true;
        QTest::newRow("record size lines up with the end block") << qint64(512 + 25 * 32 + 24) << qint64(25) << true;
        QTest::newRow("no end block") << qint64(512 + 40 * 32) << qint64(40) << true;
        QTest::newRow("end block cut short") << qint64(512 + 40 * 32 + 60) << qint64(40) << true;
        QTest::newRow("one record") << qint64(512 + 32 + 5) << qint64(1) << true;
    }
    void cutOffLogsConvertEveryWholeRecord()
    {
        QFETCH(qint64, fileSize);
        QFETCH(qint64, held);
        QFETCH(bool, cutOff);
        const QByteArray sound = logBytes(header(0x07, 10), created, records(40, 10, 3));
        QCOMPARE(sound.size(), 632 + 40 * 32);
        const QString name = path(QStringLiteral("cut.talvo"));
        QVERIFY(writeFile(name, sound.left(fileSize)));
        qint64 before = LogExtent::bytesRead();
        SwapFile reader;
        QSignalSpy errors(&reader, &SwapFile::swapFileError);
        const LogSummary summary = reader.open(name);
        const qint64 opening = LogExtent::bytesRead() - before;
        QVERIFY(summary.valid);
        QCOMPARE(summary.cutOff, cutOff);
        QCOMPARE(summary.recordCount, held);
        QCOMPARE(summary.endTime, (held - 1) * 0.001);
        // A sound log's last records and its report block; a cut-off one read to its end.
        if (!cutOff)
            QVERIFY2(opening <= 4 * 32 + 120, qPrintable(QString::number(opening)));

        before = LogExtent::bytesRead();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(reader.toCsv(name, csvOptions(true, false), &out));
        QCOMPARE(errors.size(), 0);
        // Every record once, and the end again, with the sector where the bytes after
        // the last sample begin (were it lost, that sample would go with it).
        const qint64 converting = LogExtent::bytesRead() - before;
        QVERIFY2(converting >= held * 32 && converting <= fileSize - 512 + 4 * 32 + 120 + 512,
                 qPrintable(QString::number(converting)));
        QCOMPARE(reader.converted().cutOff, cutOff);
        QCOMPARE(reader.converted().recordCount, held);
        QByteArray expected;
        for (qint64 k = 0; k < held; ++k)
            expected += QStringLiteral("%1, %2, %3, %4\n")
                            .arg(k * 0.001, 0, 'f', 4)
                            .arg(valueAt(k * 0.001, 0), 0, 'f', 4)
                            .arg(valueAt(k * 0.001, 1), 0, 'f', 4)
                            .arg(valueAt(k * 0.001, 2), 0, 'f', 4)
                            .toUtf8();
        QCOMPARE(out.data(), expected);
    }

    // Every analyzer file of the generated logs converts exactly the samples it holds: no
    // zero fill and no byte of an end block becomes a row, and no sample is lost; one of
    // no sample converts to an empty table. A supply's log is refused whole.
    void damagedLogsConvertTheirSamples_data() { GeneratedLogs::addRows(); }
    void damagedLogsConvertTheirSamples()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint8, kind);
        QFETCH(qint64, records);
        QFETCH(double, lastKey);
        QFETCH(bool, cutOff);
        const QString name = path(QStringLiteral("damaged.talvo"));
        QVERIFY(writeFile(name, bytes));

        SwapFile reader;
        QSignalSpy errors(&reader, &SwapFile::swapFileError);
        const LogSummary summary = reader.open(name);
        if (kind != LogFormat::Analyzer) {
            QVERIFY(!summary.valid);
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors.first().first().toInt(), int(SupplyLog));
            return;
        }
        QVERIFY(summary.valid);

        QBuffer out;
        out.open(QIODevice::WriteOnly);
        const bool converted = reader.toCsv(name, csvOptions(true, false), &out);
        QList<QByteArray> rows = out.data().split('\n');
        rows.removeAll(QByteArray());
        QVERIFY(converted);
        QCOMPARE(errors.size(), 0);
        // What the window tells the user of the log once it is converted.
        QCOMPARE(reader.converted().cutOff, cutOff);
        QCOMPARE(reader.converted().recordCount, records);
        QCOMPARE(reader.converted().endTime, lastKey);
        // Before, from its end: a cut-off log is read whole to find its end.
        if (cutOff) {
            QVERIFY(summary.cutOff);
            QCOMPARE(summary.recordCount, records);
            QCOMPARE(summary.endTime, lastKey);
        }
        QCOMPARE(rows.size(), records);
        if (records > 0)
            QVERIFY2(rows.constLast().startsWith(QByteArray::number(lastKey, 'f', 4) + ','), rows.constLast());
    }

    // A slow custom rate, a sample each 3.3 to 6.6 s, is written as an unsigned period of
    // 32768 to 65535: such a log converts, its rows keyed and ranged by that period.
    void slowCustomRates_data()
    {
        QTest::addColumn<int>("period");
        for (int period : {32767, 32768, 65535})
            QTest::newRow(qPrintable(QString::number(period))) << period;
    }
    void slowCustomRates()
    {
        QFETCH(int, period);
        const QString name = path(QStringLiteral("slow.talvo"));
        QVERIFY(writeFile(name, logBytes(header(0x01, quint16(period)), created, records(5, quint16(period), 1))));
        SwapFile reader;
        QSignalSpy errors(&reader, &SwapFile::swapFileError);
        const LogSummary summary = reader.open(name);
        QVERIFY(summary.valid);
        QCOMPARE(summary.recordCount, qint64(5));
        QCOMPARE(summary.endTime, 4 * period / 10000.0);

        // From second 7 on: the record that covers it (less than a period before) and
        // every later one; in seconds and in clock time.
        const qint64 first = 7 * 10000 / period;
        for (bool relative : {true, false}) {
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            QVERIFY(reader.toCsv(name, csvOptions(relative, false, ',', 7), &out));
            QByteArray expected;
            for (qint64 k = first; k < 5; ++k) {
                const double key = k * period / 10000.0;
                const QString time = relative ? QString::number(key, 'f', 4)
                                              : timeText(QDateTime::fromMSecsSinceEpoch(created, Qt::UTC), key,
                                                         quint16(period));
                expected += QStringLiteral("%1, %2\n").arg(time).arg(valueAt(key, 0), 0, 'f', 4).toUtf8();
            }
            QCOMPARE(out.data(), expected);
        }
        QCOMPARE(errors.size(), 0);
    }

    // A range over a log with lost packets: rows come from the keys, never from where
    // evenly spaced records would be.
    void rangeAcrossGap()
    {
        const SwapFileHeader h = header(0x01, 1000);
        // 10 records per second; samples 20..49 lost: keys 0.0..1.9, then 5.0 on.
        QVERIFY(writeFile(path(QStringLiteral("gap.talvo")), logBytes(h, created, records(100, 1000, 1, 20, 50))));
        SwapFile reader;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(reader.toCsv(path(QStringLiteral("gap.talvo")), csvOptions(true, false, ',', 1, 5), &out));
        const QList<QByteArray> lines = out.data().split('\n');
        QCOMPARE(lines.size(), 10 + 10 + 1);
        QCOMPARE(lines.first(), QByteArray("1.0000, 10.2500"));
        QCOMPARE(lines.at(9), QByteArray("1.9000, 19.2500"));
        QCOMPARE(lines.at(10), QByteArray("5.0000, 50.2500"));
        QCOMPARE(lines.at(19), QByteArray("5.9000, 59.2500"));
    }

    // A log recorded through the logger's own writing code, read back whole.
    static QByteArray writtenRun(const QString& name, const QString& channels, int reports, int rows, quint16 word,
                                 quint32 firstCounter = 0, bool zero = false)
    {
        QStringList arguments{name,
                              QStringLiteral("0"),
                              channels,
                              QString::number(word),
                              QString::number(reports),
                              QString::number(rows),
                              QString::number(firstCounter)};
        if (zero)
            arguments << QStringLiteral("zero");
        QProcess writer;
        writer.start(QStringLiteral(TALVO_WRITE_RUN), arguments);
        if (!writer.waitForFinished(120000) || writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != 0)
            return QByteArray();
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The CSV rows of the records at `places` of `bytes`, as the converter writes them.
    static QByteArray rowsOf(const QByteArray& bytes, int values, const QVector<int>& places)
    {
        QByteArray rows;
        const int recordSize = (values + 1) * 8;
        for (int place : places) {
            const char* record = bytes.constData() + 512 + qint64(place) * recordSize;
            QStringList fields;
            for (int v = 0; v <= values; ++v)
                fields << QString::number(readDoubleLE(record + 8 * v), 'f', 4);
            rows += fields.join(QStringLiteral(", ")).toUtf8() + '\n';
        }
        return rows;
    }

    // Every log the logger writes converts whole, whatever channels it recorded: no
    // notice, and a row for each record.
    void writtenLogsConvertWhole_data()
    {
        QTest::addColumn<QString>("channels");
        for (const char* channels : {"0", "1", "2", "0,1", "0,2", "1,2", "0,1,2"})
            QTest::newRow(channels) << QString::fromLatin1(channels);
    }
    void writtenLogsConvertWhole()
    {
        QFETCH(QString, channels);
        const QString name = path(QStringLiteral("written.talvo"));
        const QByteArray bytes = writtenRun(name, channels, 200, 10, 100);
        QVERIFY(!bytes.isEmpty());
        const int values = int(channels.split(QLatin1Char(',')).size());
        const int records = int((bytes.size() - 632) / ((values + 1) * 8));
        QCOMPARE(records, 2000);
        SwapFile reader;
        const LogSummary summary = reader.open(name);
        QVERIFY(summary.valid);
        QVERIFY(!summary.cutOff);
        QVERIFY(summary.holes.empty());
        QVERIFY(!summary.unreadable);
        QCOMPARE(summary.recordCount, qint64(records));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(reader.toCsv(name, csvOptions(true, false), &out));
        QVERIFY(!reader.converted().cutOff);
        QVERIFY(reader.converted().holes.empty());
        QVERIFY(!reader.converted().unreadable);
        QCOMPARE(reader.converted().recordCount, qint64(records));
        QVector<int> all(records);
        std::iota(all.begin(), all.end(), 0);
        QCOMPARE(out.data(), rowsOf(bytes, values, all));
    }

    // A hole of zeros among the records of a log the logger wrote (pages a crash lost;
    // the end block whole or cut) converts the samples on both sides of it and no row of
    // zeros, whole and over a range that spans it, and the summary names the lost stretch.
    // A record the zeros cut (a sector begins after its key or one of its values) goes
    // with them: what it held there is lost. Where no sample follows the zeros (they run
    // to the block or to the file's end), they are where the run stopped, its last page
    // written in part: a record whose key lies before them stays, its values read from
    // the bytes there, as a zero-valued run wrote them.
    void holesConvertTheSamplesAroundThem_data()
    {
        QTest::addColumn<QString>("channels");
        QTest::addColumn<int>("reports");
        QTest::addColumn<quint16>("word");
        QTest::addColumn<quint32>("firstCounter");
        QTest::addColumn<bool>("zero"); // the run's values are all zero
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("lostAtTheEnd"); // no sample after the zeros: the log ends there
        // 2000 records of channels 1 and 2, 10 each second: keys 0.0 to 199.9.
        const QString channels12 = QStringLiteral("1,2");
        QTest::newRow("a sector") << channels12 << 200 << quint16(1000) << 0u << false << 4096 << 512 << 0 << false;
        QTest::newRow("a page") << channels12 << 200 << quint16(1000) << 0u << false << 4096 << 4096 << 0 << false;
        QTest::newRow("two pages, block cut")
            << channels12 << 200 << quint16(1000) << 0u << false << 8192 << 8192 << 60 << false;
        QTest::newRow("the first page")
            << channels12 << 200 << quint16(1000) << 0u << false << 512 << 3584 << 0 << false;
        QTest::newRow("up to the block")
            << channels12 << 200 << quint16(1000) << 0u << false << 44544 << 3968 << 0 << true;
        // 400 records of channels 0 and 2, 1 ms apart from 0.001 s: the sector begins
        // after the key of the record at 0.086 s.
        const QString channels02 = QStringLiteral("0,2");
        for (int cut : {0, 120, 1000}) {
            QTest::addRow("a sector after a key, block cut by %d", cut)
                << channels02 << 100 << quint16(10) << 1u << false << 2560 << 512 << cut << false;
        }
        // The same run from time 0 with values of zero, cut off by a crash after record 107
        // with 1 KiB of zero fill: record 106's values run into the sector at 3072, which
        // holds nothing but zeros.
        const int cutAfter107 = 512 + 400 * 24 + 120 - (512 + 107 * 24 + 1024);
        QTest::newRow("zero values, cut off after record 107 with 1 KiB of zeros")
            << channels02 << 100 << quint16(10) << 0u << true << 512 + 107 * 24 << 1024 << cutAfter107 << true;
    }
    void holesConvertTheSamplesAroundThem()
    {
        QFETCH(QString, channels);
        QFETCH(int, reports);
        QFETCH(quint16, word);
        QFETCH(quint32, firstCounter);
        QFETCH(bool, zero);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(int, cut);
        QFETCH(bool, lostAtTheEnd);
        const QString name = path(QStringLiteral("hole.talvo"));
        const QByteArray whole = writtenRun(name, channels, reports, word == 10 ? 4 : 10, word, firstCounter, zero);
        const int values = int(channels.split(QLatin1Char(',')).size());
        const int recordSize = (values + 1) * 8;
        const int records = int((whole.size() - 632) / recordSize);
        QVERIFY(records > 0);
        QVERIFY(from + length <= 512 + records * recordSize);
        QByteArray bytes = whole.left(whole.size() - cut);
        std::memset(bytes.data() + from, 0, size_t(length));
        QVERIFY(writeFile(name, bytes));
        QVector<int> kept;
        QVector<int> keptInRange; // keys from 20 s to 30 s
        for (int k = 0; k < records; ++k) {
            const int begin = 512 + k * recordSize;
            const bool touched = begin < from + length && from < begin + recordSize;
            const bool keyBefore = begin + 8 <= from;
            if (begin + recordSize > bytes.size() || (touched && !(lostAtTheEnd && keyBefore)))
                continue;
            kept.append(k);
            const double key = readDoubleLE(bytes.constData() + begin);
            if (key >= 20 && key < 30)
                keptInRange.append(k);
        }
        // The stretch lost: from the last sample before the zeros to the first after them;
        // before the first sample, from where the records it covers would have begun, a
        // period each.
        const auto keyOf = [&](int record) { return readDoubleLE(bytes.constData() + 512 + record * recordSize); };
        int after = 0;
        while (after < kept.size() && kept.at(after) == after)
            ++after;
        const double period = word * 0.0001;
        const double lostFrom = after == 0 ? std::max(0.0, keyOf(kept.at(0)) - kept.at(0) * period)
                                           : keyOf(kept.at(after - 1));
        const double lostTo = lostAtTheEnd ? 0.0 : keyOf(kept.at(after));
        SwapFile reader;
        const LogSummary summary = reader.open(name);
        QVERIFY(summary.valid);
        // Choosing the log says how many samples it holds where it was cut off.
        if (lostAtTheEnd)
            QCOMPARE(summary.recordCount, qint64(kept.size()));
        const bool spansTheRange = readDoubleLE(whole.constData() + 512 + (records - 1) * recordSize) >= 30;
        for (const qint64 start : {qint64(0), qint64(20)}) {
            if (start > 0 && !spansTheRange)
                continue;
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            QVERIFY(reader.toCsv(name, csvOptions(true, false, ',', start, start == 0 ? -1 : 10), &out));
            QCOMPARE(out.data(), rowsOf(bytes, values, start == 0 ? kept : keptInRange));
            // The pass names the stretch when it lies among the samples converted.
            const LogSummary& found = reader.converted();
            QCOMPARE(found.cutOff, cut != 0 || lostAtTheEnd);
            const bool among = !lostAtTheEnd && (start == 0 || (lostTo > 19.9 && lostFrom < 29.9));
            QCOMPARE(found.holes.size(), size_t(among ? 1 : 0));
            if (among) {
                QCOMPARE(found.holes.front().keyBefore, lostFrom);
                QCOMPARE(found.holes.front().keyAfter, lostTo);
            }
            if (start == 0)
                QCOMPARE(found.recordCount, qint64(kept.size()));
        }
    }

    // A cut-off log whose records past a hole of zeros look like samples for a few records
    // and then end in bytes that are none: the scan takes them back, and not one of them
    // becomes a row, also where the scan has read them in an earlier piece of the log than
    // the bytes that tell. The samples before the hole all convert.
    void recordsTakenBackAreNoRows_data()
    {
        QTest::addColumn<qint64>("resumeAt");
        // The scan reads 4 MiB of records at a time: 262144 records of one channel.
        QTest::newRow("within a piece") << qint64(1000);
        QTest::newRow("across a piece's end") << qint64(262141);
    }
    void recordsTakenBackAreNoRows()
    {
        QFETCH(qint64, resumeAt);
        const qint64 kept = resumeAt - 40; // then 40 records of zeros: 640 bytes a crash lost
        std::vector<Record> rows = records(int(kept), 10, 1);
        // Past the zeros, records two periods apart (no run of samples the logger writes
        // goes on so), then one whose key runs back.
        for (int r = 0; r < 5; ++r) {
            const double key = (resumeAt + 2 * r) * 0.001;
            rows.push_back({key, valueAt(key, 0)});
        }
        rows.push_back({1.0, 5.0});
        QByteArray bytes = logBytes(header(0x01, 10), created, rows, false);
        bytes.insert(LogFormat::headerBlockSize + kept * 16, QByteArray(40 * 16, '\0'));
        const QString name = path(QStringLiteral("taken.talvo"));
        QVERIFY(writeFile(name, bytes));
        SwapFile reader;
        QSignalSpy errors(&reader, &SwapFile::swapFileError);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(reader.toCsv(name, csvOptions(true, false), &out));
        QCOMPARE(errors.size(), 0);
        QCOMPARE(out.data().count('\n'), kept);
        QVERIFY(out.data().endsWith(QStringLiteral("%1, %2\n")
                                        .arg((kept - 1) * 0.001, 0, 'f', 4)
                                        .arg(valueAt((kept - 1) * 0.001, 0), 0, 'f', 4)
                                        .toUtf8()));
        QVERIFY(reader.converted().cutOff);
        QCOMPARE(reader.converted().recordCount, kept);
        QVERIFY(reader.converted().holes.empty());
    }

    // A log of no sample, sound or cut off anywhere in its end block, converts to an empty
    // table as its header alone, whatever the start: no range of it can miss a sample.
    void logsOfNoSampleConvertToAnEmptyTable_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<bool>("cutOff");
        QTest::newRow("sound") << 632 << qint64(0) << false;
        QTest::newRow("sound, start 5") << 632 << qint64(5) << false;
        QTest::newRow("header block only") << 512 << qint64(0) << true;
        QTest::newRow("one byte of the end block") << 513 << qint64(0) << true;
        QTest::newRow("end block cut where a record would end") << 544 << qint64(0) << true;
        QTest::newRow("end block cut short") << 600 << qint64(0) << true;
        QTest::newRow("end block cut short, start 5") << 600 << qint64(5) << true;
        QTest::newRow("one byte short") << 631 << qint64(0) << true;
    }
    void logsOfNoSampleConvertToAnEmptyTable()
    {
        QFETCH(int, size);
        QFETCH(qint64, start);
        QFETCH(bool, cutOff);
        const QString log = path(QStringLiteral("empty.talvo"));
        QVERIFY(writeFile(log, logBytes(header(0x07, 10), created, {}).left(size)));
        SwapFile reader;
        QSignalSpy errors(&reader, &SwapFile::swapFileError);
        const LogSummary summary = reader.open(log);
        QVERIFY(summary.valid);
        QCOMPARE(summary.recordCount, qint64(0));
        QCOMPARE(summary.cutOff, cutOff);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(reader.toCsv(log, csvOptions(true, true, ',', start), &out));
        QCOMPARE(errors.size(), 0);
        QCOMPARE(QString::fromUtf8(out.data()), QStringLiteral("Time:sec, #0:%1A, #1:mV, #2:mV\n").arg(mu));
    }

    void refusedRanges_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("code");
        // Refused in words: the file itself maps fine.
        QTest::newRow("negative start") << qint64(-1) << int(StartBeforeLog);
        QTest::newRow("start after the last record") << qint64(3) << int(StartAfterLastSample);
    }
    void refusedRanges()
    {
        QFETCH(qint64, start);
        QFETCH(int, code);
        const QString log = writeLog(path(QStringLiteral("short.talvo")), 0x01, 25, 1000); // 0 .. 2.4 s
        SwapFile reader;
        QSignalSpy errors(&reader, &SwapFile::swapFileError);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(!reader.toCsv(log, csvOptions(true, true, ',', start), &out));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toInt(), code);
        QVERIFY(out.data().isEmpty());
        QVERIFY(!reader.progressDialog());
    }

    // A range of no second (Duration 0) from a second inside a log the logger wrote holds
    // no sample but lies in the log: it converts to the header alone, to CSV and to a
    // workbook, though no key falls on that second and the pass reads the log to its end
    // (a cut-off log, or a sound one no longer than the pass's last piece). A start after
    // the log's last sample is still refused, also one less than a period after it.
    void rangeOfNoSecondInsideTheLog_data()
    {
        QTest::addColumn<quint16>("period");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("cutOff");
        QTest::addColumn<bool>("xlsx");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("code");
        for (const bool cutOff : {false, true})
            for (const bool xlsx : {false, true}) {
                const char* log = cutOff ? "cut off" : "sound";
                const char* format = xlsx ? "xlsx" : "csv";
                // Records of about 3 s.
                for (const quint16 period : {quint16(1), quint16(3), quint16(7)})
                    for (const qint64 start : {qint64(1), qint64(2), qint64(4)})
                        QTest::addRow("period %d, %s, %s, start %d", int(period), log, format, int(start))
                            << period << 2 * (15000 / period + 1) << cutOff << xlsx << start
                            << int(start < 3 ? NoError : StartAfterLastSample);
                // Keys 0 to 0.9999 s: second 1 starts after the last.
                QTest::addRow("period 3, %s, %s, start just after the last sample", log, format)
                    << quint16(3) << 3334 << cutOff << xlsx << qint64(1) << int(StartAfterLastSample);
            }
    }
    void rangeOfNoSecondInsideTheLog()
    {
        QFETCH(quint16, period);
        QFETCH(int, records);
        QFETCH(bool, cutOff);
        QFETCH(bool, xlsx);
        QFETCH(qint64, start);
        QFETCH(int, code);
        const QString name = path(QStringLiteral("seconds.talvo"));
        // Records of channel 0, two to a report.
        const QByteArray whole = writtenRun(name, QStringLiteral("0"), records / 2, 2, period);
        QCOMPARE(whole.size(), 632 + records * 16);
        if (cutOff)
            QVERIFY(writeFile(name, whole.left(whole.size() - 60)));
        SwapFile reader;
        QSignalSpy errors(&reader, &SwapFile::swapFileError);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        Book book;
        ConvertOptions options = csvOptions(true, true, ',', start, 0);
        options.addCellNames = true;
        const bool converted =
            xlsx ? reader.toXlsx(name, options, book.workbook()) : reader.toCsv(name, options, &out);
        QCOMPARE(converted, code == NoError);
        QCOMPARE(errors.size(), code == NoError ? 0 : 1);
        if (code != NoError)
            QCOMPARE(errors.first().first().toInt(), code);
        if (!xlsx)
            QCOMPARE(QString::fromUtf8(out.data()),
                     code == NoError ? QStringLiteral("Time:sec, #0:%1A\n").arg(mu) : QString());
        if (code == NoError) {
            QCOMPARE(reader.converted().cutOff, cutOff);
            QVERIFY(reader.converted().holes.empty());
        }
    }

    void failedWriteIsReported()
    {
        const QString log = writeLog(path(QStringLiteral("w.talvo")), 0x07, 5000);
        SwapFile reader;
        QSignalSpy errors(&reader, &SwapFile::swapFileError);
        QBuffer readOnly;
        readOnly.open(QIODevice::ReadOnly);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QIODevice::write.*ReadOnly"));
        QVERIFY(!reader.toCsv(log, csvOptions(true, false), &readOnly));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toInt(), int(WriteFailed));
    }

    void cancelInTheMiddle()
    {
        const QString log = writeLog(path(QStringLiteral("big.talvo")), 0x01, 200000, 1);
        SwapFile reader;
        reader.setLabel(QStringLiteral("Converting..."));
        QTimer watcher;
        int seenLabel = 0;
        connect(&watcher, &QTimer::timeout, this, [&] {
            QProgressDialog* dialog = reader.progressDialog();
            if (!dialog)
                return;
            seenLabel += dialog->labelText() == QStringLiteral("Converting...");
            if (dialog->value() >= 40)
                dialog->findChild<QPushButton*>()->click();
        });
        watcher.start(0);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(!reader.toCsv(log, csvOptions(true, false), &out));
        QVERIFY(reader.isCanceled());
        QVERIFY(seenLabel > 0);
        const qsizetype lines = out.data().count('\n');
        QVERIFY2(lines > 40000 && lines < 120000, qPrintable(QString::number(lines)));
        QVERIFY(!reader.progressDialog());
    }
};

QTEST_MAIN(TestConverterCsv)
#include "tst_converter_csv.moc"
