#include "MainWindowHarness.h"

#include "NavigationBar.h"
#include "NavigationSettings.h"
#include "OptionsWhileOpen.h"
#include "ProgressDialog.h"
#include "ReportBar.h"
#include "UnitFormat.h"

#include <QApplication>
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
