#include "MainWindowHarness.h"

#include "DeviceInfo.h"
#include "LogExtent.h"
#include "ProgressDialog.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

// What the user and the instruments do while a log loads: the load's dialog lets events in
// between its pieces, the window takes no input meanwhile, and whatever reaches it then
// (a closed tab or window, a second open, a tab switch, a device's replies or its removal)
// neither reads freed memory nor changes what the loaded log shows.
class TestWindowDuringLoad : public QObject
{
    Q_OBJECT
private:
    // Records of 32 bytes (a key and three channels) in the pieces the scan of a cut-off
    // log lets events in between.
    static constexpr int scanPiece = (4 << 20) / 32;

    // An analyzer log of three scan pieces, cut off before its end block unless whole.
    static QString writeCutOffLog(bool whole = false)
    {
        SwapFileHeader header = defaultSwapFileHeader(LogFormat::Analyzer);
        header.samplePeriod = 10;
        header.channelCount = 3;
        header.channelMask = 0x07;
        for (int i = 0; i < 3; ++i)
            header.channelNumbers[i] = quint8(i);
        QByteArray bytes = encodeHeaderBlock(header, 0);
        bytes.reserve(bytes.size() + qsizetype(3) * scanPiece * 32);
        char value[8];
        for (int r = 0; r < 3 * scanPiece; ++r) {
            writeDoubleLE(value, r * 0.001);
            bytes.append(value, 8);
            writeDoubleLE(value, 1.0);
            for (int c = 0; c < 3; ++c)
                bytes.append(value, 8);
        }
        if (whole) {
            ChannelStatistics report = freshStatistics();
            report.latestKey = (3 * scanPiece - 1) * 0.001;
            report.count = 3 * scanPiece;
            char block[LogFormat::reportSize];
            encodeStatistics(report, block);
            bytes.append(block, LogFormat::reportSize);
        }
        const QString path = QDir::temp().absoluteFilePath(QStringLiteral("loading.talvo"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    static ProgressDialog* visibleProgressDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<ProgressDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Opens `path` and runs `act` once, at the `at`-th time events come in while the
    // load's dialog shows; false when it never ran.
    static bool loadActing(Harness& h, const QString& path, int at, const std::function<void()>& act)
    {
        int seen = 0;
        bool acted = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
            if (acted || !visibleProgressDialog() || ++seen < at)
                return;
            acted = true;
            act();
        });
        watcher.start(0);
        h.window->loadLog(path);
        return acted;
    }

    static QTabBar* tabBar(Harness& h) { return h.window->tabWidget()->tabBar(); }

    // A click as the window system delivers it, at `at` in `widget` (its centre when
    // null): a window blocked by a modal dialog never sees it.
    static void userClick(QWidget* widget, QPoint at = QPoint())
    {
        QVERIFY(widget);
        const QPoint inWidget = at.isNull() ? widget->rect().center() : at;
        QWidget* window = widget->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, inWidget));
    }

    static QToolButton* openButton(Harness& h)
    {
        for (QAction* action : h.window->findChildren<QAction*>()) {
            if (action->text() != QStringLiteral("Open"))
                continue;
            for (QToolBar* bar : h.window->findChildren<QToolBar*>()) {
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                    return button;
            }
        }
        return nullptr;
    }

    // The window shown, with a capture tab of the analyzer's beside the log to be opened.
    static void showWithCaptureTab(Harness& h)
    {
        h.connectAnalyzer();
        QCOMPARE(h.window->tabWidget()->count(), 1);
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    }

    static void checkLoaded(Harness& h, const QString& path, int tabs)
    {
        QCOMPARE(h.window->tabWidget()->count(), tabs);
        GLWidget* chart = h.window->currentChart();
        QVERIFY(chart);
        QVERIFY(chart->openedLog);
        QCOMPARE(chart->swapFile->fileName(), path);
        QCOMPARE(chart->swapFile->recordsHeld(), qint64(3) * scanPiece);
        QCOMPARE(h.window->tabWidget()->tabText(h.window->tabWidget()->currentIndex()), QStringLiteral("loading"));
    }

