#include "MainWindowHarness.h"

#include "FileSizeLimit.h"

#include "NavigationBar.h"
#include "NavigationSettings.h"
#include "OptionsWhileOpen.h"
#include "ProgressDialog.h"
#include "ReportBar.h"
#include "UnitFormat.h"
#include "WrittenRun.h"

#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QPointer>
#include <QTimer>
#include <QTranslator>

// A tab goes only when nothing uses it: a tab taken out of the window while a nested
// event loop works on it (a dialog, a message box, an overview build) is freed once that
// loop's work has returned. And the window always says what it shows: a log another
// program changes while it is shown keeps showing as it was, and the user is told why.
class TestTabLifetime : public QObject
{
    Q_OBJECT
private:
    static ProgressDialog* visibleProgressDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<ProgressDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Records `seconds` of the analyzer's three channels at 1 kHz into the first tab and
    // saves them as `name`; the log's path.
    static QString recordLog(Harness& h, const QString& name, int seconds)
    {
        Settings().setValue(QStringLiteral("Options/time-length-index"), 3); // runs end by Stop
        if (!instrumentAttached)
            h.connectAnalyzer();
        h.start(3);
        h.pump(seconds * 1000);
        h.window->on_stopButton();
        const QString path = QDir::temp().absoluteFilePath(name + QStringLiteral(".talvo"));
        QFile::remove(path);
        h.saveAnswers << path;
        if (!h.window->saveTab(0))
            return QString();
        return path;
    }

    // Opens `path` in a new tab and cancels the load at its first frame: the tab stays a
    // moment before it goes. Its timer is held; the caller starts it.
    static QTimer* cancelledOpen(Harness& h, const QString& path)
    {
        bool cancelled = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
            if (ProgressDialog* dialog = visibleProgressDialog(); dialog && !cancelled) {
                cancelled = true;
                emit dialog->canceled();
            }
        });
        watcher.start(0);
        h.window->loadLog(path);
        auto* drop = h.window->findChild<QTimer*>(QStringLiteral("cancelledOpenDrop"));
        if (!cancelled || !drop)
            return nullptr;
        drop->stop();
        return drop;
    }

    // Right-clicks the tab of `page` as a user does and, while the tab menu is open,
    // runs `inside`; then clicks the menu's item `item`. False when no menu opened.
    static bool chooseFromTabMenu(Harness& h, QWidget* page, const QString& item, const std::function<void()>& inside)
    {
        QTabBar* bar = h.window->tabWidget()->tabBar();
        const QPoint at = bar->mapTo(h.window.get(), bar->tabRect(h.window->tabWidget()->indexOf(page)).center());
        bool chosen = false;
        QTimer::singleShot(0, h.window.get(), [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            inside();
            for (QAction* action : menu->actions()) {
                if (action->text() == item) {
                    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    chosen = true;
                }
            }
            if (!chosen)
                menu->close();
        });
        QTest::mouseClick(h.window->windowHandle(), Qt::RightButton, {}, at);
        return chosen;
    }

    // Starts a run from the analyzer into a tab of its own, and lets it record a moment.
    static GLWidget* startRun(Harness& h)
    {
        h.start(3);
        h.pump(200);
        return h.window->runningChart();
    }

