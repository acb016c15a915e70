#include "MainWindowHarness.h"

#include "ChartAxis.h"
#include "DeviceDescriptions.h"
#include "LogExtent.h"
#include "NavigationBar.h"
#include "PowerPanel.h"
#include "ProgressDialog.h"
#include "RecordFile.h"
#include "ReportBar.h"
#include "UnitFormat.h"

#include <QDockWidget>
#include <QJsonArray>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStatusBar>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <unistd.h>

// Opening files in the main window with the simulated instruments: a log cut off before
// its end, files that cannot be shown, and what the navigation strip shows for a log, for
// the tabs around it and after the time format changes.
class TestLogOpening : public QObject
{
    Q_OBJECT
private:
    QString tempPath(const QString& name) const { return QDir::temp().absoluteFilePath(name); }
    static NavigationBar* navigationBar(Harness& h) { return h.window->findChild<NavigationBar*>("navigationBar"); }

    // A run of `seconds` on the three channels (1 kHz unless a rate index is given),
    // saved as `name`.
    QString recordAndSave(Harness& h, int seconds, const QString& name, int rateIndex = 3)
    {
        h.start(rateIndex);
        h.pump(seconds * 1000);
        h.window->on_stopButton();
        const QString path = tempPath(name);
        h.saveAnswers << path;
        return h.window->saveTab(h.window->tabWidget()->currentIndex()) ? path : QString();
    }

    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QString writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // A header of `kind` at 1 kHz whose channel mask and listed channel numbers are given
    // apart, so that they can disagree; its channel count is the mask's.
    static SwapFileHeader headerOf(quint8 kind, quint32 mask, const QList<int>& numbers)
    {
        SwapFileHeader header = defaultSwapFileHeader(kind);
        header.samplePeriod = 10;
        const bool secondModel = kind == LogFormat::PowerSupply600;
        header.channelCount = quint8(channelsFromMask(mask, secondModel ? 32 : 8).size());
        quint8* listed = secondModel ? header.channelNumbers32 : header.channelNumbers;
        if (secondModel)
            header.channelMask32 = mask;
        else
            header.channelMask = quint8(mask);
        for (int i = 0; i < numbers.size(); ++i)
            listed[i] = quint8(numbers.at(i));
        return header;
    }

    // A log of `records` records with rising keys from sample `first` on and a value of 1
    // per channel, closed by an end block that agrees with them.
    static QByteArray logBytes(const SwapFileHeader& header, int records, qint64 first = 0)
    {
        QByteArray bytes = encodeHeaderBlock(header, 0);
        char value[8];
        for (int r = 0; r < records; ++r) {
            writeDoubleLE(value, double(first + r) * 0.001);
            bytes.append(value, 8);
            for (int c = 0; c < header.channelCount; ++c) {
                writeDoubleLE(value, 1.0);
                bytes.append(value, 8);
            }
        }
        ChannelStatistics report = freshStatistics();
        report.latestKey = double(first + records - 1) * 0.001;
        report.count = records;
        char block[LogFormat::reportSize];
        encodeStatistics(report, block);
        return bytes.append(block, LogFormat::reportSize);
    }

    // Records a cut-off log is read in at a time while it opens, three of them here, and
    // the log: those records of three channels, without its end block.
    static constexpr qint64 scanPiece = (4 << 20) / 32;
    static QByteArray longCutOffLog()
    {
        QByteArray bytes = logBytes(headerOf(LogFormat::Analyzer, 0x07, {0, 1, 2}), int(3 * scanPiece));
        bytes.chop(LogFormat::reportSize);
        return bytes;
    }

    // A disk that refuses every read of the store's that reaches past `from` bytes while
    // it lives, as a failing stick does.
    class FailingDisk
    {
    public:
        explicit FailingDisk(qint64 from)
        {
            s_from = from;
            RecordFile::readCall() = &failingRead;
        }
        ~FailingDisk() { RecordFile::readCall() = RecordFile::defaultReadCall(); }

    private:
        static ssize_t failingRead(int fd, void* buffer, size_t size, off_t offset)
        {
            if (offset + qint64(size) > s_from) {
                errno = EIO;
                return -1;
            }
            return ::pread(fd, buffer, size, offset);
        }
        static inline qint64 s_from = 0;
    };

    // What happens to a log while it is loaded.
    enum DuringLoad { NothingDuringLoad, ReplacedDuringLoad, CancelledDuringLoad };

    // The texts of every list item inside `panel`, in order (a supply panel's channels).
    static QStringList listedItems(QWidget* panel)
    {
        QStringList texts;
        for (QListWidget* list : panel->findChildren<QListWidget*>()) {
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        }
        return texts;
    }