private slots:
    void init() { Settings().setValue(QStringLiteral("Main/load-path"), QDir::tempPath()); }

    // The user's clicks and keys reach nothing of the window while the dialog shows: the
    // close buttons of the loading tab and of another, another tab, the Open button.
    void windowTakesNoInputWhileLoading_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("the loading tab's close button") << 0;
        QTest::newRow("another tab's close button") << 1;
        QTest::newRow("another tab") << 2;
        QTest::newRow("Open") << 3;
        QTest::newRow("Play on the floating Control dock") << 4;
    }
    void windowTakesNoInputWhileLoading()
    {
        QFETCH(int, what);
        Harness h;
        showWithCaptureTab(h);
        h.boxAnswer = QMessageBox::Yes;
        auto* dock = h.window->findChild<QDockWidget*>(QStringLiteral("dockControl"));
        QVERIFY(dock);
        if (what == 4) {
            dock->setFloating(true);
            dock->show();
            QVERIFY(QTest::qWaitForWindowExposed(dock));
        }
        const QString path = writeCutOffLog();
        QVERIFY(!path.isEmpty());
        h.openAnswers << path;
        const bool acted = loadActing(h, path, 2, [&] {
            QTabBar* bar = tabBar(h);
            switch (what) {
            case 0:
            case 1:
                userClick(bar->tabButton(what == 0 ? 1 : 0, QTabBar::RightSide));
                break;
            case 2:
                userClick(bar, bar->tabRect(0).center());
                break;
            case 3:
                userClick(openButton(h));
                break;
            default:
                userClick(h.control().btnStart);
                break;
            }
        });
        QVERIFY(!measuringActive);
        QVERIFY(!h.window->runningChart());
        QVERIFY(acted);
        QCOMPARE(h.boxes, QStringList{QStringLiteral("The log was cut off before its end. Samples it holds: %1")
                                          .arg(qint64(3) * scanPiece)});
        checkLoaded(h, path, 2);
        QCOMPARE(h.dialogs.size(), 0);
    }

    // What reaches the window during a load all the same is safe: closing the loading tab
    // stops the load and takes the tab away, another tab closes, a second open is refused,
    // a tab switch leaves the log to show its tab once loaded, and closing the window
    // stops the load and closes it once the load has returned; Save asks for nothing.
    void actionsDuringLoadAreSafe_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("close the loading tab") << 0;
        QTest::newRow("close another tab") << 1;
        QTest::newRow("open again") << 2;
        QTest::newRow("switch tabs") << 3;
        QTest::newRow("close the window") << 4;
        QTest::newRow("save") << 5;
    }
    void actionsDuringLoadAreSafe()
    {
        QFETCH(int, what);
        Harness h;
        showWithCaptureTab(h);
        h.boxAnswer = QMessageBox::Yes;
        const QString path = writeCutOffLog();
        QVERIFY(!path.isEmpty());
        QPointer<GLWidget> capture = h.chart(0);
        const qint64 before = LogExtent::bytesRead();
        const bool acted = loadActing(h, path, 2, [&] {
            switch (what) {
            case 0:
                h.window->on_closeTab(1);
                break;
            case 1:
                h.window->on_closeTab(0);
                break;
            case 2:
                h.openAnswers << path;
                h.window->on_actionLoad();
                h.window->loadLog(path);
                break;
            case 3:
                h.window->tabWidget()->setCurrentIndex(0);
                break;
            case 4:
                h.window->close();
                break;
            default:
                for (QAction* action : h.window->findChildren<QAction*>())
                    if (action->text() == QStringLiteral("Save"))
                        action->trigger();
                break;
            }
        });
        QVERIFY(acted);
        QVERIFY(!visibleProgressDialog());
        const bool stopped = what == 0 || what == 4;
        if (stopped) {
            QVERIFY2(LogExtent::bytesRead() - before < qint64(3) * scanPiece * 32 / 2,
                     qPrintable(QString::number(LogExtent::bytesRead() - before)));
            // A cancelled open's tab goes after a moment; a closed one has gone already.
            if (auto* drop = h.window->findChild<QTimer*>(QStringLiteral("cancelledOpenDrop")))
                drop->start(0);
            QTRY_COMPARE_WITH_TIMEOUT(h.window->tabWidget()->count(), 1, 30000);
            QCOMPARE(h.chart(0), capture.data());
            QCOMPARE(h.window->isVisible(), what != 4);
            QVERIFY(h.boxes.size() <= 1);
            return;
        }
        checkLoaded(h, path, what == 1 ? 1 : 2);
        QCOMPARE(bool(capture), what != 1);
        QCOMPARE(h.dialogs.size(), 0);
        // The log's tab shows the analyzer's panel beside it, and the strip its overview.
        QVERIFY(h.window->controlPanel()->isVisible());
    }

    // A tab switch that reaches the window while the overview of the loading log is built
    // (past its first piece, the calculator open) leaves the log's file to its load: a
    // Close pressed just before still stops it.
    void tabSwitchLeavesTheLoadingFileAlone()
    {
        Harness h;
        h.connectAnalyzer();
        h.window->openCalculator();
        const QString path = writeCutOffLog(true);
        QVERIFY(!path.isEmpty());
        bool acted = false;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&] {
            ProgressDialog* dialog = visibleProgressDialog();
            GLWidget* loading = h.window->tabWidget()->count() > 1 ? h.chart(1) : nullptr;
            if (acted || !dialog || !loading || dialog->value() < 1)
                return;
            acted = true;
            emit dialog->canceled();
            h.window->tabWidget()->setCurrentIndex(0);
            h.window->tabWidget()->setCurrentIndex(1);
        });
        watcher.start(0);
        h.window->loadLog(path);
        watcher.stop();
        QVERIFY(acted);
        QVERIFY(h.boxes.isEmpty());
        QCOMPARE(h.window->tabWidget()->count(), 2);
        QVERIFY(h.chart(1)->swapFile->wasCancelled());
        QVERIFY(!h.chart(1)->openedLog);
    }

    // A Close pressed at the dialog's first frame, before any record is read, stops the
    // load as one pressed later does.
    void closeAtTheFirstFrameStopsTheLoad()
    {
        Harness h;
        h.connectAnalyzer();
        const QString path = writeCutOffLog();
        QVERIFY(!path.isEmpty());
        const qint64 before = LogExtent::bytesRead();
        QVERIFY(loadActing(h, path, 1, [] { emit visibleProgressDialog()->canceled(); }));
        QVERIFY2(LogExtent::bytesRead() - before < qint64(3) * scanPiece * 32 / 2,
                 qPrintable(QString::number(LogExtent::bytesRead() - before)));
        QVERIFY(h.boxes.isEmpty());
        auto* drop = h.window->findChild<QTimer*>(QStringLiteral("cancelledOpenDrop"));
        QVERIFY(drop);
        drop->start(0);
        QTRY_COMPARE_WITH_TIMEOUT(h.window->tabWidget()->count(), 1, 30000);
        QVERIFY(!h.chart(0)->openedLog);
    }

    // The analyzer plugged in just before the open describes itself during the load: its
    // identity and channels are its own afterwards, and the log keeps the description it
    // was opened with. Pulled during the load, it is removed once the load is over.
    void deviceDuringLoad_data()
    {
        QTest::addColumn<bool>("unplug");
        QTest::newRow("the analyzer's replies") << false;
        QTest::newRow("the analyzer's removal") << true;
    }
    void deviceDuringLoad()
    {
        QFETCH(bool, unplug);
        Harness h;
        h.build();
        const int analyzer = sim::plug(sim::Kind::Analyzer);
        h.hid->checkTimerTick();
        QVERIFY(instrumentAttached);
        if (unplug)
            h.pump(50);
        const QString path = writeCutOffLog();
        QVERIFY(!path.isEmpty());
        QString serialDuring;
        QString versionDuring;
        const bool acted = loadActing(h, path, 2, [&] {
            if (unplug) {
                sim::unplug(analyzer);
                h.hid->checkTimerTick();
                h.hid->hidRead();
                return;
            }
            for (int i = 0; i < 10; ++i) {
                sim::advance(10);
                h.hid->hidRead();
            }
            serialDuring = DeviceInfo::instance().serialNumber();
            versionDuring = DeviceInfo::instance().versionText();
        });
        QVERIFY(acted);
        GLWidget* log = nullptr;
        for (int i = 0; i < h.window->tabWidget()->count(); ++i) {
            if (h.chart(i)->openedLog)
                log = h.chart(i);
        }
        QVERIFY(log);
        QCOMPARE(h.window->currentChart(), log);
        QCOMPARE(log->swapFile->recordsHeld(), qint64(3) * scanPiece);
        QVERIFY(log->channelInfo(0) && log->channelInfo(2));
        if (unplug) {
            // Held back while the load ran, the removal comes once it is over.
            QTRY_VERIFY_WITH_TIMEOUT(!instrumentAttached, 30000);
            QVERIFY(channelTable.isEmpty());
            QVERIFY(log->channelInfo(0) && log->channelInfo(2));
            QCOMPARE(log->plot->graphCount(), 4);
            return;
        }
        QVERIFY(serialDuring.startsWith(QStringLiteral("5001")));
        QCOMPARE(DeviceInfo::instance().serialNumber(), serialDuring);
        QCOMPARE(DeviceInfo::instance().versionText(), versionDuring);
        QCOMPARE(channelTable.size(), int(DeviceInfo::instance().channelCount()));
        // Its description opened a capture tab, from which it records.
        QCOMPARE(h.window->tabWidget()->count(), 2);
        h.window->tabWidget()->setCurrentIndex(h.window->tabWidget()->indexOf(log) == 0 ? 1 : 0);
        QVERIFY(!h.window->currentChart()->openedLog);
        QVERIFY(h.control().btnStart->isEnabled());
        h.start(3);
        QPointer<GLWidget> running = h.window->runningChart();
        QVERIFY(running);
        h.pump(100);
        h.window->on_stopButton();
        QVERIFY(!running->isEmpty());
        QCOMPARE(log->swapFile->recordsHeld(), qint64(3) * scanPiece);
    }
};

QTEST_MAIN(TestWindowDuringLoad)
#include "tst_windowduringload.moc"
