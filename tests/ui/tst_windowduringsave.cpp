#include "HeldCopy.h"
#include "MainWindowHarness.h"

#include "ProgressDialog.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <functional>

// A save that copies the log (its target on another file system, or a copy of a log the
// user opened) shows how far it has come over the window, and its Close stops it leaving
// everything as it was. The window repaints meanwhile and takes no input; whatever
// reaches it all the same (a close, another save or open, an instrument's arrival or
// removal, its reports, the window's timers) neither disturbs the copy nor loses the log.
class TestWindowDuringSave : public QObject
{
    Q_OBJECT
private:
    // The copy goes in pieces of this size and is held at the third: a run of two seconds
    // at 1 kHz on three channels (64 KB) takes eight and more.
    static constexpr qint64 piece = 8 << 10;
    static constexpr int heldPiece = 3;

    struct Observed
    {
        bool acted = false;
        bool dialogShown = false;   // visible, over the window, modal to it
        int percent = -1;           // the dialog's value while the copy was held
        bool repainted = false;     // a paint reached the chart while the copy was held
        bool copiedOnWindowThread = false;
    };

    static ProgressDialog* visibleProgressDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<ProgressDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Counts the paint events of one widget.
    class Paints : public QObject
    {
    public:
        explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    };

    // Saves tab `index` as `target` and runs `act` once while the copy is held at its
    // piece, then lets the copy go on; what was seen meanwhile is in `seen`.
    static bool saveActing(Harness& h, int index, const QString& target, Observed& seen,
                           const std::function<void(ProgressDialog*)>& act)
    {
        HeldCopy copy(piece, heldPiece);
        GLWidget* chart = h.chart(index);
        Paints paints(chart->plot);
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
            if (seen.acted || !HeldCopy::held())
                return;
            seen.acted = true;
            // The copy goes on whatever fails here.
            [&] {
                ProgressDialog* dialog = visibleProgressDialog();
                seen.dialogShown = dialog && dialog->parentWidget() == h.window.get()
                                   && dialog->windowModality() == Qt::WindowModal;
                if (dialog)
                    QTRY_VERIFY_WITH_TIMEOUT(dialog->value() > 0, 30000);
                seen.percent = dialog ? dialog->value() : -1;
                const int before = paints.count;
                chart->plot->update();
                QTRY_VERIFY_WITH_TIMEOUT(paints.count > before, 30000);
                seen.repainted = true;
                act(dialog);
            }();
            HeldCopy::release();
        });
        watcher.start(0);
        h.saveAnswers << target;
        const bool saved = h.window->saveTab(index);
        watcher.stop();
        seen.copiedOnWindowThread = HeldCopy::copiedOnWindowThread();
        return saved;
    }

    // A click as the window system delivers it: a window blocked by a modal dialog never
    // sees it.
    static void userClick(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint())
    {
        QVERIFY(widget);
        const QPoint inWidget = at.isNull() ? widget->rect().center() : at;
        QWidget* window = widget->window();
        QTest::mouseClick(window->windowHandle(), button, {}, widget->mapTo(window, inWidget));
    }

    static QToolButton* toolButton(Harness& h, const QString& text)
    {
        for (QAction* action : h.window->findChildren<QAction*>()) {
            if (action->text() != text)
                continue;
            for (QToolBar* bar : h.window->findChildren<QToolBar*>()) {
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                    return button;
            }
        }
        return nullptr;
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList namesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The window shown with the analyzer and a capture of two seconds at 1 kHz on three
    // channels in its first tab.
    static void recordCapture(Harness& h)
    {
        h.connectAnalyzer();
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        h.start(3);
        QVERIFY(measuringActive);
        h.pump(2000);
        h.window->on_stopButton();
        QVERIFY(!measuringActive);
        QVERIFY(h.samples.rows.size() >= 1900);
    }

    // The capture saved as a log in the temporary folder and opened again in a second tab,
    // whose save is a copy; the index of that tab.
    static int openSavedCapture(Harness& h)
    {
        const QString log = QDir::temp().absoluteFilePath(QStringLiteral("opened.talvo"));
        QFile::remove(log);
        h.saveAnswers << log;
        if (!h.window->saveTab(0))
            return -1;
        h.window->loadLog(log);
        const int index = h.window->tabWidget()->currentIndex();
        return h.chart(index)->openedLog ? index : -1;
    }

    // The samples of a log as the converter reads them; -1 when it refuses it.
    static qint64 samplesForTheConverter(const QString& path)
    {
        QProcess reader;
        reader.start(QStringLiteral(TALVO_READ_LOG), {path});
        if (!reader.waitForFinished(120000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
            return -1;
        return reader.readAllStandardOutput().trimmed().toLongLong();
    }

private slots:
    void init()
    {
        Settings().setValue(QStringLiteral("Options/time-length-index"), 3); // runs end by Stop
        Settings().setValue(QStringLiteral("Main/load-path"), QDir::tempPath());
    }

    // The save shows its dialog over the window, modal to it, with its share copied, and
    // the window repaints meanwhile. Close pressed on the dialog stops the copy: the
    // target is as it was (absent, or the older log), no partial file is left beside it,
    // the log stays whole where it was, and the tab shows it under its old name, unsaved
    // as before. The user stopped it: nothing is reported as failed.
    void closeStopsTheSave_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QByteArray>("older");
        QTest::newRow("capture to a new name") << false << QByteArray();
        QTest::newRow("capture over an older log") << false << QByteArray("an older log");
        QTest::newRow("opened log copied over an older log") << true << QByteArray("an older log");
    }
    void closeStopsTheSave()
    {
        QFETCH(bool, opened);
        QFETCH(QByteArray, older);
        Harness h;
        recordCapture(h);
        const int index = opened ? openSavedCapture(h) : 0;
        QVERIFY(index >= 0);
        GLWidget* chart = h.chart(index);
        const QString source = chart->swapFile->fileName();
        const QByteArray log = bytesOf(source);
        const QString text = h.window->tabWidget()->tabText(index);
        const bool keepFile = chart->keepFile;
        QTemporaryDir stick;
        const QString target = stick.filePath(QStringLiteral("log.talvo"));
        if (!older.isEmpty()) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(older);
        }
        h.boxes.clear();
        h.window->statusBar()->clearMessage();

        Observed seen;
        const bool saved = saveActing(h, index, target, seen, [&](ProgressDialog* dialog) {
            auto* close = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("closeButton")) : nullptr;
            QVERIFY(close);
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, close->mapTo(dialog, close->rect().center()));
        });
        QVERIFY(!seen.copiedOnWindowThread);
        QVERIFY(seen.acted);
        QVERIFY(seen.dialogShown);
        QVERIFY2(seen.percent > 0 && seen.percent < 100, qPrintable(QString::number(seen.percent)));
        QVERIFY(seen.repainted);
        QVERIFY(!saved);
        QVERIFY(!visibleProgressDialog());
        // Stopped at the piece after the one held.
        QVERIFY2(HeldCopy::pieces() <= heldPiece + 1, qPrintable(QString::number(HeldCopy::pieces())));
        QCOMPARE(namesIn(stick.path()), older.isEmpty() ? QStringList() : QStringList{QStringLiteral("log.talvo")});
        if (!older.isEmpty())
            QCOMPARE(bytesOf(target), older);
        QCOMPARE(chart->swapFile->fileName(), source);
        QCOMPARE(bytesOf(source), log);
        QCOMPARE(h.window->tabWidget()->tabText(index), text);
        QCOMPARE(chart->keepFile, keepFile);
        QVERIFY(h.boxes.isEmpty());
        QVERIFY2(h.window->statusBar()->currentMessage().isEmpty(),
                 qPrintable(h.window->statusBar()->currentMessage()));
    }

    // The user's clicks reach nothing behind the dialog: the close buttons of the saving
    // tab and of another, another tab, the tab bar's menu, Open, Save, and Play on the
    // floating Control dock. The save goes on to its end.
    void clicksBehindTheDialogAreBlocked_data()
    {
        QTest::addColumn<QString>("what");
        for (const char* what : {"the saving tab's close button", "another tab's close button", "another tab",
                                 "the tab bar's menu", "Open", "Save", "Play on the floating Control dock"})
            QTest::newRow(what) << QString::fromLatin1(what);
    }
    void clicksBehindTheDialogAreBlocked()
    {
        QFETCH(QString, what);
        Harness h;
        recordCapture(h);
        const int index = openSavedCapture(h);
        QVERIFY(index == 1);
        auto* dock = h.window->findChild<QDockWidget*>(QStringLiteral("dockControl"));
        QVERIFY(dock);
        dock->setFloating(true);
        dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(dock));
        h.boxAnswer = QMessageBox::Yes;
        h.boxes.clear();
        h.dialogs.clear();
        QTemporaryDir stick;
        const QString target = stick.filePath(QStringLiteral("copy.talvo"));
        QTabBar* bar = h.window->tabWidget()->tabBar();
        bool menuShown = false;

        Observed seen;
        const bool saved = saveActing(h, index, target, seen, [&](ProgressDialog*) {
            if (what == QLatin1String("the saving tab's close button"))
                userClick(bar->tabButton(index, QTabBar::RightSide));
            else if (what == QLatin1String("another tab's close button"))
                userClick(bar->tabButton(0, QTabBar::RightSide));
            else if (what == QLatin1String("another tab"))
                userClick(bar, Qt::LeftButton, bar->tabRect(0).center());
            else if (what == QLatin1String("Open"))
                userClick(toolButton(h, QStringLiteral("Open")));
            else if (what == QLatin1String("Save"))
                userClick(toolButton(h, QStringLiteral("Save")));
            else if (what == QLatin1String("Play on the floating Control dock"))
                userClick(h.control().btnStart);
            else {
                // A menu that opened would wait for a choice: it is seen and dismissed.
                QTimer::singleShot(0, [&] {
                    for (QWidget* widget : QApplication::topLevelWidgets())
                        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible()) {
                            menuShown = true;
                            menu->close();
                        }
                });
                userClick(bar, Qt::RightButton, bar->tabRect(0).center());
                QCoreApplication::processEvents();
            }
            QCOMPARE(h.window->tabWidget()->count(), 2);
            QCOMPARE(h.window->tabWidget()->currentIndex(), index);
        });
        QVERIFY(!seen.copiedOnWindowThread);
        QVERIFY(seen.acted);
        QVERIFY(seen.dialogShown);
        QVERIFY(saved);
        QVERIFY(!menuShown);
        QVERIFY(!measuringActive);
        QVERIFY(h.boxes.isEmpty());
        QCOMPARE(h.dialogs.size(), 1); // the save's own
        QCOMPARE(h.window->tabWidget()->count(), 2);
        QCOMPARE(h.chart(index)->swapFile->fileName(), target);
        QCOMPARE(namesIn(stick.path()), QStringList{QStringLiteral("copy.talvo")});
    }

    // What reaches the window during the save all the same is safe. Closing the saving
    // tab takes it away once the save is over (answered No, the log saved stays; Yes asks
    // for no second save), closing the window waits for the save and then closes, a
    // second save or an open begins nothing, closing all tabs from the tab bar's menu
    // leaves a fresh tab, the analyzer pulled out or plugged in changes the window once the
    // save is over, and its replies and the window's timers change nothing. Every time,
    // the target holds the whole log.
    void eventsDuringTheSaveAreSafe_data()
    {
        QTest::addColumn<QString>("what");
        for (const char* what : {"close the saving tab, No", "close the saving tab, Yes", "close the window",
                                 "save again", "open a log", "close all tabs, No", "close all tabs, Yes",
                                 "the analyzer pulled out", "the analyzer plugged in",
                                 "the analyzer's replies and the window's timers"})
            QTest::newRow(what) << QString::fromLatin1(what);
    }
    void eventsDuringTheSaveAreSafe()
    {
        QFETCH(QString, what);
        Harness h;
        const bool plugIn = what == QLatin1String("the analyzer plugged in");
        int index = 0;
        if (plugIn) {
            // No instrument: the log to save is an opened one.
            recordCapture(h);
            index = openSavedCapture(h);
            QVERIFY(index == 1);
            sim::unplug(h.analyzer);
            h.hid->checkTimerTick();
            h.pump(10);
            QTRY_VERIFY_WITH_TIMEOUT(!instrumentAttached, 30000);
        } else {
            recordCapture(h);
        }
        GLWidget* chart = h.chart(index);
        QPointer<GLWidget> saving(chart);
        const QString source = chart->swapFile->fileName();
        const QByteArray log = bytesOf(source);
        QTemporaryDir stick;
        const QString target = stick.filePath(QStringLiteral("log.talvo"));
        const QString other = QDir::temp().absoluteFilePath(QStringLiteral("other.talvo"));
        QFile::copy(source, other);
        h.boxAnswer = what.endsWith(QLatin1String("Yes")) ? QMessageBox::Yes : QMessageBox::No;
        h.dialogs.clear();
        const int tabs = h.window->tabWidget()->count();
        bool attachedDuring = instrumentAttached;

        Observed seen;
        const bool saved = saveActing(h, index, target, seen, [&](ProgressDialog*) {
            if (what.startsWith(QLatin1String("close the saving tab"))) {
                h.window->on_closeTab(index);
            } else if (what == QLatin1String("close the window")) {
                h.window->close();
                QVERIFY(h.window->isVisible());
            } else if (what == QLatin1String("save again")) {
                h.saveAnswers << stick.filePath(QStringLiteral("again.talvo"));
                h.window->on_actionSave();
            } else if (what == QLatin1String("open a log")) {
                h.openAnswers << other;
                h.window->on_actionLoad();
                h.window->loadLog(other);
                QCOMPARE(h.window->tabWidget()->count(), tabs);
            } else if (what.startsWith(QLatin1String("close all tabs"))) {
                h.window->closeTabsAll(0);
            } else if (what == QLatin1String("the analyzer pulled out")) {
                sim::unplug(h.analyzer);
                h.hid->checkTimerTick();
                h.hid->hidRead();
                attachedDuring = instrumentAttached;
            } else if (plugIn) {
                sim::plug(sim::Kind::Analyzer);
                h.hid->checkTimerTick();
                for (int i = 0; i < 5; ++i) {
                    sim::advance(10);
                    h.hid->hidRead();
                }
                attachedDuring = instrumentAttached;
            } else {
                for (int i = 0; i < 20; ++i) {
                    sim::advance(10);
                    h.hid->hidRead();
                    h.window->onStatusTimer();
                    h.window->reRangeX();
                    h.window->reRangeAxis(true);
                }
            }
        });
        QVERIFY(!seen.copiedOnWindowThread);
        QVERIFY(seen.acted);
        QVERIFY(seen.dialogShown);
        QVERIFY(saved);
        QCOMPARE(bytesOf(target), log);
        QCOMPARE(namesIn(stick.path()), QStringList{QStringLiteral("log.talvo")});
        QCOMPARE(h.dialogs.size(), 1); // the save's own
        QVERIFY(!measuringActive);

        if (what == QLatin1String("close the saving tab, No") || what == QLatin1String("close all tabs, No")) {
            // The tab goes once the save has returned; the saved log is the user's.
            QTRY_VERIFY_WITH_TIMEOUT(!saving, 30000);
            QCOMPARE(h.window->tabWidget()->count(), 1);
            QVERIFY(QFile::exists(target));
            return;
        }
        if (what == QLatin1String("close the window")) {
            QTRY_VERIFY_WITH_TIMEOUT(!h.window->isVisible(), 30000);
            return;
        }
        QVERIFY(saving);
        QCOMPARE(h.window->tabWidget()->indexOf(saving), index);
        QCOMPARE(h.window->tabWidget()->tabText(index), QStringLiteral("log"));
        QVERIFY(saving->keepFile);
        QCOMPARE(saving->swapFile->fileName(), target);
        if (what == QLatin1String("the analyzer pulled out")) {
            QVERIFY(attachedDuring);
            QTRY_VERIFY_WITH_TIMEOUT(!instrumentAttached, 30000);
        } else if (plugIn) {
            QVERIFY(!attachedDuring);
            QTRY_VERIFY_WITH_TIMEOUT(instrumentAttached, 30000);
        } else {
            QCOMPARE(h.window->tabWidget()->count(), tabs);
        }
    }

    // A save that copies goes on to its end while the window's events run: the target
    // holds the log and nothing else lies beside it, the tab goes on with it under its
    // name, and the logger opens it again with every sample, as the converter reads it.
    // A capture's temporary file goes; an opened log stays where it was.
    void completedSaveHoldsEverySample_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::newRow("capture moved across") << false;
        QTest::newRow("opened log copied") << true;
    }
    void completedSaveHoldsEverySample()
    {
        QFETCH(bool, opened);
        Harness h;
        recordCapture(h);
        const int index = opened ? openSavedCapture(h) : 0;
        QVERIFY(index >= 0);
        const QString source = h.chart(index)->swapFile->fileName();
        const qint64 records = h.samples.rows.size();
        QCOMPARE(qint64(readLog(source).records.size()), records);
        QTemporaryDir stick;
        const QString target = stick.filePath(QStringLiteral("whole.talvo"));

        Observed seen;
        QVERIFY(saveActing(h, index, target, seen, [](ProgressDialog*) {}));
        QVERIFY(!seen.copiedOnWindowThread);
        QVERIFY(seen.acted);
        QVERIFY(seen.dialogShown);
        QVERIFY(seen.percent > 0 && seen.percent < 100);
        QVERIFY(!visibleProgressDialog());
        QCOMPARE(namesIn(stick.path()), QStringList{QStringLiteral("whole.talvo")});
        QCOMPARE(QFile::exists(source), opened);
        QCOMPARE(h.window->tabWidget()->tabText(index), QStringLiteral("whole"));
        QVERIFY(h.chart(index)->keepFile);
        QCOMPARE(h.window->statusBar()->currentMessage(), QStringLiteral("Saved"));

        const LogContents log = readLog(target);
        QCOMPARE(log.channelCount, 3);
        QCOMPARE(qint64(log.records.size()), records);
        for (int i = 0; i < log.records.size(); ++i)
            QCOMPARE(log.records[i].mid(1), h.samples.rows[i]);
        QCOMPARE(samplesForTheConverter(target), records);
        h.window->loadLog(target);
        GLWidget* reopened = h.window->currentChart();
        QVERIFY(reopened && reopened->openedLog);
        QCOMPARE(reopened->swapFile->fileName(), target);
        QCOMPARE(reopened->swapFile->recordsHeld(), records);
        QVERIFY(!reopened->swapFile->isCutOff());
    }
};

QTEST_MAIN(TestWindowDuringSave)
#include "tst_windowduringsave.moc"