    // Clicks the strip's time axis at time t, as the plot reports such a click.
    static void clickStripAxis(NavigationBar* bar, double t)
    {
        QCustomPlot* plot = bar->overviewPlot();
        const QPointF at(plot->xAxis->coordToPixel(t), plot->axisRect()->bottom() + 3);
        QMouseEvent event(QEvent::MouseButtonRelease, at, plot->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        emit plot->axisClick(plot->xAxis, QCPAxis::spAxis, &event);
    }

    // "#n: name" of every channel of a log of `kind`, in record order, from the kind's own
    // description.
    static QStringList namesOf(quint8 kind)
    {
        const QJsonObject description = kind == LogFormat::Analyzer
            ? analyzerDescription()
            : powerDescription(kind == LogFormat::PowerSupply600);
        const QList<int> channels = kind == LogFormat::Analyzer ? QList<int>{0, 1, 2} : QList<int>{0, 1};
        QStringList names;
        for (int channel : channels) {
            for (const QJsonValue& row : description.value(QStringLiteral("Channels")).toArray()) {
                if (row.toObject().value(QStringLiteral("channel")).toInt() == channel)
                    names << QStringLiteral("#%1: %2").arg(channel).arg(
                        row.toObject().value(QStringLiteral("info")).toString().section(QLatin1Char(','), 1, 1));
            }
        }
        return names;
    }

    // The names of the chart's channel graphs (the cursor line's last graph left out).
    static QStringList graphNames(GLWidget* chart)
    {
        QStringList names;
        for (int i = 0; i < chart->plot->graphCount() - 1; ++i)
            names << chart->plot->graph(i)->name();
        return names;
    }

    // Whether every graph name begins with the expected channel name: the value axes may
    // add their unit behind it.
    static bool namedAs(const QStringList& names, const QStringList& expected)
    {
        if (names.size() != expected.size())
            return false;
        for (int i = 0; i < names.size(); ++i) {
            if (names[i] != expected[i] && !names[i].startsWith(expected[i] + QStringLiteral(",")))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("LogOpeningTest"));
    }
    void init()
    {
        QFile::remove(Settings::filePath());
        Settings().setValue(QStringLiteral("Options/time-length-index"), 3);
        timeFormatMode = 1;
    }

    // A log cut off anywhere opens with its whole records, and every figure shown comes
    // from them; the user is told once. The sound log opens with its own report block.
    void cutOffLogShowsItsWholeRecords_data()
    {
        QTest::addColumn<qint64>("records");
        QTest::addColumn<int>("extraBytes");
        QTest::newRow("inside a record") << qint64(1234) << 17;
        // 24 bytes into a record the size fits a report block again: its first double is
        // then the key of a record that follows the last.
        QTest::newRow("end block lines up") << qint64(1500) << 24;
        QTest::newRow("records without end block") << qint64(2000) << 0;
    }
    void cutOffLogShowsItsWholeRecords()
    {
        QFETCH(qint64, records);
        QFETCH(int, extraBytes);
        Harness h;
        h.connectAnalyzer();
        const QString whole = recordAndSave(h, 3, QStringLiteral("whole.talvo"));
        QVERIFY(!whole.isEmpty());
        const LogContents log = readLog(whole);
        QVERIFY(log.records.size() > records);

        h.window->loadLog(whole);
        QVERIFY(h.boxes.isEmpty());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&h.chart(1)->statistics), 120), log.report);

        QFile source(whole);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString cut = writeBytes(tempPath(QStringLiteral("cut.talvo")), source.read(512 + records * 32 + extraBytes));
        QVERIFY(!cut.isEmpty());
        h.window->loadLog(cut);
        QCOMPARE(h.window->tabWidget()->count(), 3);
        GLWidget* chart = h.chart(2);
        QCOMPARE(h.window->currentChart(), chart);
        QCOMPARE(h.window->tabWidget()->tabText(2), QStringLiteral("cut"));
        QCOMPARE(h.boxes, QStringList{QStringLiteral("The log was cut off before its end. Samples it holds: %1")
                                          .arg(records)});

        const double lastKey = log.records.at(records - 1).at(0);
        double maximum = 0;
        double sum = 0;
        for (qint64 k = 0; k < records; ++k) {
            maximum = std::max(maximum, log.records.at(k).at(1));
            sum += log.records.at(k).at(1);
        }
        const ChannelStatistics& shown = chart->statistics;
        QCOMPARE(shown.count, records);
        QCOMPARE(shown.latestKey, lastKey);
        QCOMPARE(shown.lowerKey, 0.0);
        QCOMPARE(shown.channel[0].maximum, maximum);
        QVERIFY(qAbs(shown.channel[0].average - sum / double(records)) < 1e-9 * maximum);
        QCOMPARE(h.window->findChild<ReportBar*>("reportBar")->fullStatistics().count, records);
        QCOMPARE(chart->swapFile->endTime(), lastKey);
        QCOMPARE(navigationBar(h)->overviewPlot()->xAxis->range().upper, lastKey);
        QCOMPARE(chart->swapFile->timeRange, QCPRange(0, lastKey));

        // The window at the end reads no further than the last whole record.
        chart->clearData();
        QVERIFY(chart->swapFile->readWindow(lastKey, 1.0, chart->channelMaps));
        QCOMPARE(chart->dataRange().upper, lastKey);
    }

    // A file that is no log, a log of a newer version, or a log whose channels its kind
    // does not have, is refused with a box before anything of the window changes. A log
    // that cannot be read once its load began (emptied or replaced by a log of the other
    // kind meanwhile) is refused with a box too, and a cancelled load says nothing; both
    // take away their tab again. In every case the mode, the title, the Control dock's
    // panel and its channel list, the channel table, the tabs and the tab shown stay as
    // they were, during an analyzer session and during a supply session alike, and the
    // analyzer still measures.
    void refusedFileLeavesTheSessionAlone_data()
    {
        QTest::addColumn<bool>("supplySession");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("during");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QString>("box");

        QList<std::tuple<const char*, QByteArray, int, QByteArray, QString>> files;
        auto refuse = [&files](const char* name, const QByteArray& bytes, const QString& box) {
            files.append({name, bytes, NothingDuringLoad, QByteArray(), box});
        };
        QByteArray text;
        while (text.size() < 1800)
            text += "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod.\n";
        const QString corrupted = QStringLiteral("The file is corrupted or in the wrong format");
        refuse("plain text", text.left(1800), corrupted);

        SwapFileHeader newer = defaultSwapFileHeader(LogFormat::PowerSupply600);
        newer.version = 5;
        newer.channelCount = 2;
        newer.channelMask32 = 0x03;
        refuse("newer supply log", logBytes(newer, 4), "Wrong file version");

        // Listed out of order or twice, the values of one channel would be shown as another's.
        const QString wrongChannels = QStringLiteral("Wrong channels number");
        refuse("supply log of channel 200", logBytes(headerOf(LogFormat::PowerSupply, 0x01, {200}), 50),
               wrongChannels);
        refuse("supply log listing its channels backwards",
               logBytes(headerOf(LogFormat::PowerSupply, 0x09, {3, 0}), 50), wrongChannels);
        refuse("second-model log of channel 20",
               logBytes(headerOf(LogFormat::PowerSupply600, 0x00100001, {0, 20}), 50), wrongChannels);
        refuse("second-model log listing a channel twice",
               logBytes(headerOf(LogFormat::PowerSupply600, 0x03, {0, 0}), 50), wrongChannels);
        // The converter reads a supply log's values as the channels of its mask: a list
        // that names others would show them as channels they were not taken from.
        refuse("supply log listing channels its mask does not hold",
               logBytes(headerOf(LogFormat::PowerSupply, 0x03, {4, 5}), 50), wrongChannels);
        refuse("second-model log listing channels its mask does not hold",
               logBytes(headerOf(LogFormat::PowerSupply600, 0x03, {1, 2}), 50), wrongChannels);
        refuse("analyzer log of channel 4", logBytes(headerOf(LogFormat::Analyzer, 0x11, {0, 4}), 50),
               wrongChannels);

        // Sound logs whose header passes; what goes wrong comes once the load has begun.
        const QByteArray analyzerLog = logBytes(headerOf(LogFormat::Analyzer, 0x07, {0, 1, 2}), 2000);
        const QByteArray supplyLog = logBytes(headerOf(LogFormat::PowerSupply, 0x03, {0, 1}), 2000);
        const QByteArray secondModelLog = logBytes(headerOf(LogFormat::PowerSupply600, 0x03, {0, 1}), 2000);
        files.append({"analyzer log emptied during its load", analyzerLog, ReplacedDuringLoad, QByteArray(),
                      "File mapping error"});
        files.append({"supply log emptied during its load", supplyLog, ReplacedDuringLoad, QByteArray(),
                      "File mapping error"});
        files.append({"second-model log emptied during its load", secondModelLog, ReplacedDuringLoad,
                      QByteArray(), "File mapping error"});
        files.append({"analyzer log replaced by a supply log during its load", analyzerLog, ReplacedDuringLoad,
                      supplyLog, corrupted});
        files.append({"supply log replaced by an analyzer log during its load", supplyLog, ReplacedDuringLoad,
                      analyzerLog, wrongChannels});
        files.append({"analyzer log whose load is cancelled", analyzerLog, CancelledDuringLoad, QByteArray(),
                      QString()});

        for (const bool supplySession : {false, true}) {
            for (const auto& [name, bytes, during, replacement, box] : std::as_const(files))
                QTest::addRow("%s, %s", supplySession ? "supply" : "analyzer", name)
                    << supplySession << bytes << during << replacement << box;
        }
    }
    void refusedFileLeavesTheSessionAlone()
    {
        QFETCH(bool, supplySession);
        QFETCH(QByteArray, bytes);
        QFETCH(int, during);
        QFETCH(QByteArray, replacement);
        QFETCH(QString, box);
        Harness h;
        if (supplySession) {
            h.connectSupply();
            QVERIFY(powerSupplyConnected);
        } else {
            h.connectAnalyzer();
            h.start(3);
            h.pump(1000);
            h.window->on_stopButton();
        }
        // Two tabs at least, and the first one shown: the refusal must not move to another.
        while (h.window->tabWidget()->count() < 2)
            h.window->addCaptureTab();
        h.window->tabWidget()->setCurrentIndex(0);
        GLWidget* current = h.chart(0);
        QStringList names;
        for (int i = 0; i < current->plot->graphCount(); ++i)
            names << current->plot->graph(i)->name();
        const QString title = h.window->windowTitle();
        auto* controlDock = h.window->findChild<QDockWidget*>(QStringLiteral("dockControl"));
        QVERIFY(controlDock);
        const QPointer<QWidget> controlPanel = controlDock->widget();
        const QStringList controlChannels = listedItems(controlPanel);
        const ChannelTable table = channelTable;
        const int tabs = h.window->tabWidget()->count();

        const QString path = writeBytes(tempPath(QStringLiteral("refused.talvo")), bytes);
        QVERIFY(!path.isEmpty());
        if (during == NothingDuringLoad) {
            h.window->loadLog(path);
        } else {
            // The load's progress dialog shows once before the records are read, and again
            // while the overview is built.
            int seen = 0;
            bool acted = false;
            QTimer watcher;
            connect(&watcher, &QTimer::timeout, this, [&] {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    auto* dialog = qobject_cast<ProgressDialog*>(widget);
                    if (!dialog || !dialog->isVisible() || acted)
                        continue;
                    ++seen;
                    if (during == ReplacedDuringLoad) {
                        acted = !writeBytes(path, replacement).isEmpty();
                    } else if (seen == 2) {
                        acted = true;
                        emit dialog->canceled();
                    }
                }
            });
            watcher.start(0);
            h.window->loadLog(path);
            watcher.stop();
            QVERIFY(acted);
            if (during == CancelledDuringLoad) {
                // The cancelled load's tab stays a moment so that the user sees what went.
                QCOMPARE(h.window->tabWidget()->count(), tabs + 1);
                auto* drop = h.window->findChild<QTimer*>(QStringLiteral("cancelledOpenDrop"));
                QVERIFY(drop);
                drop->start(0);
                QTRY_COMPARE_WITH_TIMEOUT(h.window->tabWidget()->count(), tabs, 30000);
            }
        }
        QCOMPARE(h.boxes, box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(h.window->tabWidget()->count(), tabs);
        QCOMPARE(h.window->currentChart(), current);
        QCOMPARE(powerSupplyConnected, supplySession);
        QVERIFY(!power600Model);
        QCOMPARE(h.window->windowTitle(), title);
        QVERIFY2(controlPanel, "the Control dock's panel was replaced");
        QCOMPARE(controlDock->widget(), controlPanel.data());
        QCOMPARE(listedItems(controlPanel), controlChannels);
        QCOMPARE(channelTable.keys(), table.keys());
        QStringList after;
        for (int i = 0; i < current->plot->graphCount(); ++i)
            after << current->plot->graph(i)->name();
        QCOMPARE(after, names);
        if (!supplySession) {
            h.start(3);
            QVERIFY(measuringActive);
            GLWidget* running = h.window->runningChart();
            QVERIFY(running);
            h.pump(100);
            h.window->on_stopButton();
            QVERIFY(!running->isEmpty());
        }
    }

    // A cut-off log is read through while it opens, inside the load's progress dialog,
    // whose Close stops the reading at once: beside other tabs the new tab goes, as the
    // only tab it stays, empty. Nothing is said: the user cancelled.
    void closeStopsTheReadingOfACutOffLog_data()
    {
        QTest::addColumn<bool>("otherTab");
        QTest::newRow("beside another tab") << true;
        QTest::newRow("the only tab") << false;
    }
    void closeStopsTheReadingOfACutOffLog()
    {
        QFETCH(bool, otherTab);
        Harness h;
        h.connectAnalyzer();
        if (!otherTab)
            h.window->closeAllTabs();
        else if (h.window->tabWidget()->count() == 0)
            h.window->addCaptureTab();
        const int tabs = h.window->tabWidget()->count();
        const QByteArray bytes = longCutOffLog();
        const QString path = writeBytes(tempPath(QStringLiteral("long cut.talvo")), bytes);
        QVERIFY(!path.isEmpty());

        // The dialog shows once before the log is read, then follows the reading.
        int seen = 0;
        bool closed = false;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<ProgressDialog*>(widget);
                if (!dialog || !dialog->isVisible() || closed)
                    continue;
                if (++seen == 2) {
                    closed = true;
                    emit dialog->canceled();
                }
            }
        });
        const qint64 before = LogExtent::bytesRead();
        watcher.start(0);
        h.window->loadLog(path);
        watcher.stop();
        QVERIFY(closed);
        QVERIFY2(LogExtent::bytesRead() - before < bytes.size() / 2,
                 qPrintable(QString::number(LogExtent::bytesRead() - before)));
        QVERIFY(h.boxes.isEmpty());
        if (otherTab) {
            QCOMPARE(h.window->tabWidget()->count(), tabs + 1);
            auto* drop = h.window->findChild<QTimer*>(QStringLiteral("cancelledOpenDrop"));
            QVERIFY(drop);
            drop->start(0);
            QTRY_COMPARE_WITH_TIMEOUT(h.window->tabWidget()->count(), tabs, 30000);
        } else {
            QCOMPARE(h.window->tabWidget()->count(), 1);
            QVERIFY(!h.chart(0)->swapFile->holdsCapture());
        }
    }

    // A read the disk refuses while a cut-off log opens ends its samples there, and the
    // user is told that the log could not be read, with the system's reason, not that it
    // was cut off.
    void refusedReadIsNamedAsSuch()
    {
        Harness h;
        h.connectAnalyzer();
        const QString path = writeBytes(tempPath(QStringLiteral("failing.talvo")), longCutOffLog());
        QVERIFY(!path.isEmpty());
        FailingDisk disk(LogFormat::headerBlockSize + scanPiece * 32);
        h.window->loadLog(path);
        QCOMPARE(h.boxes, QStringList{QStringLiteral("The log could not be read to its end: Input/output error. "
                                                     "Samples it holds: %1")
                                          .arg(scanPiece)});
        GLWidget* chart = h.window->currentChart();
        QCOMPARE(chart->statistics.count, scanPiece);
        QCOMPARE(chart->swapFile->endTime(), (scanPiece - 1) * 0.001);
    }

    // A stretch lost at the very start of a log (its first sector of records zeroed by a
    // crash) is told from the time its first record held, a period per record before the
    // first sample, not from 0 s; the end block whole or gone.
    void aStretchLostAtTheStartIsToldFromItsFirstRecord_data()
    {
        QTest::addColumn<bool>("cutOff");
        QTest::newRow("whole") << false;
        QTest::newRow("cut off") << true;
    }
    void aStretchLostAtTheStartIsToldFromItsFirstRecord()
    {
        QFETCH(bool, cutOff);
        Harness h;
        h.connectAnalyzer();
        // Records of three channels from 500 s at 1 kHz: the first sector holds 16 of them.
        QByteArray bytes = logBytes(headerOf(LogFormat::Analyzer, 0x07, {0, 1, 2}), 1000, 500000);
        std::memset(bytes.data() + LogFormat::headerBlockSize, 0, 512);
        if (cutOff)
            bytes.chop(LogFormat::reportSize);
        const QString path = writeBytes(tempPath(QStringLiteral("lost-start.talvo")), bytes);
        QVERIFY(!path.isEmpty());
        h.window->loadLog(path);
        QString told = QStringLiteral("A stretch of the log is lost: no samples between 500.0000 s and 500.0160 s.");
        if (cutOff)
            told += QStringLiteral("\nThe log was cut off before its end. Samples it holds: 984");
        QCOMPARE(h.boxes, QStringList{told});
    }

    // A log whose disk fails after it was opened: a click on the strip says that the log
    // could not be read to its end, with the reason, and the chart keeps what it showed.
    void unreadableLogKeepsWhatItShows()
    {
        Harness h;
        h.connectAnalyzer();
        const QString path =
            writeBytes(tempPath(QStringLiteral("unreadable.talvo")), logBytes(headerOf(LogFormat::Analyzer, 0x07, {0, 1, 2}), 60000));
        QVERIFY(!path.isEmpty());
        h.window->loadLog(path);
        QVERIFY(h.boxes.isEmpty());
        GLWidget* chart = h.window->currentChart();
        QVERIFY(chart && !chart->isEmpty());
        const QCPRange shown = chart->dataRange();
        const int points = chart->channelMaps[0]->size();
        {
            FailingDisk disk(LogFormat::headerBlockSize);
            h.window->on_navigationClicked(40);
        }
        QCOMPARE(h.window->statusBar()->currentMessage(),
                 QStringLiteral("The log could not be read to its end: Input/output error"));
        QCOMPARE(chart->dataRange(), shown);
        QCOMPARE(chart->channelMaps[0]->size(), points);

        h.window->on_navigationClicked(40);
        QVERIFY(std::fabs(chart->dataRange().center() - 40) < 1);
    }

    // The strip keeps each tab's overview apart: a run in a new tab leaves the log's
    // overview whole and clickable.
    void stripKeepsEachTabsOverview()
    {
        Harness h;
        h.connectAnalyzer();
        const QString path = recordAndSave(h, 3, QStringLiteral("overview.talvo"));
        QVERIFY(!path.isEmpty());
        h.window->loadLog(path);
        GLWidget* opened = h.chart(1);
        NavigationBar* bar = navigationBar(h);
        QCOMPARE(bar->swapFile(), opened->swapFile);
        const QVector<double> keys = [bar] {
            QVector<double> k;
            for (const QCPGraphData& p : *bar->overviewPlot()->graph(0)->data())
                k << p.key;
            return k;
        }();
        QVERIFY(keys.size() >= 2);
        QVERIFY(keys.last() > 2.9);

        h.start(3);
        QCOMPARE(h.window->tabWidget()->count(), 3);
        h.pump(500);
        h.window->on_stopButton();

        h.window->tabWidget()->setCurrentIndex(1);
        QCOMPARE(bar->swapFile(), opened->swapFile);
        QCOMPARE(opened->swapFile->overview->size(), keys.size());
        QCOMPARE(bar->overviewPlot()->graph(0)->data()->size(), keys.size());
        QVERIFY(bar->controlsEnabled());
        QSignalSpy clicked(bar, &NavigationBar::navigationClicked);
        clickStripAxis(bar, 2.0);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(opened->dataRange().upper > 2.9);
    }

    // Closing a log leaves its overview neither on the strip of a tab that has recorded
    // nothing nor answering clicks there.
    void freshTabShowsAnEmptyStrip()
    {
        QString path;
        {
            Harness recorder;
            recorder.connectAnalyzer();
            path = recordAndSave(recorder, 2, QStringLiteral("closed.talvo"));
        }
        QVERIFY(!path.isEmpty());
        Harness h;
        h.connectAnalyzer();
        GLWidget* fresh = h.chart(0);
        QVERIFY(fresh->swapFile->fileName().isEmpty());
        h.window->loadLog(path);
        QCOMPARE(h.window->tabWidget()->count(), 2);
        NavigationBar* bar = navigationBar(h);
        QVERIFY(bar->overviewPlot()->graph(0)->data()->size() >= 2);

        h.boxAnswer = QMessageBox::Yes;
        h.window->on_closeTab(1);
        QCOMPARE(h.window->tabWidget()->count(), 1);
        GLWidget* shown = h.window->currentChart();
        QVERIFY(shown && shown->swapFile->fileName().isEmpty());
        QCOMPARE(bar->swapFile(), shown->swapFile);
        QVERIFY(bar->overviewPlot()->graph(0)->data()->isEmpty());
        QCOMPARE(bar->overviewPlot()->xAxis->range(), QCPRange(0, 10));
        bar->enableControls();
        QSignalSpy clicked(bar, &NavigationBar::navigationClicked);
        clickStripAxis(bar, 1.0);
        QCOMPARE(clicked.count(), 0);
    }

    // Saving an opened log under another name copies it: the file opened stays where it
    // is, the tab goes on with the copy, and the other tabs that show the log keep
    // reading it when dragged. A tab whose file then goes from the disk says so once and
    // keeps the points it shows.
    void savingAnOpenedLogLeavesItsFile()
    {
        Harness h;
        h.connectAnalyzer();
        const QString path = recordAndSave(h, 30, QStringLiteral("opened.talvo"));
        QVERIFY(!path.isEmpty());
        const QByteArray bytes = fileBytes(path);
        h.window->loadLog(path);
        h.window->loadLog(path);
        QCOMPARE(h.window->tabWidget()->count(), 3);

        const QString copy = tempPath(QStringLiteral("copy2.talvo"));
        QFile::remove(copy);
        h.saveAnswers << copy;
        QVERIFY(h.window->saveTab(1));
        QCOMPARE(h.window->statusBar()->currentMessage(), QStringLiteral("Saved"));
        QCOMPARE(fileBytes(path), bytes);
        QCOMPARE(fileBytes(copy), bytes);
        QCOMPARE(h.chart(1)->swapFile->fileName(), copy);
        QCOMPARE(h.window->tabWidget()->tabText(1), QStringLiteral("copy2"));

        // Every tab reads its window after a drag: the saved capture and the other
        // opened tab from the file opened, the saved one from its copy.
        for (int tab : {0, 2, 1}) {
            h.window->tabWidget()->setCurrentIndex(tab);
            h.window->on_rangeBorderReached(15, 25);
            h.window->on_mouseRelease(nullptr);
            const QCPRange read = h.chart(tab)->dataRange();
            QVERIFY2(read.lower > 14.9 && read.upper > 24.9,
                     qPrintable(QStringLiteral("tab %1: %2..%3").arg(tab).arg(read.lower).arg(read.upper)));
        }

        // A file another tab reads from is not replaced under it.
        h.saveAnswers << copy;
        QVERIFY(!h.window->saveTab(0));
        QCOMPARE(h.window->statusBar()->currentMessage(),
                 QStringLiteral("Couldn't save file — it is open in the tab “copy2”."));
        QCOMPARE(h.chart(0)->swapFile->fileName(), path);
        QCOMPARE(fileBytes(copy), bytes);

        QVERIFY(QFile::remove(copy));
        GLWidget* orphan = h.chart(1);
        const QCPRange shown = orphan->dataRange();
        h.window->on_rangeBorderReached(2, 12);
        h.window->on_mouseRelease(nullptr);
        const QString gone = QStringLiteral("The file %1 no longer exists").arg(QDir::toNativeSeparators(copy));
        QCOMPARE(h.window->statusBar()->currentMessage(), gone);
        QCOMPARE(orphan->dataRange(), shown);
        h.window->statusBar()->clearMessage();
        h.window->on_navigationClicked(5);
        QCOMPARE(h.window->statusBar()->currentMessage(), QString());
        QCOMPARE(orphan->dataRange(), shown);
    }

    // A change of the time format shows on the strip's time axis at once.
    void stripFollowsTheTimeFormat()
    {
        Harness h;
        h.connectAnalyzer();
        h.window->resize(900, 700);
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        const QString path = recordAndSave(h, 70, QStringLiteral("long.talvo"), 9); // 10 Hz
        QVERIFY(!path.isEmpty());
        h.window->loadLog(path);
        NavigationBar* bar = navigationBar(h);
        ChartAxis* axis = chartAxis(bar->overviewPlot()->xAxis);
        QVERIFY(axis);
        QStringList labels;
        connect(axis, &ChartAxis::axisUnitChanged, this,
                [&labels](QCPAxis*, int, QList<double>&, QList<QString>& shown) { labels = shown; });
        bar->refreshButton()->click();
        QVERIFY(bar->overviewPlot()->xAxis->range().upper > 69);
        QVERIFY(!labels.isEmpty());
        QVERIFY2(!labels.join(' ').contains(':'), qPrintable(labels.join(' ')));

        // From a minute on, the native format reads minutes and seconds.
        labels.clear();
        timeFormatMode = 2;
        h.window->on_timeFormatChanged();
        QVERIFY2(labels.join(' ').contains(':'), qPrintable(labels.join(' ')));
        timeFormatMode = 1;
    }

    // Logs of the three kinds opened one after the other, whatever instrument is attached:
    // each tab names its channels, proposes its extension and filter and shows its readout
    // as the kind its header names, and every log opens again afterwards.
    void eachLogKeepsItsOwnKind_data()
    {
        QTest::addColumn<int>("attached");
        QTest::addColumn<QList<int>>("order");
        const QList<std::pair<const char*, int>> devices{{"no device", -1},
                                                         {"analyzer", int(sim::Kind::Analyzer)},
                                                         {"Duriz 500", int(sim::Kind::Supply)},
                                                         {"Vuviv 600", int(sim::Kind::Supply600)}};
        QList<int> order{0, 1, 2};
        do {
            for (const auto& [name, device] : devices)
                QTest::addRow("%s, kinds %d %d %d", name, order[0], order[1], order[2]) << device << order;
        } while (std::next_permutation(order.begin(), order.end()));
    }
    void eachLogKeepsItsOwnKind()
    {
        QFETCH(int, attached);
        QFETCH(QList<int>, order);
        Harness h;
        if (attached < 0)
            h.build();
        else
            h.plugIn(sim::Kind(attached));
        // Sound logs of one second at 1 kHz: the analyzer's three channels, a supply's
        // channels 0 and 1.
        const QString paths[3] = {
            writeBytes(tempPath(QStringLiteral("kind0.talvo")),
                       logBytes(headerOf(LogFormat::Analyzer, 0x07, {0, 1, 2}), 1000)),
            writeBytes(tempPath(QStringLiteral("kind1.vendrake")),
                       logBytes(headerOf(LogFormat::PowerSupply, 0x03, {0, 1}), 1000)),
            writeBytes(tempPath(QStringLiteral("kind2.vendrake")),
                       logBytes(headerOf(LogFormat::PowerSupply600, 0x03, {0, 1}), 1000))};
        for (const QString& path : paths)
            QVERIFY(!path.isEmpty());

        QList<std::pair<QPointer<GLWidget>, int>> opened;
        // Every log twice: opened after each of the others, and opened again.
        for (int pass = 0; pass < 2; ++pass) {
            for (int kind : std::as_const(order)) {
                const QString step = QStringLiteral("pass %1, kind %2").arg(pass).arg(kind);
                h.boxes.clear();
                h.window->loadLog(paths[kind]);
                QVERIFY2(h.boxes.isEmpty(), qPrintable(step + ": " + h.boxes.join(QLatin1Char('|'))));
                GLWidget* chart = h.window->currentChart();
                QVERIFY(chart);
                QCOMPARE(h.window->tabWidget()->tabText(h.window->tabWidget()->currentIndex()),
                         QFileInfo(paths[kind]).completeBaseName());
                QCOMPARE(chart->channelMaps.size(), kind == LogFormat::Analyzer ? qsizetype(3) : qsizetype(2));
                // A supply log's tab shows its own model's panel; the attached instrument
                // stays what it is.
                if (kind != LogFormat::Analyzer) {
                    QVERIFY(h.window->powerPanel());
                    QCOMPARE(bool(qobject_cast<Power600Panel*>(h.window->powerPanel())),
                             kind == LogFormat::PowerSupply600);
                }
                QCOMPARE(powerSupplyConnected,
                         attached == int(sim::Kind::Supply) || attached == int(sim::Kind::Supply600));
                QVERIFY(!power600Model);
                opened.append({chart, kind});

                // The save dialog proposes the log's own extension under its own filter.
                const bool supply = kind != LogFormat::Analyzer;
                h.dialogs.clear();
                QVERIFY(!h.window->saveTab(h.window->tabWidget()->currentIndex()));
                QCOMPARE(h.dialogs.size(), 1);
                QCOMPARE(h.dialogs.first().filter, supply ? QStringLiteral("Hollowcrest Power (*.vendrake )")
                                                          : QStringLiteral("TALVO (*.talvo )"));
                QVERIFY2(h.dialogs.first().dir.endsWith(supply ? QStringLiteral(".vendrake")
                                                               : QStringLiteral(".talvo")),
                         qPrintable(step + ": " + h.dialogs.first().dir));

                // Every tab keeps its own names, also after the window switched and the
                // value axes retitled themselves.
                for (const auto& [tab, tabKind] : std::as_const(opened)) {
                    if (!tab)
                        continue;
                    h.window->tabWidget()->setCurrentWidget(tab);
                    tab->plot->replot();
                    QVERIFY2(namedAs(graphNames(tab), namesOf(quint8(tabKind))),
                             qPrintable(step + QStringLiteral(", tab of kind %1: ").arg(tabKind)
                                        + graphNames(tab).join(QLatin1Char('|'))));
                    // The readout names the tab's channels from the start.
                    QLabel* readout = h.readoutLabel();
                    QVERIFY(readout);
                    QCOMPARE(readout->text().contains(QStringLiteral("#0: --")), tabKind == LogFormat::Analyzer);
                }
            }
        }
    }

    // A failed open in a window whose only tab is the one it made leaves that tab empty:
    // the session's own channels and no file, ready for the next run; the log stays where
    // it was.
    void failedOpenOfTheOnlyTabLeavesItEmpty_data()
    {
        QTest::addColumn<bool>("supplySession");
        QTest::addColumn<int>("kind");
        for (const bool supplySession : {false, true}) {
            for (int kind = 0; kind < 3; ++kind)
                QTest::addRow("%s session, log of kind %d", supplySession ? "supply" : "analyzer", kind)
                    << supplySession << kind;
        }
    }
    void failedOpenOfTheOnlyTabLeavesItEmpty()
    {
        QFETCH(bool, supplySession);
        QFETCH(int, kind);
        Harness h;
        if (supplySession)
            h.connectSupply();
        else
            h.connectAnalyzer();
        h.window->closeAllTabs();
        QCOMPARE(h.window->tabWidget()->count(), 0);
        const QList<int> numbers = kind == LogFormat::Analyzer ? QList<int>{0, 1, 2} : QList<int>{0, 1};
        const QString path = writeBytes(tempPath(QStringLiteral("only.talvo")),
                                        logBytes(headerOf(quint8(kind), kind ? 0x03 : 0x07, numbers), 2000));
        QVERIFY(!path.isEmpty());
        // The file is emptied once its load has begun.
        bool emptied = false;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<ProgressDialog*>(widget);
                if (dialog && dialog->isVisible() && !emptied)
                    emptied = !writeBytes(path, QByteArray()).isEmpty();
            }
        });
        watcher.start(0);
        h.window->loadLog(path);
        watcher.stop();
        QVERIFY(emptied);
        QCOMPARE(h.boxes, QStringList{QStringLiteral("File mapping error")});
        QCOMPARE(h.window->tabWidget()->count(), 1);
        GLWidget* chart = h.chart(0);
        QVERIFY(chart->swapFile->fileName().isEmpty());
        QVERIFY(!chart->swapFile->holdsCapture());
        QCOMPARE(chart->showsSupplyLog(), supplySession);
        QCOMPARE(chart->channelMaps.size(), qsizetype(supplySession ? 0 : 3));
        QCOMPARE(powerSupplyConnected, supplySession);
        QVERIFY(!power600Model);
        QVERIFY(QFile::exists(path));
        if (!supplySession) {
            // The next run takes the empty tab.
            h.start(3);
            QCOMPARE(h.window->runningChart(), chart);
            h.pump(100);
            h.window->on_stopButton();
            QVERIFY(!chart->isEmpty());
        }
    }

    // In supply mode the pointer readout names no analyzer channel from the start: after a
    // supply's first connection, and after a supply log opened with no instrument.
    void supplyReadoutFromTheStart_data()
    {
        QTest::addColumn<int>("attached");
        QTest::addColumn<int>("kind"); // of the log opened; -1: none
        QTest::newRow("Duriz 500 connected") << int(sim::Kind::Supply) << -1;
        QTest::newRow("Vuviv 600 connected") << int(sim::Kind::Supply600) << -1;
        QTest::newRow("supply log, no instrument") << -1 << int(LogFormat::PowerSupply);
        QTest::newRow("second-model log, no instrument") << -1 << int(LogFormat::PowerSupply600);
    }
    void supplyReadoutFromTheStart()
    {
        QFETCH(int, attached);
        QFETCH(int, kind);
        Harness h;
        if (attached >= 0)
            h.plugIn(sim::Kind(attached));
        else
            h.build();
        if (kind >= 0) {
            const QString path = writeBytes(tempPath(QStringLiteral("readout.vendrake")),
                                            logBytes(headerOf(quint8(kind), 0x03, {0, 1}), 100));
            h.window->loadLog(path);
            QVERIFY(h.boxes.isEmpty());
        }
        QVERIFY(kind >= 0 ? h.window->currentChart()->showsSupplyLog() : powerMode());
        QLabel* readout = h.readoutLabel();
        QVERIFY(readout);
        QVERIFY2(!readout->text().contains(QStringLiteral("#0: --")), qPrintable(readout->text()));
    }
};

QTEST_MAIN(TestLogOpening)
#include "tst_logopening.moc"
