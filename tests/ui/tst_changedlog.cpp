#include "MainWindowHarness.h"

#include "Calculator.h"
#include "FullDiskElsewhere.h"
#include "LogExtent.h"
#include "LogHeaderRule.h"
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

    // The window shown with the analyzer attached.
    static bool showWithAnalyzer(Harness& h)
    {
        h.connectAnalyzer();
        h.window->resize(1200, 900);
        h.window->show();
        return QTest::qWaitForWindowExposed(h.window.get());
    }

    // The window shown with the analyzer attached and a 20 s capture in its tab.
    static bool showWithCapture(Harness& h)
    {
        if (!showWithAnalyzer(h))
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


    // Plays the analyzer at 10 kHz, as a new user's Play does (channel #0 alone; the run
    // stops itself after 10 s), in the window shown with it. Another program deletes the
    // capture's temporary file 3 s in; the run goes on for half a second. The tab.
    static GLWidget* playAndDeleteAtThree(Harness& h)
    {
        h.start(0);
        if (!measuringActive)
            return nullptr;
        h.pump(3000);
        GLWidget* tab = h.window->currentChart();
        if (!tab || !QFile::remove(tab->swapFile->fileName()))
            return nullptr;
        h.pump(500);
        return tab;
    }

    // The log at `path` holds every sample of `received` (10 kHz, channel #0), as the rule
    // both programs read logs by finds them: a log either program opens, whole (no
    // stretch lost, not cut off), each sample at its time with its value.
    static void holdsEverySample(const QString& path, const QList<QList<double>>& received)
    {
        const QByteArray bytes = contents(path);
        QVERIFY(bytes.size() >= LogFormat::headerAndReportSize);
        const SwapFileHeader header = decodeHeader(bytes.constData());
        QVERIFY(LogHeaderRule::judge(header) == LogHeaderRule::Verdict::Log);
        QCOMPARE(header.deviceKind, quint8(LogFormat::Analyzer));
        QCOMPARE(header.channelCount, quint8(1));
        QCOMPARE(header.channelMask, quint8(0x01));
        QCOMPARE(header.samplePeriod, quint16(1));
        const LogExtent::Records records = LogExtent::findRecords(
            bytes.size(), header, [&bytes](qint64 offset, qint64 length, char* out) {
                if (offset < 0 || length < 0 || offset + length > bytes.size())
                    return false;
                std::memcpy(out, bytes.constData() + offset, size_t(length));
                return true;
            });
        QVERIFY(!records.cutOff && !records.readFailed && records.holes.empty());
        QCOMPARE(records.samples(), qint64(received.size()));
        qint64 wrong = 0;
        for (qint64 i = 0; i < records.count; ++i) {
            const char* record = bytes.constData() + LogFormat::headerBlockSize + i * 16;
            if (!qFuzzyCompare(1 + readDoubleLE(record), 1 + double(i) * 0.0001)
                || readDoubleLE(record + 8) != received.at(i).at(0))
                ++wrong;
        }
        QCOMPARE(wrong, qint64(0));
    }

    // Opens the log at `path` by the window's Open button: it shows whole in a tab of its
    // own, with the rate it was recorded at.
    static void opensWhole(Harness& h, const QString& path, qint64 samples)
    {
        const int tabs = h.window->tabWidget()->count();
        h.openAnswers << path;
        userClick(toolButton(h, MainWindow::tr("Open")));
        QCOMPARE(h.window->tabWidget()->count(), tabs + 1);
        GLWidget* opened = h.window->currentChart();
        QVERIFY(opened && opened->openedLog);
        QCOMPARE(opened->swapFile->recordsHeld(), samples);
        QVERIFY(!opened->swapFile->isCutOff());
        QVERIFY2(opened->titleItem->text().contains(QStringLiteral("1(10.000 ")),
                 qPrintable(opened->titleItem->text()));
    }

    // The samples the window received, in order.
    static QList<QList<double>> received(const Harness& h) { return h.samples.rows; }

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

    // A capture whose temporary file another program deletes 3 s into a run of 10 s (and
    // perhaps puts a file of its own at its name): the run goes on into the file it
    // opened, and the status line says the file went, in the user's language. The run
    // ends shown as any other: its rate in the title, its last seconds in the chart, all
    // of it in the strip, whose clicks read the chart from the run's file. Saved by the
    // Save button (also onto its old name), or by Yes when the window is closed mid-run,
    // the log holds every sample received after its header, as the rule both programs
    // read logs by finds them, and the logger opens it again whole. Another program's
    // file at the name stays as it is, also when the tab is closed unsaved.
    void captureWhoseFileWasDeletedIsSavedWhole_data()
    {
        QTest::addColumn<int>("ending"); // 0 Save after the run, 1 window closed mid-run, 2 tab closed unsaved
        QTest::addColumn<bool>("replaced"); // another program puts a file of its own at the name
        QTest::addColumn<bool>("ontoOldName"); // saved under the name its file had
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("words");
        const QString english = QStringLiteral(
            "Another program deleted the capture's temporary file; the logger holds the whole recording until "
            "the tab is closed: save it to keep it");
        QTest::newRow("saved after the run") << 0 << false << false << "en" << english;
        QTest::newRow("saved after the run, Ukrainian")
            << 0 << false << false << "uk"
            << QStringLiteral("Інша програма видалила тимчасовий файл запису; логер тримає весь запис, доки вкладку "
                              "не закрито: збережіть його, щоб не втратити");
        QTest::newRow("window closed mid-run, Yes") << 1 << false << false << "en" << english;
        QTest::newRow("another file at its name, saved onto that name") << 0 << true << true << "en" << english;
        QTest::newRow("another file at its name, tab closed unsaved") << 2 << true << false << "en" << english;
    }
    void captureWhoseFileWasDeletedIsSavedWhole()
    {
        QFETCH(int, ending);
        QFETCH(bool, replaced);
        QFETCH(bool, ontoOldName);
        QFETCH(QString, language);
        QFETCH(QString, words);
        // The chart shows 2 s of a log, so that a click on the strip reads another stretch.
        Settings().setValue(QStringLiteral("Options/showall-length-index"), 7);
        Settings().setValue(QStringLiteral("Options/showall-length-sec"), 2);
        QString target = QDir::temp().absoluteFilePath(QStringLiteral("deleted-capture.talvo"));
        QFile::remove(target);
        std::optional<Harness> h(std::in_place);
        QVERIFY(showWithAnalyzer(*h));
        std::optional<UserLanguage> shownIn(std::in_place, *h, language);
        QVERIFY(shownIn->ready());
        GLWidget* tab = playAndDeleteAtThree(*h);
        QVERIFY(tab);
        QVERIFY(measuringActive);
        QCOMPARE(h->window->statusBar()->currentMessage(), words);
        const QString oldName = tab->swapFile->fileName();
        const QByteArray others = "another program's file";
        if (replaced) {
            QFile file(oldName);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(others) == others.size());
        }
        if (ontoOldName)
            target = oldName;
        if (ending == 1) {
            h->pump(1500);
            h->boxAnswer = QMessageBox::Yes;
            h->saveAnswers << target;
            QVERIFY(h->window->close());
            QCOMPARE(h->boxes, QStringList{QStringLiteral("Not all measurements are saved. Do you want to save them?")});
            const QList<QList<double>> samples = received(*h);
            QVERIFY(samples.size() > 45000);
            shownIn.reset();
            h.reset();
            holdsEverySample(target, samples);
            Harness again;
            QVERIFY(showWithAnalyzer(again));
            opensWhole(again, target, samples.size());
            QFile::remove(target);
            return;
        }
        h->pump(7000);
        QVERIFY(!measuringActive);
        QVERIFY(h->samples.rows.size() >= 100000);
        QCOMPARE(h->window->statusBar()->currentMessage(), words);
        QVERIFY2(tab->titleItem->text().contains(QStringLiteral("1(10.000 ")), qPrintable(tab->titleItem->text()));
        const Shown end = shown(*h, tab);
        QVERIFY(end.points > 0);
        QVERIFY(end.lastKey > 9.99);
        QVERIFY(end.strip.upper > 9.99);
        QVERIFY(strip(*h)->swapFile() == tab->swapFile);
        clickStrip(*h, 4);
        const Shown atFour = shown(*h, tab);
        QVERIFY2(atFour.firstKey > 2.9 && atFour.lastKey < 6.1 && atFour.points > 10000,
                 qPrintable(QStringLiteral("%1 to %2").arg(atFour.firstKey).arg(atFour.lastKey)));
        QCOMPARE(h->window->statusBar()->currentMessage(), words);
        if (ending == 2) {
            QTabBar* bar = h->window->tabWidget()->tabBar();
            const QPointer<GLWidget> closed(tab);
            h->boxAnswer = QMessageBox::No;
            userClick(bar->tabButton(h->window->tabWidget()->indexOf(tab), QTabBar::RightSide));
            QCOMPARE(h->boxes.size(), 1);
            QTRY_VERIFY(!closed);
            QCOMPARE(contents(oldName), others);
            QVERIFY(h->window->statusBar()->currentMessage() != MainWindow::swapFileErrorText(SwapFileErrors::CantRemove));
            QFile::remove(oldName);
            return;
        }
        h->saveAnswers << target;
        userClick(toolButton(*h, MainWindow::tr("Save")));
        QCOMPARE(h->saveAnswers.size(), 0);
        QCOMPARE(h->window->statusBar()->currentMessage(), MainWindow::tr("Saved"));
        QCOMPARE(h->window->tabWidget()->tabText(h->window->tabWidget()->indexOf(tab)),
                 QFileInfo(target).completeBaseName());
        QCOMPARE(tab->swapFile->fileName(), target);
        holdsEverySample(target, received(*h));
        opensWhole(*h, target, h->samples.rows.size());
        QFile::remove(target);
    }

    // A save at close that fails says, of each recording, why and where the recording is:
    // at its temporary file, or, where another program deleted that, at a copy of it the
    // window makes; only where that copy fails too, that the recording is lost, and why.
    // A recording the box names as kept holds every sample.
    void failedSaveAtCloseSaysWhatBecameOfTheRecording_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("fullDisk"); // every copy's writes find the disk full
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("box"); // %1: where the box says the recording is
        QTest::newRow("file there, no such folder")
            << false << false << "en"
            << "These recordings were not saved and are kept here:\n"
               "%1 — Couldn't save file: No such file or directory.";
        QTest::newRow("file deleted, no such folder")
            << true << false << "en"
            << "These recordings were not saved and are kept here:\n"
               "%1 — Couldn't save file: No such file or directory. Another program deleted its temporary file; "
               "the recording was copied here.";
        QTest::newRow("file deleted, no such folder, Ukrainian")
            << true << false << "uk"
            << QStringLiteral("Ці записи не збережено, вони залишаються тут:\n"
                              "%1 — Не вдалося зберегти файл: немає такого файлу або каталогу. Інша програма "
                              "видалила його тимчасовий файл; запис скопійовано сюди.");
        QTest::newRow("file deleted, disk full")
            << true << true << "en"
            << "These recordings were not saved and are lost:\n"
               "Capture 1 — Couldn't save file: No space left on device. Another program deleted its temporary "
               "file, and copying the recording elsewhere failed: No space left on device.";
    }
    void failedSaveAtCloseSaysWhatBecameOfTheRecording()
    {
        QFETCH(bool, deleted);
        QFETCH(bool, fullDisk);
        QFETCH(QString, language);
        QFETCH(QString, box);
        const QString folder = QDir::temp().absoluteFilePath(fullDisk ? QStringLiteral("full") : QStringLiteral("none"));
        QDir(folder).removeRecursively();
        if (fullDisk)
            QVERIFY(QDir().mkpath(folder));
        std::optional<Harness> h(std::in_place);
        QVERIFY(showWithAnalyzer(*h));
        std::optional<UserLanguage> shownIn(std::in_place, *h, language);
        QVERIFY(shownIn->ready());
        h->start(0);
        h->pump(3000);
        GLWidget* tab = h->window->currentChart();
        QVERIFY(tab);
        const QString temporary = tab->swapFile->fileName();
        if (deleted)
            QVERIFY(QFile::remove(temporary));
        h->pump(1000);
        std::optional<FullDiskElsewhere> full;
        if (fullDisk)
            full.emplace(0);
        h->boxAnswer = QMessageBox::Yes;
        h->saveAnswers << QDir(folder).absoluteFilePath(QStringLiteral("run.talvo"));
        QVERIFY(h->window->close());
        full.reset();
        QCOMPARE(h->boxes.size(), 2);
        const QString said = h->boxes.last();
        const QList<QList<double>> samples = received(*h);
        shownIn.reset();
        h.reset();
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 0);
        if (!box.contains(QStringLiteral("%1"))) {
            QCOMPARE(said, box);
            return;
        }
        const QString where = said.section(QLatin1Char('\n'), 1).section(QStringLiteral(" — "), 0, 0);
        QCOMPARE(said, box.arg(where));
        if (deleted)
            QVERIFY(where != temporary);
        else
            QCOMPARE(where, temporary);
        holdsEverySample(where, samples);
        QFile::remove(where);
    }
};

QTEST_MAIN(TestChangedLog)
#include "tst_changedlog.moc"
