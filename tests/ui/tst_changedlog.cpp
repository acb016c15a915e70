#include "MainWindowHarness.h"

#include "Calculator.h"
#include "FullDiskElsewhere.h"
#include "NavigationBar.h"
#include "RecordFile.h"
#include "ReportBar.h"
#include "ui_Calculator.h"

#include <QAction>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <functional>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Another program writes the log while the window copies it to where it is saved: at the
// copy's first write (the kernel's copy or a plain one) the log is cut to `size` bytes. A rename from another folder fails
// as it does across file systems, so that a capture's move copies too. The system's own
// calls come back with the object.
class WrittenWhileCopied
{
public:
    WrittenWhileCopied(const QString& log, qint64 size)
    {
        s_log = QFile::encodeName(log);
        s_size = size;
        LogFileMove::SystemCalls calls = LogFileMove::defaultSystemCalls();
        calls.rename = &renameWithinFolderOnly;
        calls.write = &writeAfterTheCut;
        calls.copyRange = &copyAfterTheCut;
        LogFileMove::systemCalls() = calls;
    }
    ~WrittenWhileCopied() { LogFileMove::systemCalls() = LogFileMove::defaultSystemCalls(); }

private:
    static void cut()
    {
        if (!s_log.isEmpty() && ::truncate(s_log.constData(), s_size) == 0)
            s_log.clear();
    }
    static ssize_t writeAfterTheCut(int fd, const void* data, size_t size)
    {
        cut();
        return ::write(fd, data, size);
    }
    static ssize_t copyAfterTheCut(int in, int out, size_t size)
    {
        cut();
        return LogFileMove::defaultSystemCalls().copyRange(in, out, size);
    }
    static inline QByteArray s_log;
    static inline qint64 s_size = 0;
};

// Another program rewrites the log while the window saves it: the first read of the log's
// bytes from here on (the save's check that the log is still the one shown, once it has
// taken the log's stamp) finds `change` done. The system's read comes back with the object.
class RewrittenWhileChecked
{
public:
    explicit RewrittenWhileChecked(std::function<void()> change)
    {
        s_change = std::move(change);
        RecordFile::readCall() = &readAfterTheChange;
    }
    ~RewrittenWhileChecked()
    {
        RecordFile::readCall() = RecordFile::defaultReadCall();
        s_change = nullptr;
    }
    RewrittenWhileChecked(const RewrittenWhileChecked&) = delete;
    RewrittenWhileChecked& operator=(const RewrittenWhileChecked&) = delete;

private:
    static ssize_t readAfterTheChange(int fd, void* buffer, size_t size, off_t offset)
    {
        if (s_change)
            std::exchange(s_change, nullptr)();
        return ::pread(fd, buffer, size, offset);
    }
    static inline std::function<void()> s_change;
};

// The window in the user's language while the object lives: "uk" installs the Ukrainian
// translation, any other leaves the English texts.
class UserLanguage
{
public:
    UserLanguage(Harness& h, const QString& language)
    {
        if (language != QLatin1String("uk"))
            return;
        m_ready = m_ukrainian.load(QStringLiteral("QtLanguage_uk"), QStringLiteral(TALVO_BIN_DIR));
        QCoreApplication::installTranslator(&m_ukrainian);
        h.window->retranslate(QStringLiteral("none"));
    }
    ~UserLanguage() { QCoreApplication::removeTranslator(&m_ukrainian); }
    UserLanguage(const UserLanguage&) = delete;
    UserLanguage& operator=(const UserLanguage&) = delete;
    bool ready() const { return m_ready; }

private:
    QTranslator m_ukrainian;
    bool m_ready = true;
};
} // namespace

// A log shown in a tab that another program changes on disk meanwhile. The window shows
// the log as it was and says why it reads nothing more of it; it never saves the bytes it
// now holds as the log shown. What moves nothing of the bytes (the file's mode, a link to
// it, its times set to their own) changes nothing. Everything here is done as the user
// does it: clicks sent through the window, dialogs answered where the window asks.
class TestChangedLog : public QObject
{
    Q_OBJECT
private:
    static constexpr int recordBytes = 32; // a key and the analyzer's three channels
    static constexpr int seconds = 20;

    static QString changedWords()
    {
        return QStringLiteral("The log was changed on disk by another program; the tab keeps showing it as it was");
    }

    // Records `seconds` of the analyzer's three channels at 1 kHz into the capture tab.
    static void record(Harness& h)
    {
        Settings().setValue(QStringLiteral("Options/time-length-index"), 3); // runs end by Stop
        h.start(3);
        h.pump(seconds * 1000);
        h.window->on_stopButton();
    }

