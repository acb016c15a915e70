#include "MainWindowHarness.h"
#include "OptionsWhileOpen.h"

#include "LogHeaderRule.h"
#include "OptionsDialog.h"
#include "PowerPanel.h"
#include "RecordLayout.h"
#include "ui_PowerPanel.h"

#include <QApplication>
#include <QDockWidget>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

// The attached instrument stays itself whatever logs were opened: its capture tab shows
// its panels and records logs of its own kind, a supply log's tab shows the log's
// settings, and the title, the options' model and the Open dialog follow what is attached.
class TestInstrumentSession : public QObject
{
    Q_OBJECT
private:
    static QString tempPath(const QString& name) { return QDir::temp().absoluteFilePath(name); }

    // A sound log of one second at 1 kHz: the analyzer's three channels, a supply's 0 and 3.
    static QString writeLog(quint8 kind)
    {
        SwapFileHeader header = defaultSwapFileHeader(kind);
        header.samplePeriod = 10;
        const QList<int> channels = kind == LogFormat::Analyzer ? QList<int>{0, 1, 2} : QList<int>{0, 3};
        header.channelCount = quint8(channels.size());
        if (kind == LogFormat::PowerSupply600) {
            header.channelMask32 = 0x09;
            header.channelNumbers32[0] = 0;
            header.channelNumbers32[1] = 3;
        } else {
            header.channelMask = kind == LogFormat::Analyzer ? 0x07 : 0x09;
            for (int i = 0; i < channels.size(); ++i)
                header.channelNumbers[i] = quint8(channels[i]);
        }
        header.customRate = 1; // 1000 Hz in the custom box
        QByteArray bytes = encodeHeaderBlock(header, 0);
        char value[8];
        for (int r = 0; r < 1000; ++r) {
            for (int c = 0; c <= header.channelCount; ++c) {
                writeDoubleLE(value, c == 0 ? r * 0.001 : 1.0);
                bytes.append(value, 8);
            }
        }
        ChannelStatistics report = freshStatistics();
        report.latestKey = 0.999;
        report.count = 1000;
        char block[LogFormat::reportSize];
        encodeStatistics(report, block);
        bytes.append(block, LogFormat::reportSize);
        const QString path = tempPath(QStringLiteral("session-kind%1%2").arg(kind).arg(kind ? ".vendrake" : ".talvo"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    static QWidget* dockWidget(Harness& h)
    {
        return h.window->findChild<QDockWidget*>(QStringLiteral("dockControl"))->widget();
    }

    static QString title(const char* text) { return QString::fromLatin1(text); }

    // Records about a second from the instrument into a tab of its own; that tab's header.
    static SwapFileHeader recordASecond(Harness& h, bool supply)
    {
        if (supply) {
            PowerPanel* panel = h.window->powerPanel();
            panel->pollPowerState();
            h.pump(10);
            if (!panel->form()->btnStart->isEnabled())
                return defaultSwapFileHeader(LogFormat::UnreadableKind);
            for (int row = 0; row < panel->form()->listWidget->count(); ++row)
                panel->form()->listWidget->item(row)->setCheckState(row == 1 || row == 2 ? Qt::Checked
                                                                                         : Qt::Unchecked);
            panel->form()->checkBoxCustom->setChecked(false);
            panel->form()->comboBoxSampleRate->setCurrentIndex(3);
            panel->form()->btnStart->click();
        } else {
            if (!h.control().btnStart->isEnabled())
                return defaultSwapFileHeader(LogFormat::UnreadableKind);
            h.start(3);
        }
        GLWidget* running = h.window->runningChart();
        if (!running)
            return defaultSwapFileHeader(LogFormat::UnreadableKind);
        h.pump(1000);
        h.window->on_stopButton();
        h.pump(200);
        return SwapFile::readHeaderOf(running->swapFile->fileName());
    }

    // Shows the tabs in turn and gives the first whose Control dock holds the attached
    // instrument's own panel with its Start (the supply's after a poll of its output)
    // enabled; -1 when none does.
    static int tabRecordingFromInstrument(Harness& h, bool supply)
    {
        for (int i = 0; i < h.window->tabWidget()->count(); ++i) {
            h.window->tabWidget()->setCurrentIndex(i);
            if (!supply) {
                if (dockWidget(h) == h.window->controlPanel() && h.control().btnStart->isEnabled())
                    return i;
                continue;
            }
            auto* panel = qobject_cast<PowerPanel*>(dockWidget(h));
            if (!panel || qobject_cast<Power600Panel*>(panel))
                continue;
            panel->pollPowerState();
            h.pump(10);
            if (panel->form()->btnStart->isEnabled())
                return i;
        }
        return -1;
    }

    static QAction* toolBarAction(Harness& h, const QString& objectName, const QString& text)
    {
        for (QAction* action : h.window->findChildren<QAction*>()) {
            if ((!objectName.isEmpty() && action->objectName() == objectName) || action->text() == text)
                return action;
        }
        return nullptr;
    }

    static void checkRecorded(const SwapFileHeader& header, bool supply)
    {
        if (supply) {
            QCOMPARE(header.deviceKind, quint8(LogFormat::PowerSupply));
            QCOMPARE(header.channelMask, quint8(0x06));
            QCOMPARE(header.channelMask32, quint32(1));
            QCOMPARE(LogHeaderRule::listedChannels(header), (QList<int>{1, 2}));
        } else {
            QCOMPARE(header.deviceKind, quint8(LogFormat::Analyzer));
            QCOMPARE(header.channelMask, quint8(0x07));
            QCOMPARE(header.channelMask32, quint32(1));
            QCOMPARE(LogHeaderRule::listedChannels(header), (QList<int>{0, 1, 2}));
        }
    }

private slots:
    void init() { sim::setSupplyOutput(true); }

    // Logs of the three kinds opened in every order beside no instrument, the analyzer
    // and the Duriz 500.
    void instrumentStaysItselfWhateverLogsWereOpened_data()
    {
        QTest::addColumn<int>("attached");
        QTest::addColumn<QList<int>>("order");
        // The kind of the opened log on whose tab Start is pressed; -1: the capture tab.
        QTest::addColumn<int>("startOn");
        const QList<std::pair<const char*, int>> devices{
            {"no device", -1}, {"analyzer", int(sim::Kind::Analyzer)}, {"Duriz 500", int(sim::Kind::Supply)}};
        QList<int> order{0, 1, 2};
        do {
            for (const auto& [name, device] : devices)
                QTest::addRow("%s, kinds %d %d %d", name, order[0], order[1], order[2]) << device << order << -1;
        } while (std::next_permutation(order.begin(), order.end()));
        // The Duriz 500 records from the panel of one of its own logs, never from a
        // second-model log's.
        QTest::newRow("Duriz 500, Start on a Duriz 500 log's tab")
            << int(sim::Kind::Supply) << QList<int>{1, 2, 0} << int(LogFormat::PowerSupply);
        QTest::newRow("Duriz 500, Start on a Vuviv 600 log's tab")
            << int(sim::Kind::Supply) << QList<int>{2, 1, 0} << int(LogFormat::PowerSupply600);
    }
    void instrumentStaysItselfWhateverLogsWereOpened()
    {
        QFETCH(int, attached);
        QFETCH(QList<int>, order);
        QFETCH(int, startOn);
        Harness h;
        if (attached < 0)
            h.build();
        else
            h.plugIn(sim::Kind(attached));
        const bool analyzer = attached == int(sim::Kind::Analyzer);
        const bool supply = attached == int(sim::Kind::Supply);
        const QString attachedTitle = analyzer ? title(" TALVO connected")
                                      : supply ? title(" Hollowcrest Duriz 500 connected")
                                               : QString();
        const QString analyzerLogs = QStringLiteral("TALVO (*.talvo )");
        const QString supplyLogs = QStringLiteral("Hollowcrest Power (*.vendrake )");

        QMap<int, QPointer<GLWidget>> tabs;
        for (int kind : std::as_const(order)) {
            const QString path = writeLog(quint8(kind));
            QVERIFY(!path.isEmpty());
            h.window->loadLog(path);
            QVERIFY2(h.boxes.isEmpty(), qPrintable(h.boxes.join(QLatin1Char('|'))));
            tabs[kind] = h.window->currentChart();
            const bool supplyLog = kind != LogFormat::Analyzer;
            // A supply log's tab shows the log's own panel with its settings; its Start is
            // offered only by the attached supply of the log's own model.
            auto* panel = qobject_cast<PowerPanel*>(dockWidget(h));
            if (supplyLog) {
                QVERIFY(panel);
                QCOMPARE(bool(qobject_cast<Power600Panel*>(panel)), kind == LogFormat::PowerSupply600);
                QCOMPARE(panel->selectedChannels(), (QList<int>{0, 3}));
                QVERIFY(panel->isCustomRate());
                QCOMPARE(panel->form()->spinBoxSampleRate->value(), 1000);
                panel->pollPowerState();
                h.pump(10);
                QCOMPARE(panel->form()->btnStart->isEnabled(), supply && kind == LogFormat::PowerSupply);
            }
            // With nothing attached the title names no instrument.
            QCOMPARE(h.window->windowTitle(),
                     attachedTitle.isEmpty() ? QCoreApplication::applicationName() : attachedTitle);
            // The Open dialog: the attached instrument's logs and the kind shown, the shown first.
            const QStringList filters = supplyLog ? (supply ? QStringList{supplyLogs} : QStringList{supplyLogs, analyzerLogs})
                                                  : (analyzer ? QStringList{analyzerLogs}
                                                              : QStringList{analyzerLogs, supplyLogs});
            QCOMPARE(h.window->openFilter(), filters.join(QStringLiteral(";;")));
            // The identity stays the attached instrument's.
            QCOMPARE(powerSupplyConnected, supply);
            QVERIFY(!power600Model);
        }

        // Start on a supply log's tab: the attached supply of the log's model records into a
        // new tab, with what the panel was set to; another model's log offers no Start.
        if (startOn >= 0) {
            GLWidget* logTab = tabs[startOn];
            const QString logFile = logTab->swapFile->fileName();
            h.window->tabWidget()->setCurrentWidget(logTab);
            const int tabs = h.window->tabWidget()->count();
            const SwapFileHeader recorded = recordASecond(h, supply);
            if (startOn != LogFormat::PowerSupply) {
                QCOMPARE(recorded.deviceKind, quint8(LogFormat::UnreadableKind));
                QVERIFY(!h.window->runningChart());
                QCOMPARE(h.window->tabWidget()->count(), tabs);
            } else {
                // The run went into a tab of its own; the log's tab still shows the log.
                checkRecorded(recorded, supply);
                QCOMPARE(h.window->tabWidget()->count(), tabs + 1);
                QVERIFY(h.window->currentChart() != logTab);
                QVERIFY(!h.window->currentChart()->openedLog);
                QCOMPARE(logTab->swapFile->fileName(), logFile);
                QCOMPARE(logTab->swapFile->header().deviceKind, quint8(LogFormat::PowerSupply));
            }
        }
        // Back on a tab the instrument's panel shows: the analyzer's capture tab, or for the
        // supply (whose connection makes no tab) the analyzer log's tab.
        if (analyzer) {
            h.window->tabWidget()->setCurrentIndex(0);
            QVERIFY(!h.chart(0)->openedLog);
            QCOMPARE(dockWidget(h), static_cast<QWidget*>(h.window->controlPanel()));
            QVERIFY(h.control().btnStart->isEnabled());
        } else {
            h.window->tabWidget()->setCurrentWidget(tabs[LogFormat::Analyzer]);
            if (supply) {
                auto* panel = qobject_cast<PowerPanel*>(dockWidget(h));
                QVERIFY(panel);
                QVERIFY(!qobject_cast<Power600Panel*>(panel));
            } else {
                QCOMPARE(dockWidget(h), static_cast<QWidget*>(h.window->controlPanel()));
                QVERIFY(!h.control().btnStart->isEnabled());
            }
        }
        QCOMPARE(h.window->windowTitle(),
                 attachedTitle.isEmpty() ? QCoreApplication::applicationName() : attachedTitle);
        if (attached >= 0)
            checkRecorded(recordASecond(h, supply), supply);
        else
            QVERIFY(!h.window->runningChart());

        // Each supply log's tab still shows its settings afterwards.
        for (int kind : {1, 2}) {
            h.window->tabWidget()->setCurrentWidget(tabs[kind]);
            auto* panel = qobject_cast<PowerPanel*>(dockWidget(h));
            QVERIFY(panel);
            QCOMPARE(bool(qobject_cast<Power600Panel*>(panel)), kind == LogFormat::PowerSupply600);
            QCOMPARE(panel->selectedChannels(), (QList<int>{0, 3}));
        }
    }

    // With nothing attached the title names no instrument, whatever logs are opened and
    // shown: after the analyzer or the supply was unplugged it says so, and before any
    // instrument came it is the program's name.
    void titleNamesNoInstrumentWithNoneAttached_data()
    {
        QTest::addColumn<int>("unplugged");
        QTest::addColumn<int>("logKind");
        const std::pair<const char*, int> devices[] = {
            {"never attached", -1}, {"analyzer unplugged", int(sim::Kind::Analyzer)},
            {"Duriz 500 unplugged", int(sim::Kind::Supply)}};
        const std::pair<const char*, int> logs[] = {{"analyzer log", LogFormat::Analyzer},
                                                    {"Duriz 500 log", LogFormat::PowerSupply},
                                                    {"Vuviv 600 log", LogFormat::PowerSupply600}};
        for (const auto& [device, unplugged] : devices)
            for (const auto& [log, kind] : logs)
                QTest::addRow("%s, %s", device, log) << unplugged << kind;
    }
    void titleNamesNoInstrumentWithNoneAttached()
    {
        QFETCH(int, unplugged);
        QFETCH(int, logKind);
        Harness h;
        QString expected = QCoreApplication::applicationName();
        if (unplugged < 0) {
            h.build();
        } else {
            const int device = h.plugIn(sim::Kind(unplugged));
            sim::unplug(device);
            h.hid->checkTimerTick();
            h.hid->hidRead();
            h.pump(50);
            QVERIFY(!instrumentAttached);
            expected += title(" - no device connected");
        }
        QCOMPARE(h.window->windowTitle(), expected);
        h.window->loadLog(writeLog(quint8(logKind)));
        QVERIFY2(h.boxes.isEmpty(), qPrintable(h.boxes.join(QLatin1Char('|'))));
        QPointer<GLWidget> shown = h.window->currentChart();
        QVERIFY(shown && shown->openedLog);
        QCOMPARE(h.window->windowTitle(), expected);
        // A log of another kind beside it, and the first shown again.
        h.window->loadLog(writeLog(logKind == LogFormat::Analyzer ? LogFormat::PowerSupply : LogFormat::Analyzer));
        QVERIFY(h.window->currentChart() != shown);
        QCOMPARE(h.window->windowTitle(), expected);
        h.window->tabWidget()->setCurrentWidget(shown);
        QCOMPARE(h.window->windowTitle(), expected);
    }

    // The instrument goes while a second-model log is shown; then the same kind or the
    // other kind arrives.
    void unplugWhileASupplyLogIsShown_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("Duriz 500, then the Duriz 500 again") << int(sim::Kind::Supply) << int(sim::Kind::Supply);
        QTest::newRow("Duriz 500, then the analyzer") << int(sim::Kind::Supply) << int(sim::Kind::Analyzer);
        QTest::newRow("analyzer, then the Duriz 500") << int(sim::Kind::Analyzer) << int(sim::Kind::Supply);
    }
    void unplugWhileASupplyLogIsShown()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        Harness h;
        const int device = h.plugIn(sim::Kind(first));
        h.window->loadLog(writeLog(LogFormat::Analyzer));
        h.window->loadLog(writeLog(LogFormat::PowerSupply600));
        QVERIFY(h.boxes.isEmpty());
        QPointer<GLWidget> logTab = h.window->currentChart();

        sim::unplug(device);
        h.hid->checkTimerTick();
        h.hid->hidRead();
        h.pump(50);
        QVERIFY(!instrumentAttached);
        QVERIFY(!powerSupplyConnected && !power600Model);
        QVERIFY(qobject_cast<Power600Panel*>(dockWidget(h)));

        const bool supply = second == int(sim::Kind::Supply);
        h.plugIn(sim::Kind(second));
        QCOMPARE(powerSupplyConnected, supply);
        QVERIFY(!power600Model);
        QCOMPARE(h.window->windowTitle(),
                 supply ? title(" Hollowcrest Duriz 500 connected") : title(" TALVO connected"));
        if (logTab) {
            // Kept beside the same kind: the log's tab still shows its settings.
            QCOMPARE(h.window->currentChart(), logTab.data());
            auto* panel = qobject_cast<Power600Panel*>(dockWidget(h));
            QVERIFY(panel);
            QCOMPARE(panel->selectedChannels(), (QList<int>{0, 3}));
            h.window->tabWidget()->setCurrentIndex(tabRecordingFromInstrument(h, supply));
        }
        if (supply)
            QVERIFY(qobject_cast<PowerPanel*>(dockWidget(h)) && !qobject_cast<Power600Panel*>(dockWidget(h)));
        else
            QCOMPARE(dockWidget(h), static_cast<QWidget*>(h.window->controlPanel()));
        checkRecorded(recordASecond(h, supply), supply);
    }

    // An instrument arriving with logs of all three kinds open and nothing attached: the
    // tabs of the other kind close and those of its own stay, whichever tab is shown. It
    // records from a tab of its own.
    void arrivalClosesOnlyTheOtherKind_data()
    {
        QTest::addColumn<int>("arriving");
        QTest::addColumn<int>("shown");
        const QList<std::pair<const char*, int>> devices{{"analyzer", int(sim::Kind::Analyzer)},
                                                          {"Duriz 500", int(sim::Kind::Supply)},
                                                          {"Vuviv 600", int(sim::Kind::Supply600)}};
        for (const auto& [name, device] : devices) {
            for (int shown : {0, 1, 2})
                QTest::addRow("%s, a kind %d log shown", name, shown) << device << shown;
        }
    }
    void arrivalClosesOnlyTheOtherKind()
    {
        QFETCH(int, arriving);
        QFETCH(int, shown);
        Harness h;
        h.build();
        QMap<int, QPointer<GLWidget>> tabs;
        for (int kind : {0, 1, 2}) {
            h.window->loadLog(writeLog(quint8(kind)));
            tabs[kind] = h.window->currentChart();
        }
        QVERIFY(h.boxes.isEmpty());
        h.window->tabWidget()->setCurrentWidget(tabs[shown]);

        h.plugIn(sim::Kind(arriving));
        const bool supply = arriving != int(sim::Kind::Analyzer);
        QCOMPARE(powerSupplyConnected, supply);
        for (int kind : {0, 1, 2})
            QCOMPARE(bool(tabs[kind]), isSupplyKind(quint8(kind)) == supply);
        QVERIFY(h.boxes.isEmpty());
        QVERIFY(tabRecordingFromInstrument(h, supply) >= 0);
    }

    // With the Duriz 500 attached and only second-model logs open, a capture tab of the
    // supply's stays beside them, also after the user closes it: its panel records.
    void attachedSupplyRecordsBesideSecondModelLogs()
    {
        Harness h;
        h.connectSupply();
        // The supply's own empty tab waits for its run.
        QCOMPARE(h.window->tabWidget()->count(), 1);
        h.window->loadLog(writeLog(LogFormat::PowerSupply600));
        QPointer<GLWidget> logTab = h.window->currentChart();
        QVERIFY(logTab && logTab->openedLog);
        QCOMPARE(h.window->tabWidget()->count(), 2);
        QVERIFY(qobject_cast<Power600Panel*>(dockWidget(h)));

        h.boxAnswer = QMessageBox::Yes;
        const int capture = h.window->tabWidget()->indexOf(logTab) == 0 ? 1 : 0;
        QPointer<GLWidget> closed = h.chart(capture);
        h.window->on_closeTab(capture);
        QVERIFY(!closed);
        QCOMPARE(h.window->tabWidget()->count(), 2);
        QCOMPARE(h.window->currentChart(), logTab.data());

        const int own = tabRecordingFromInstrument(h, true);
        QVERIFY(own >= 0);
        QVERIFY(!h.chart(own)->openedLog);
        checkRecorded(recordASecond(h, true), true);
        QVERIFY(logTab);
    }

    // The attached supply's own panel keeps the user's choices across a visit to a log's
    // panel; a panel that records shows the output state the supply last reported at once;
    // Start with no channel ticked says why; a log's panel offers no Start once the supply
    // went.
    void supplyPanelKeepsWhatIsKnown()
    {
        Harness h;
        const int supply = h.plugIn(sim::Kind::Supply);
        auto* own = qobject_cast<PowerPanel*>(dockWidget(h));
        QVERIFY(own);
        own->pollPowerState();
        h.pump(10);
        QVERIFY(own->form()->btnStart->isEnabled());
        for (int row = 0; row < own->form()->listWidget->count(); ++row)
            own->form()->listWidget->item(row)->setCheckState(row == 1 || row == 2 ? Qt::Checked : Qt::Unchecked);

        h.window->loadLog(writeLog(LogFormat::PowerSupply600));
        QVERIFY(qobject_cast<Power600Panel*>(dockWidget(h)));
        h.window->loadLog(writeLog(LogFormat::PowerSupply));
        auto* logPanel = qobject_cast<PowerPanel*>(dockWidget(h));
        QVERIFY(logPanel && !qobject_cast<Power600Panel*>(logPanel));
        QCOMPARE(logPanel->selectedChannels(), (QList<int>{0, 3}));
        QVERIFY(logPanel->form()->btnStart->isEnabled());

        int capture = -1;
        for (int i = 0; i < h.window->tabWidget()->count(); ++i)
            capture = h.chart(i)->openedLog ? capture : i;
        QVERIFY(capture >= 0);
        h.window->tabWidget()->setCurrentIndex(capture);
        auto* back = qobject_cast<PowerPanel*>(dockWidget(h));
        QVERIFY(back && !qobject_cast<Power600Panel*>(back));
        QCOMPARE(back->selectedChannels(), (QList<int>{1, 2}));
        QVERIFY(back->form()->btnStart->isEnabled());

        for (int row = 0; row < back->form()->listWidget->count(); ++row)
            back->form()->listWidget->item(row)->setCheckState(Qt::Unchecked);
        back->form()->btnStart->click();
        QVERIFY(!h.window->runningChart());
        QVERIFY(!measuringActive);
        QCOMPARE(h.window->statusBar()->currentMessage(), QStringLiteral("At least one channel should be selected."));

        for (int i = 0; i < h.window->tabWidget()->count(); ++i) {
            if (h.chart(i)->openedLog && h.chart(i)->logKind() == LogFormat::PowerSupply)
                h.window->tabWidget()->setCurrentIndex(i);
        }
        auto* duriz = qobject_cast<PowerPanel*>(dockWidget(h));
        QVERIFY(duriz && duriz->form()->btnStart->isEnabled());
        sim::unplug(supply);
        h.hid->checkTimerTick();
        h.hid->hidRead();
        h.pump(50);
        QVERIFY(!instrumentAttached);
        QCOMPARE(qobject_cast<PowerPanel*>(dockWidget(h)), duriz);
        QVERIFY(!duriz->form()->btnStart->isEnabled());
    }

    // A supply run started beside an analyzer log's tab gets a supply's tab: none of the
    // analyzer's report, markers or calculator on it.
    void supplyRunBesideAnAnalyzerLogHasASupplysView()
    {
        Harness h;
        h.connectSupply();
        h.window->loadLog(writeLog(LogFormat::Analyzer));
        QAction* report = toolBarAction(h, QStringLiteral("actionReport"), QString());
        QAction* calculator = toolBarAction(h, QString(), QStringLiteral("Calculator"));
        QVERIFY(report && calculator);
        QVERIFY(report->isVisible() && calculator->isVisible());
        QVERIFY(qobject_cast<PowerPanel*>(dockWidget(h)));

        PowerPanel* panel = h.window->powerPanel();
        panel->pollPowerState();
        h.pump(10);
        panel->form()->listWidget->item(1)->setCheckState(Qt::Checked);
        panel->form()->btnStart->click();
        GLWidget* running = h.window->runningChart();
        QVERIFY(running);
        QCOMPARE(h.window->currentChart(), running);
        QVERIFY(!report->isVisible());
        QVERIFY(!calculator->isVisible());
        h.window->on_stopButton();
    }

    // The options dialog describes the attached instrument, and with nothing attached the
    // kind of the log shown, without touching the instrument's identity; its supply
    // settings page is out of reach, Ctrl+Tab included, unless a supply is attached.
    void optionsDescribeTheKindShown_data()
    {
        QTest::addColumn<int>("attached");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("model");
        for (int shown : {0, 1, 2}) {
            QTest::addRow("nothing attached, a kind %d log shown", shown)
                << -1 << shown
                << QStringList{"talvo", "Hollowcrest Duriz 500", "Hollowcrest Vuviv 600"}.at(shown);
            QTest::addRow("the analyzer, a kind %d log shown", shown) << int(sim::Kind::Analyzer) << shown << "talvo";
        }
    }
    void optionsDescribeTheKindShown()
    {
        QFETCH(int, attached);
        QFETCH(int, shown);
        QFETCH(QString, model);
        Harness h;
        if (attached < 0)
            h.build();
        else
            h.plugIn(sim::Kind(attached));
        // An instrument that came and went leaves no firmware or serial number behind.
        if (attached < 0) {
            const int departed = sim::plug(shown == 0 ? sim::Kind::Supply : sim::Kind::Analyzer);
            h.hid->checkTimerTick();
            h.pump(50);
            sim::unplug(departed);
            h.hid->checkTimerTick();
            h.pump(50);
            QVERIFY(!instrumentAttached);
        }
        h.window->loadLog(writeLog(quint8(shown)));
        QVERIFY(h.boxes.isEmpty());
        whileOptionsOpen(h, [&](OptionsDialog& dialog) {
            QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("modelLabel"))->text(), model);
            const QString firmware = dialog.findChild<QLabel*>(QStringLiteral("firmwareVersion"))->text();
            const QString serial = dialog.findChild<QLabel*>(QStringLiteral("serialLabel"))->text();
            QCOMPARE(firmware.isEmpty(), attached < 0);
            QCOMPARE(serial.isEmpty(), attached < 0);
            QVERIFY(!powerSupplyConnected && !power600Model);
            QVERIFY(!dialog.deviceSettingsShown());
            auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
            QVERIFY(pages);
            for (int i = 0; i < 2 * pages->count(); ++i) {
                QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
                QVERIFY(pages->currentIndex() != 1);
            }
        });
        QVERIFY(!powerSupplyConnected && !power600Model);
    }

    // The supply pulled while the options dialog is open leaves nothing of it behind: no
    // supply flag, and closing every tab leaves the fresh one.
    void supplyPulledWhileOptionsAreOpen()
    {
        Harness h;
        const int supply = h.plugIn(sim::Kind::Supply);
        whileOptionsOpen(h, [&](OptionsDialog& dialog) {
            QVERIFY(dialog.deviceSettingsShown());
            sim::unplug(supply);
            h.hid->checkTimerTick();
            h.hid->hidRead();
            h.pump(50);
            QVERIFY(!instrumentAttached);
        });
        QVERIFY(!powerSupplyConnected && !power600Model);
        h.window->closeTabsAll(0);
        QCOMPARE(h.window->tabWidget()->count(), 1);
    }
};

QTEST_MAIN(TestInstrumentSession)
#include "tst_instrumentsession.moc"