private slots:
    void init()
    {
        QFile::remove(Settings::filePath());
        Settings().setValue(QStringLiteral("Main/load-path"), QDir::tempPath());
    }

    // A cancelled open's tab goes while a nested event loop of the window runs: the
    // strip's settings and the overview they rebuild, the close question, the options
    // dialog, the save dialog. The tab leaves the window at once and is freed after the
    // loop's work; what that work then does is for the tabs left.
    void tabGoesDuringNestedLoops_data()
    {
        QTest::addColumn<int>("loop");
        QTest::newRow("the strip's overview build") << 0;
        QTest::newRow("the close question") << 1;
        QTest::newRow("the options dialog") << 2;
        QTest::newRow("the save dialog") << 3;
    }
    void tabGoesDuringNestedLoops()
    {
        QFETCH(int, loop);
        Harness h;
        const QString path = recordLog(h, QStringLiteral("lifetime"), 10);
        QVERIFY(!path.isEmpty());
        QPointer<GLWidget> capture = h.chart(0);
        QTimer* drop = cancelledOpen(h, path);
        QVERIFY(drop);
        QCOMPARE(h.window->tabWidget()->count(), 2);
        QPointer<GLWidget> cancelled = h.chart(1);
        QCOMPARE(h.window->currentChart(), cancelled.data());
        auto* strip = h.window->findChild<NavigationBar*>();
        QVERIFY(strip);

        // Lets the tab go from inside the loop, and waits there until it has left.
        bool dropped = false;
        const auto dropInside = [&] {
            drop->start(0);
            QTRY_VERIFY_WITH_TIMEOUT(h.window->tabWidget()->indexOf(cancelled) < 0, 30000);
            dropped = true;
        };
        switch (loop) {
        case 0: {
            QTimer::singleShot(0, this, [] {
                if (auto* settings = qobject_cast<NavigationSettings*>(QApplication::activeModalWidget()))
                    settings->accept();
            });
            bool started = false;
            QTimer watcher;
            connect(&watcher, &QTimer::timeout, this, [&] {
                if (started || !visibleProgressDialog())
                    return;
                started = true;
                drop->start(0);
            });
            watcher.start(0);
            strip->on_settings();
            QVERIFY(started);
            QTRY_VERIFY_WITH_TIMEOUT(h.window->tabWidget()->indexOf(cancelled) < 0, 30000);
            dropped = true;
            break;
        }
        case 1:
            setMessageBoxResponder([&](QMessageBox&) {
                dropInside();
                return int(QMessageBox::Yes);
            });
            h.window->on_closeTab(1);
            break;
        case 2:
            whileOptionsOpen(h, [&](OptionsDialog&) { dropInside(); });
            break;
        default: {
            const QString target = QDir::temp().absoluteFilePath(QStringLiteral("lifetime-copy.talvo"));
            QFile::remove(target);
            setFileDialogResponder([&](const FileDialogRequest&) {
                dropInside();
                return QStringList{target};
            });
            QVERIFY(!h.window->saveTab(1));
            QVERIFY(!QFile::exists(target));
            break;
        }
        }
        QVERIFY(dropped);
        // Freed once the loop's work is over; the capture tab is the window's and the
        // strip's, untouched.
        QTRY_VERIFY_WITH_TIMEOUT(!cancelled, 30000);
        QCOMPARE(h.window->tabWidget()->count(), 1);
        QCOMPARE(h.chart(0), capture.data());
        QCOMPARE(strip->swapFile(), capture->swapFile);
        QCOMPARE(capture->swapFile->fileName(), path);
        QFile::remove(path);
    }

    // The tab menu acts on the tab it was opened on, however the tabs moved meanwhile: a
    // cancelled open's tab before it goes while the menu is open, or while the close asks
    // about a recording nobody saved. The tabs: A the first recording, saved; X the
    // cancelled open; L an opened log; U a recording stopped and not saved; R a run
    // recording. "Not all measurements are saved" is asked only where the tabs to close
    // hold such a recording, and answered No.
    void tabMenuActsOnTheTabItWasOpenedOn_data()
    {
        QTest::addColumn<QString>("tabs");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("duringQuestion");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("asked");
        const QString toTheLeft = QStringLiteral("Close tabs to the left");
        const QString toTheRight = QStringLiteral("Close tabs to the right");
        QTest::newRow("left of a log") << "AXL" << 2 << toTheLeft << false << "L" << false;
        QTest::newRow("right of a log") << "AXLL" << 2 << toTheRight << false << "AL" << false;
        QTest::newRow("left of a run") << "AXR" << 2 << toTheLeft << false << "R" << false;
        QTest::newRow("right of a log, a run after it") << "AXLR" << 2 << toTheRight << false << "AL" << true;
        QTest::newRow("left of a log, a run after it") << "AXLR" << 2 << toTheLeft << false << "LR" << false;
        QTest::newRow("left of a log, the open going during the question")
            << "AXUL" << 3 << toTheLeft << true << "L" << true;
    }
    void tabMenuActsOnTheTabItWasOpenedOn()
    {
        QFETCH(QString, tabs);
        QFETCH(int, clicked);
        QFETCH(QString, item);
        QFETCH(bool, duringQuestion);
        QFETCH(QString, left);
        QFETCH(bool, asked);
        Harness h;
        const QString path = recordLog(h, QStringLiteral("menu"), 2);
        QVERIFY(!path.isEmpty());
        QTimer* drop = nullptr;
        QList<QPointer<QWidget>> pages{h.chart(0)};
        for (const QChar kind : tabs.mid(1)) {
            if (kind == QLatin1Char('X')) {
                drop = cancelledOpen(h, path);
                QVERIFY(drop);
                pages << h.chart(h.window->tabWidget()->count() - 1);
            } else if (kind == QLatin1Char('L')) {
                h.window->loadLog(path);
                QVERIFY(h.window->currentChart()->openedLog);
                pages << h.window->currentChart();
            } else {
                pages << startRun(h);
                QVERIFY(pages.last());
                if (kind == QLatin1Char('U'))
                    h.window->on_stopButton();
            }
            QCOMPARE(h.window->tabWidget()->count(), pages.size());
            QCOMPARE(h.window->tabWidget()->widget(pages.size() - 1), pages.last().data());
        }
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));

        const QPointer<QWidget> cancelled = pages.at(tabs.indexOf(QLatin1Char('X')));
        const auto dropInside = [&] {
            drop->start(0);
            QTRY_VERIFY_WITH_TIMEOUT(h.window->tabWidget()->indexOf(cancelled) < 0, 30000);
        };
        QStringList questions;
        setMessageBoxResponder([&](QMessageBox& box) {
            questions << box.text();
            if (duringQuestion)
                dropInside();
            return int(QMessageBox::No);
        });
        QVERIFY(chooseFromTabMenu(h, pages.at(clicked), item, [&] {
            if (!duringQuestion)
                dropInside();
        }));
        QVERIFY(h.window->tabWidget()->indexOf(cancelled) < 0);
        QCOMPARE(questions.contains(QStringLiteral("Not all measurements are saved. Do you want to save them?")), asked);
        QString shown;
        for (int i = 0; i < h.window->tabWidget()->count(); ++i) {
            const int at = pages.indexOf(h.window->tabWidget()->widget(i));
            shown += at < 0 ? QLatin1Char('?') : tabs.at(at);
        }
        QCOMPARE(shown, left);
        QFile::remove(path);
    }

    // A save that completes a run's log builds its overview under a dialog that lets
    // events in; a cancelled open's tab before the saved one goes meanwhile. The tab saved
    // is named after its file, and the tab after it keeps its name.
    void saveRenamesTheTabSavedWhateverWentMeanwhile()
    {
        Harness h;
        const QString path = recordLog(h, QStringLiteral("rename"), 2);
        QVERIFY(!path.isEmpty());
        QTimer* drop = cancelledOpen(h, path);
        QVERIFY(drop);
        QPointer<GLWidget> cancelled = h.chart(1);
        GLWidget* run = startRun(h);
        QVERIFY(run);
        QCOMPARE(h.window->tabWidget()->indexOf(run), 2);
        // The disk is full as the run stops: its log is completed by the save.
        h.pump(12000);
        {
            FileSizeLimit fullDisk(QFileInfo(run->swapFile->fileName()).size());
            h.pump(2000);
            h.window->on_stopButton();
        }
        QVERIFY(run->tailUnwritten);
        h.window->loadLog(path);
        GLWidget* after = h.window->currentChart();
        QVERIFY(after && after->openedLog);
        const QString afterName = h.window->tabWidget()->tabText(3);
        h.window->tabWidget()->setCurrentWidget(run);
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));

        bool droppedInside = false;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (droppedInside || !visibleProgressDialog())
                return;
            drop->start(0);
            QTRY_VERIFY_WITH_TIMEOUT(h.window->tabWidget()->indexOf(cancelled) < 0, 30000);
            droppedInside = true;
        });
        watcher.start(0);
        const QString target = QDir::temp().absoluteFilePath(QStringLiteral("rename-run.talvo"));
        QFile::remove(target);
        h.saveAnswers << target;
        // The tool bar's Save, clicked as a user does.
        QAction* save = nullptr;
        for (QAction* action : h.window->findChildren<QAction*>())
            if (action->text() == QLatin1String("Save"))
                save = action;
        auto* toolBar = h.window->findChild<QToolBar*>(QStringLiteral("toolBar"));
        QVERIFY(save && toolBar);
        QWidget* button = toolBar->widgetForAction(save);
        QVERIFY(button);
        QTest::mouseClick(h.window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(h.window.get(), button->rect().center()));
        watcher.stop();
        QVERIFY(droppedInside);
        QVERIFY(QFile::exists(target));
        QCOMPARE(h.window->tabWidget()->count(), 3);
        QCOMPARE(h.window->tabWidget()->indexOf(run), 1);
        QCOMPARE(h.window->tabWidget()->tabText(1), QStringLiteral("rename-run"));
        QCOMPARE(h.window->tabWidget()->indexOf(after), 2);
        QCOMPARE(h.window->tabWidget()->tabText(2), afterName);
        QVERIFY(run->keepFile);
        QFile::remove(target);
        QFile::remove(path);
    }

    // A group close saves the recordings nobody saved, one save dialog after another, and
    // each dialog lets events in. The user swaps the analyzer for the supply while the
    // first dialog is open: the supply's arrival asks about the analyzer's recordings
    // itself, saves them and closes the analyzer's tabs, the one whose dialog is open
    // among them. The close goes on over the tab left of those it was asked to close (a
    // supply log) and closes it; no recording is lost on the way, and none is saved
    // twice.
    void groupCloseGoesOnPastTabsGoneDuringASave()
    {
        const QString folder = QDir::temp().absoluteFilePath(QStringLiteral("group-close"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        WrittenRun::Plan plan;
        plan.kind = LogFormat::PowerSupply;
        plan.channels = {0, 1};
        const QString supplyLog = QDir(folder).absoluteFilePath(QStringLiteral("supply.vendrake"));
        QVERIFY(WrittenRun::record(plan, supplyLog));

        Harness h;
        Settings().setValue(QStringLiteral("Options/time-length-index"), 3); // runs end by Stop
        h.connectAnalyzer();
        QList<QPointer<GLWidget>> captures;
        QList<QByteArray> recorded;
        for (int run = 0; run < 2; ++run) {
            h.start(3);
            h.pump(1000);
            h.window->on_stopButton();
            GLWidget* capture = h.window->currentChart();
            QVERIFY(capture && !capture->keepFile && !captures.contains(capture));
            captures << capture;
            QFile file(capture->swapFile->fileName());
            QVERIFY(file.open(QIODevice::ReadOnly));
            recorded << file.readAll();
            QVERIFY(recorded.last().size() > 1000 * 32);
        }
        h.window->loadLog(supplyLog);
        const QPointer<GLWidget> log = h.window->currentChart();
        QVERIFY(log && log->openedLog && !captures.contains(log.data()));
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));

        QStringList questions;
        setMessageBoxResponder([&](QMessageBox& box) {
            questions << box.text();
            return int(QMessageBox::Yes);
        });
        QStringList asked; // the tabs each save dialog was opened for, by proposed name
        setFileDialogResponder([&](const FileDialogRequest& request) {
            asked << QFileInfo(request.dir).completeBaseName();
            const QString name = QDir(folder).absoluteFilePath(QStringLiteral("saved-%1.talvo").arg(asked.size()));
            if (asked.size() == 1) {
                sim::unplug(h.analyzer);
                h.hid->checkTimerTick();
                h.hid->hidRead();
                h.plugIn(sim::Kind::Supply);
            }
            return QStringList{name};
        });
        QVERIFY(chooseFromTabMenu(h, log, QStringLiteral("Close all tabs"), [] {}));

        const QString notSaved = QStringLiteral("Not all measurements are saved. Do you want to save them?");
        QCOMPARE(questions, (QStringList{notSaved, notSaved}));
        QVERIFY(powerSupplyConnected);
        // The first capture's dialog, then the arrival's for both captures; none after.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(1), asked.at(0));
        QVERIFY(asked.at(2) != asked.at(0));
        for (int run = 0; run < 2; ++run) {
            QFile saved(QDir(folder).absoluteFilePath(QStringLiteral("saved-%1.talvo").arg(run + 2)));
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), recorded.at(run));
        }
        QVERIFY(!QFile::exists(QDir(folder).absoluteFilePath(QStringLiteral("saved-1.talvo"))));
        // Every tab the close was asked to close has gone, the supply log's too.
        QTRY_VERIFY(!captures.at(0) && !captures.at(1));
        QVERIFY(h.window->tabWidget()->indexOf(log) < 0);
        for (int i = 0; i < h.window->tabWidget()->count(); ++i)
            QVERIFY(!h.chart(i) || !h.chart(i)->openedLog);
        QVERIFY(QFile::exists(supplyLog));
        QDir(folder).removeRecursively();
    }

    // A shown log that another program cuts shorter or zeroes in place at the same size:
    // a click on the strip past the new end keeps the chart, its time axis, its title,
    // the strip and the report bar as they were, and the status line says why, in the
    // user's language.
    void logChangedOnDisk_data()
    {
        QTest::addColumn<bool>("zeroed");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("words");
        const QString english =
            QStringLiteral("The log was changed on disk by another program; the tab keeps showing it as it was");
        const QString ukrainian = QStringLiteral(
            "Журнал змінила на диску інша програма; вкладка і далі показує його таким, яким він був");
        QTest::newRow("cut shorter, English") << false << "en" << english;
        QTest::newRow("zeroed in place, English") << true << "en" << english;
        QTest::newRow("cut shorter, Ukrainian") << false << "uk" << ukrainian;
        QTest::newRow("zeroed in place, Ukrainian") << true << "uk" << ukrainian;
    }
    void logChangedOnDisk()
    {
        QFETCH(bool, zeroed);
        QFETCH(QString, language);
        QFETCH(QString, words);
        Harness h;
        const QString path = recordLog(h, QStringLiteral("changed"), 20);
        QVERIFY(!path.isEmpty());
        h.window->loadLog(path);
        QCOMPARE(h.window->tabWidget()->count(), 2);
        GLWidget* log = h.window->currentChart();
        QVERIFY(log && log->openedLog);
        QTranslator ukrainian;
        if (language == QLatin1String("uk")) {
            QVERIFY(ukrainian.load(QStringLiteral("QtLanguage_uk"), QStringLiteral(TALVO_BIN_DIR)));
            QCoreApplication::installTranslator(&ukrainian);
            h.window->retranslate(QStringLiteral("none"));
        }
        auto* strip = h.window->findChild<NavigationBar*>();
        auto* report = h.window->findChild<ReportBar*>();
        QVERIFY(strip && report);
        struct Shown
        {
            int points;
            double firstKey;
            double lastKey;
            QCPRange keys;
            QString title;
            QCPRange strip;
            double reportEnd;
            bool operator==(const Shown& o) const
            {
                return points == o.points && firstKey == o.firstKey && lastKey == o.lastKey && keys == o.keys
                    && title == o.title && strip == o.strip && reportEnd == o.reportEnd;
            }
        };
        const auto shown = [&] {
            const ChannelMap& map = log->channelMaps.at(0);
            return Shown{int(map->size()),
                         map->isEmpty() ? -1 : map->constBegin()->key,
                         map->isEmpty() ? -1 : (map->constEnd() - 1)->key,
                         log->plot->xAxis->range(),
                         log->titleItem ? log->titleItem->text() : QString(),
                         strip->swapFile()->timeRange,
                         report->fullStatistics().latestKey};
        };
        const Shown before = shown();
        QVERIFY(before.points > 0);
        QVERIFY(before.strip.upper > 19);

        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 threeSeconds = LogFormat::headerBlockSize + qint64(3000) * 32;
            if (zeroed) {
                QVERIFY(file.seek(threeSeconds));
                QVERIFY(file.write(QByteArray(int(file.size() - threeSeconds), '\0')) > 0);
                // Dated apart from the open, however coarse the file system's clock.
                QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(1), QFileDevice::FileModificationTime));
            } else {
                QVERIFY(file.resize(threeSeconds));
            }
        }
        h.window->on_navigationClicked(16);
        QCOMPARE(h.window->statusBar()->currentMessage(), words);
        QVERIFY(shown() == before);
        // A second click says it again and still moves nothing.
        h.window->statusBar()->clearMessage();
        h.window->on_navigationClicked(12);
        QCOMPARE(h.window->statusBar()->currentMessage(), words);
        QVERIFY(shown() == before);
        QCoreApplication::removeTranslator(&ukrainian);
        QFile::remove(path);
    }

    // The analyzer unplugged and plugged in again finds the empty tab that waits for its
    // run: no second one joins it. Unplugged while a log is shown, the log's tools stay:
    // it needs no instrument to be looked at.
    void instrumentComingAndGoing()
    {
        Harness h;
        h.connectAnalyzer();
        QCOMPARE(h.window->tabWidget()->count(), 1);
        for (int replug = 0; replug < 2; ++replug) {
            sim::unplug(h.analyzer);
            h.hid->checkTimerTick();
            h.pump(50);
            QVERIFY(!instrumentAttached);
            h.connectAnalyzer();
            QVERIFY(instrumentAttached);
            QCOMPARE(h.window->tabWidget()->count(), 1);
        }

        const QString path = recordLog(h, QStringLiteral("review"), 2);
        QVERIFY(!path.isEmpty());
        h.window->loadLog(path);
        QVERIFY(h.window->currentChart()->openedLog);
        sim::unplug(h.analyzer);
        h.hid->checkTimerTick();
        h.pump(50);
        QVERIFY(!instrumentAttached);
        const auto action = [&](const QString& text) {
            for (QAction* a : h.window->findChildren<QAction*>())
                if (a->text() == text)
                    return a;
            return static_cast<QAction*>(nullptr);
        };
        for (const char* text : {"Show ", "Show Report", "Show Markers", "Calculator"}) {
            QAction* a = action(QLatin1String(text));
            QVERIFY2(a && a->isEnabled(), text);
        }
        QFile::remove(path);
    }

    // The units shown take the language's micro prefix (the logs keep theirs), and the
    // Status dock names the channels of the tab shown from its first frame on.
    void unitsAndCaptionsInEitherLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("microamperes");
        QTest::addColumn<QString>("microseconds");
        QTest::newRow("English") << "en" << QString::fromUtf8("μA") << QString::fromUtf8("μs");
        QTest::newRow("Ukrainian") << "uk" << QString::fromUtf8("мкА") << QString::fromUtf8("мкс");
    }
    void unitsAndCaptionsInEitherLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, microamperes);
        QFETCH(QString, microseconds);
        QTranslator ukrainian;
        if (language == QLatin1String("uk")) {
            QVERIFY(ukrainian.load(QStringLiteral("QtLanguage_uk"), QStringLiteral(TALVO_BIN_DIR)));
            QCoreApplication::installTranslator(&ukrainian);
        }
        QCOMPARE(currentUnit(1), microamperes);
        QCOMPARE(secondsText(0.00005, true, 2), QStringLiteral("50") + microseconds);
        Harness h;
        h.connectAnalyzer();
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        h.window->currentPlot()->replot();
        for (const char* name : {"labelChannel0", "labelChannel1", "labelChannel2"}) {
            auto* caption = h.window->findChild<QLabel*>(QLatin1String(name));
            QVERIFY(caption);
            QVERIFY2(!caption->text().contains(QStringLiteral(":,")), qPrintable(caption->text()));
        }
        const QString current = h.window->findChild<QLabel*>(QStringLiteral("labelChannel0"))->text();
        QVERIFY2(current.startsWith(QStringLiteral("#0: ")) && current.size() > 8, qPrintable(current));
        QCoreApplication::removeTranslator(&ukrainian);
    }
};

QTEST_MAIN(TestTabLifetime)
#include "tst_tablifetime.moc"