    // The window shown with the analyzer attached and a 20 s capture in its tab.
    static bool showWithCapture(Harness& h)
    {
        h.connectAnalyzer();
        h.window->resize(1200, 900);
        h.window->show();
        if (!QTest::qWaitForWindowExposed(h.window.get()))
            return false;
        record(h);
        return h.window->currentChart() && !h.window->currentChart()->keepFile;
    }

    // showWithCapture, the capture saved as `name` by the Save button; the log's path.
    static QString showWithLog(Harness& h, const QString& name)
    {
        const QString path = QDir::temp().absoluteFilePath(name + QStringLiteral(".talvo"));
        QFile::remove(path);
        h.saveAnswers << path;
        if (!showWithCapture(h))
            return QString();
        userClick(toolButton(h, QStringLiteral("Save")));
        return QFile::exists(path) ? path : QString();
    }

    // A click as the window system delivers it, at `at` in `widget` (its centre when null).
    static void userClick(QWidget* widget, QPoint at = QPoint())
    {
        QVERIFY(widget);
        const QPoint inWidget = at.isNull() ? widget->rect().center() : at;
        QWidget* window = widget->window();
        QVERIFY(window->windowHandle());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, inWidget));
    }

    static QToolButton* toolButton(Harness& h, const QString& text)
    {
        for (QAction* action : h.window->findChildren<QAction*>()) {
            if (action->text() != text)
                continue;
            for (QToolBar* bar : h.window->findChildren<QToolBar*>())
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                    return button;
        }
        return nullptr;
    }

    static NavigationBar* strip(Harness& h) { return h.window->findChild<NavigationBar*>(); }

    // A click on the strip's time axis within the second `second` (the window takes the
    // whole second clicked in).
    static void clickStrip(Harness& h, int second)
    {
        QCustomPlot* plot = strip(h)->overviewPlot();
        plot->replot();
        userClick(plot, QPoint(int(plot->xAxis->coordToPixel(second + 0.5)), plot->axisRect()->bottom() + 3));
    }

    static void showTab(Harness& h, GLWidget* chart)
    {
        QTabBar* bar = h.window->tabWidget()->tabBar();
        userClick(bar, bar->tabRect(h.window->tabWidget()->indexOf(chart)).center());
        QCOMPARE(h.window->currentChart(), chart);
    }

    // What a tab shows of its log: its points, time axis and title, the strip and the
    // report bar.
    struct Shown
    {
        int points = 0;
        double firstKey = -1;
        double lastKey = -1;
        QCPRange keys;
        QString title;
        QCPRange strip;
        double reportEnd = 0;
        bool operator==(const Shown& o) const
        {
            return points == o.points && firstKey == o.firstKey && lastKey == o.lastKey && keys == o.keys
                && title == o.title && strip == o.strip && reportEnd == o.reportEnd;
        }
    };
    static Shown shown(Harness& h, GLWidget* chart)
    {
        const ChannelMap& map = chart->channelMaps.at(0);
        auto* report = h.window->findChild<ReportBar*>();
        return Shown{int(map->size()),
                     map->isEmpty() ? -1 : map->constBegin()->key,
                     map->isEmpty() ? -1 : (map->constEnd() - 1)->key,
                     chart->plot->xAxis->range(),
                     chart->titleItem ? chart->titleItem->text() : QString(),
                     strip(h)->swapFile()->timeRange,
                     report ? report->fullStatistics().latestKey : 0};
    }

    // The chart moved to the window of 10 s around 12 s (the first 10 s shown before).
    static bool aroundTwelve(const Shown& now)
    {
        return now.firstKey > 6.9 && now.firstKey < 7.1 && now.lastKey > 16.9 && now.lastKey < 17.1
            && now.keys.center() == 12;
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Another program's change of the log at `path`: cut to its first 3 s, or its
    // seconds 5 to 8 rewritten in place at the log's size, its end and its size as they
    // were. The modification time is set a second on, as a write moves it on a file
    // system that keeps whole seconds.
    static bool changeLog(const QString& path, bool truncate)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return false;
        if (truncate)
            return file.resize(LogFormat::headerBlockSize + qint64(3000) * recordBytes);
        const QDateTime written = QFileInfo(path).lastModified();
        const qint64 size = file.size();
        if (!file.seek(LogFormat::headerBlockSize + qint64(5000) * recordBytes)
            || file.write(QByteArray(3000 * recordBytes, '\x11')) != 3000 * recordBytes || !file.flush())
            return false;
        return file.setFileTime(written.addSecs(1), QFileDevice::FileModificationTime) && file.size() == size;
    }

private slots:
    void init()
    {
        QFile::remove(Settings::filePath());
        Settings().setValue(QStringLiteral("Main/load-path"), QDir::tempPath());
    }

    // Save on a tab whose log another program cut shorter or rewrote in place since the
    // tab showed it, rewrites in place while the save checks it, or cuts shorter while it
    // is copied to where it is saved: refused, in
    // the user's language, with nothing written (no new file, an existing one untouched,
    // a capture's file where it was). The tab goes on showing the log as it was, and a
    // click on the strip still reads nothing of it. A log nobody changed is saved, and
    // the tab then reads the saved log: a click moves its chart, and a change of the
    // saved log is seen.
    void saveOfAChangedLog_data()
    {
        // 0 none, 1 cut shorter, 2 rewritten in place, 3 cut shorter while it is copied,
        // 4 rewritten in place while the save checks it
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("capture"); // a run's capture, not an opened log
        QTest::addColumn<int>("onto"); // 0 a new file, 1 a file that exists, 2 the log itself
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("refusal");
        const QString english = QStringLiteral(
            "Couldn't save file: the log was changed on disk by another program since the tab showed it.");
        const QString ukrainian = QStringLiteral(
            "Не вдалося зберегти файл: журнал змінила на диску інша програма відтоді, як вкладка його показала.");
        QTest::newRow("opened log, cut shorter") << 1 << false << 0 << "en" << english;
        QTest::newRow("opened log, rewritten in place") << 2 << false << 0 << "en" << english;
        QTest::newRow("opened log, cut shorter, onto a file") << 1 << false << 1 << "en" << english;
        QTest::newRow("opened log, rewritten in place, onto a file") << 2 << false << 1 << "en" << english;
        QTest::newRow("capture, cut shorter") << 1 << true << 0 << "en" << english;
        QTest::newRow("capture, rewritten in place, onto a file") << 2 << true << 1 << "en" << english;
        QTest::newRow("opened log, cut shorter while copied") << 3 << false << 0 << "en" << english;
        QTest::newRow("capture, cut shorter while copied, onto a file") << 3 << true << 1 << "en" << english;
        QTest::newRow("opened log, rewritten in place while checked") << 4 << false << 0 << "en" << english;
        QTest::newRow("capture, rewritten in place while checked, onto a file") << 4 << true << 1 << "en" << english;
        QTest::newRow("opened log, rewritten in place, onto itself") << 2 << false << 2 << "en" << english;
        QTest::newRow("opened log, cut shorter, Ukrainian") << 1 << false << 0 << "uk" << ukrainian;
        QTest::newRow("opened log, unchanged") << 0 << false << 0 << "en" << QString();
        QTest::newRow("capture, unchanged, onto a file") << 0 << true << 1 << "en" << QString();
    }
    void saveOfAChangedLog()
    {
        QFETCH(int, change);
        QFETCH(bool, capture);
        QFETCH(int, onto);
        QFETCH(QString, language);
        QFETCH(QString, refusal);
        Harness h;
        QString path;
        if (capture) {
            QVERIFY(showWithCapture(h));
        } else {
            path = showWithLog(h, QStringLiteral("changed"));
            QVERIFY(!path.isEmpty());
            h.window->loadLog(path);
            QCOMPARE(h.window->tabWidget()->count(), 2);
        }
        GLWidget* tab = h.window->currentChart();
        QVERIFY(tab && tab->plot && tab->keepFile != capture);
        if (capture)
            path = tab->swapFile->fileName();
        const QByteArray shownBytes = contents(path);
        QVERIFY(shownBytes.size() > seconds * 1000 * recordBytes);
        QToolButton* save = toolButton(h, QStringLiteral("Save"));
        QVERIFY(save);
        const UserLanguage shownIn(h, language);
        QVERIFY(shownIn.ready());
        const QString tabText = h.window->tabWidget()->tabText(h.window->tabWidget()->indexOf(tab));
        const Shown before = shown(h, tab);
        QVERIFY(before.points > 0);
        QVERIFY(before.strip.upper > seconds - 1);

        // Saved into a folder of its own: of another file system where it is copied.
        const QString folder = QDir::temp().absoluteFilePath(QStringLiteral("saved"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString target = onto == 2 ? path : QDir(folder).absoluteFilePath(QStringLiteral("saved-as.talvo"));
        const QByteArray earlier = "a file the user had here";
        if (onto == 1) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        }
        const qint64 threeSeconds = LogFormat::headerBlockSize + qint64(3000) * recordBytes;
        if (change == 1 || change == 2)
            QVERIFY(changeLog(path, change == 1));
        QByteArray changedBytes = change == 3 ? shownBytes.left(threeSeconds) : contents(path);
        if (change == 4)
            changedBytes.replace(LogFormat::headerBlockSize + 5000 * recordBytes, 3000 * recordBytes,
                                 QByteArray(3000 * recordBytes, '\x11'));

        std::optional<WrittenWhileCopied> writer;
        if (change == 3)
            writer.emplace(path, threeSeconds);
        std::optional<RewrittenWhileChecked> rewriter;
        if (change == 4)
            rewriter.emplace([path] { QVERIFY(changeLog(path, false)); });
        h.saveAnswers << target;
        userClick(save);
        writer.reset();
        rewriter.reset();
        QCOMPARE(h.saveAnswers.size(), 0); // the window asked where
        if (change != 0) {
            QCOMPARE(h.window->statusBar()->currentMessage(), refusal);
            if (onto == 1)
                QCOMPARE(contents(target), earlier);
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), onto == 1 ? 1 : 0);
            QCOMPARE(contents(path), changedBytes);
            QCOMPARE(tab->swapFile->fileName(), path);
            QCOMPARE(h.window->tabWidget()->tabText(h.window->tabWidget()->indexOf(tab)), tabText);
            QCOMPARE(tab->keepFile, !capture);
            QVERIFY(shown(h, tab) == before);
            // The chart stays as it was after the refusal: a click on the strip reads
            // nothing of the log it no longer is, and says why.
            clickStrip(h, 12);
            QVERIFY(shown(h, tab) == before);
            QCOMPARE(h.window->statusBar()->currentMessage(), language == QLatin1String("uk")
                                                                   ? MainWindow::swapFileErrorText(12)
                                                                   : changedWords());
        } else {
            QCOMPARE(h.window->statusBar()->currentMessage(), QStringLiteral("Saved"));
            QCOMPARE(contents(target), shownBytes);
            QCOMPARE(tab->swapFile->fileName(), target);
            QCOMPARE(h.window->tabWidget()->tabText(h.window->tabWidget()->indexOf(tab)), QStringLiteral("saved-as"));
            QVERIFY(tab->keepFile);
            // The tab reads the saved log: a click on the strip moves its chart there.
            clickStrip(h, 12);
            QVERIFY(aroundTwelve(shown(h, tab)));
            QVERIFY(h.window->statusBar()->currentMessage() != changedWords());
            // And it is the saved log whose changes the tab sees.
            const Shown atTwelve = shown(h, tab);
            QVERIFY(changeLog(target, true));
            clickStrip(h, 4);
            QCOMPARE(h.window->statusBar()->currentMessage(), changedWords());
            QVERIFY(shown(h, tab) == atTwelve);
        }
        if (onto != 2)
            QFile::remove(target);
        // A capture's file goes with its tab.
        if (!capture)
            QFile::remove(path);
    }

    // An unsaved capture whose file another program removed: the window closes without
    // saving it and goes without a fault, though the file cannot be removed with it.
    void windowGoesAfterItsCaptureFileWasRemoved()
    {
        Harness h;
        QVERIFY(showWithCapture(h));
        GLWidget* tab = h.window->currentChart();
        QVERIFY(QFile::remove(tab->swapFile->fileName()));
        h.boxAnswer = QMessageBox::No;
        QVERIFY(h.window->close());
        QCOMPARE(h.boxes, QStringList{QStringLiteral("Not all measurements are saved. Do you want to save them?")});
        h.window.reset();
        QVERIFY(!h.window);
    }

    // What another program does to the log's entry and not to its bytes leaves the tab
    // reading it: its mode changed, a link made to it, its times set to their own, the
    // file moved away and back. A click on the strip moves the chart, and nothing is said
    // of a change.
    void entryChangesLeaveTheLogReadable_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("its mode changed") << 0;
        QTest::newRow("a hard link made to it") << 1;
        QTest::newRow("its times set to their own") << 2;
        QTest::newRow("moved away and back") << 3;
    }
    void entryChangesLeaveTheLogReadable()
    {
        QFETCH(int, change);
        Harness h;
        const QString path = showWithLog(h, QStringLiteral("entry"));
        QVERIFY(!path.isEmpty());
        h.window->loadLog(path);
        GLWidget* tab = h.window->currentChart();
        QVERIFY(tab && tab->openedLog);
        const Shown before = shown(h, tab);
        QVERIFY(before.lastKey < 11);
        const QByteArray name = QFile::encodeName(path);
        const QString link = path + QStringLiteral(".link");
        QFile::remove(link);
        struct stat info;
        QCOMPARE(::stat(name.constData(), &info), 0);
        switch (change) {
        case 0:
            QVERIFY(::chmod(name.constData(), S_IRUSR) == 0);
            break;
        case 1:
            QVERIFY(::link(name.constData(), QFile::encodeName(link).constData()) == 0);
            break;
        case 2: {
            const struct timespec times[2] = {info.st_atim, info.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
            break;
        }
        default:
            QVERIFY(QFile::rename(path, link));
            QVERIFY(QFile::rename(link, path));
            break;
        }
        struct stat after;
        QCOMPARE(::stat(name.constData(), &after), 0);
        QCOMPARE(after.st_size, info.st_size);

        clickStrip(h, 12);
        QVERIFY(aroundTwelve(shown(h, tab)));
        QVERIFY(h.window->statusBar()->currentMessage() != changedWords());
        clickStrip(h, 4);
        QCOMPARE(shown(h, tab).firstKey, before.firstKey);
        QVERIFY(h.window->statusBar()->currentMessage() != changedWords());
        QFile::remove(link);
        QFile::remove(path);
    }

    // The words on a log changed on disk are its tab's: another tab shown, whose log
    // nobody changed, does not show them; shown again, the changed log's tab does.
    void changedWordsFollowTheirTab()
    {
        Harness h;
        const QString changed = showWithLog(h, QStringLiteral("tab-changed"));
        QVERIFY(!changed.isEmpty());
        const QString kept = QDir::temp().absoluteFilePath(QStringLiteral("tab-kept.talvo"));
        QFile::remove(kept);
        QVERIFY(QFile::copy(changed, kept));
        h.window->loadLog(changed);
        GLWidget* changedTab = h.window->currentChart();
        h.window->loadLog(kept);
        GLWidget* keptTab = h.window->currentChart();
        QVERIFY(changedTab && keptTab && changedTab != keptTab);

        showTab(h, changedTab);
        const Shown before = shown(h, changedTab);
        QVERIFY(changeLog(changed, true));
        clickStrip(h, 16);
        QCOMPARE(h.window->statusBar()->currentMessage(), changedWords());
        for (int visit = 0; visit < 2; ++visit) {
            showTab(h, keptTab);
            QVERIFY(h.window->statusBar()->currentMessage() != changedWords());
            clickStrip(h, 12 + visit);
            QCOMPARE(shown(h, keptTab).keys.center(), 12.0 + visit);
            QVERIFY(h.window->statusBar()->currentMessage() != changedWords());
            showTab(h, changedTab);
            QCOMPARE(h.window->statusBar()->currentMessage(), changedWords());
            QVERIFY(shown(h, changedTab) == before);
        }
        QFile::remove(changed);
        QFile::remove(kept);
    }

    // The battery-life calculator on a log changed on disk says why its working cycle has
    // no figures, in the user's language, and gives no life from figures it no longer
    // has.
    void calculatorSaysWhyItHasNoFigures_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("words");
        QTest::newRow("English") << "en"
                                 << "The log was changed on disk by another program: no figures are read from it.";
        QTest::newRow("Ukrainian") << "uk" << "Журнал змінила на диску інша програма: дані з нього більше не читаються.";
    }
    void calculatorSaysWhyItHasNoFigures()
    {
        QFETCH(QString, language);
        QFETCH(QString, words);
        Harness h;
        const QString path = showWithLog(h, QStringLiteral("calculated"));
        QVERIFY(!path.isEmpty());
        h.window->loadLog(path);
        QToolButton* open = toolButton(h, QStringLiteral("Calculator"));
        QVERIFY(open);
        const UserLanguage shownIn(h, language);
        QVERIFY(shownIn.ready());
        userClick(open);
        Calculator* calculator = h.window->findCalculator();
        QVERIFY(calculator);
        QVERIFY(QTest::qWaitForWindowExposed(calculator));
        Ui::Calculator* form = calculator->form();
        // The working cycle's figure from the log as shown.
        userClick(form->radioButtonWorking);
        QVERIFY(form->radioButtonWorking->isChecked());
        QCOMPARE(calculator->info(CalculatorInfo::WorkingCycle).status, int(CalculatorInfo::Valid));
        QVERIFY(form->bateryLife->text() != QStringLiteral("--"));

        QVERIFY(changeLog(path, true));
        form->labelError->clear();
        userClick(form->radioButtonUser);
        userClick(form->radioButtonWorking);
        QVERIFY(form->radioButtonWorking->isChecked());
        QCOMPARE(form->labelError->text(), words);
        QCOMPARE(form->bateryLife->text(), QStringLiteral("--"));
        QFile::remove(path);
    }
};

QTEST_MAIN(TestChangedLog)
#include "tst_changedlog.moc"
