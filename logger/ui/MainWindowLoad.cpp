// Opening saved logs: choosing the file, setting the window up for the log's device kind
// and loading its first window, overview and statistics.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ChannelInfo.h"
#include "ChartAxis.h"
#include "MarkerBar.h"
#include "NavigationBar.h"
#include "ReportBar.h"
#include "DeviceDescriptions.h"
#include "DeviceInfo.h"
#include "FileDialogs.h"
#include "GLWidget.h"
#include "HidDevice.h"
#include "LogChannels.h"
#include "LoggerState.h"
#include "MessageBoxes.h"
#include "PowerPanel.h"
#include "RecordLayout.h"
#include "Settings.h"
#include "SwapFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {
// The channel description a log of `kind` is shown with: an analyzer log's is the attached
// analyzer's own table once it has described every channel, else the analyzer's
// description; a supply log's is its model's description. The tab keeps its own copy, so
// that whatever the instrument describes later changes nothing the log shows.
ChannelTable logChannelTable(quint8 kind)
{
    if (kind != LogFormat::Analyzer)
        return describedTable(powerDescription(kind == LogFormat::PowerSupply600));
    const bool analyzerDescribed = instrumentAttached && !powerMode() && !channelTable.isEmpty()
                                   && channelTable.size() == DeviceInfo::instance().channelCount();
    return analyzerDescribed ? channelTable : describedTable(analyzerDescription());
}

// Whether the log that was loaded is still the one its header promised when the window
// was set up for it: a file replaced meanwhile by a log of another kind or with other
// channels would show its values as channels they were not taken from.
bool sameLogAsJudged(const SwapFileHeader& judged, const SwapFileHeader& loaded)
{
    return loaded.deviceKind == judged.deviceKind && recordedChannels(loaded) == recordedChannels(judged);
}
} // namespace

void MainWindow::on_actionLoad()
{
    if (m_loadingChart || m_savingChart)
        return;
    Settings settings;
    const QString folder = settings.value(QStringLiteral("Main/load-path"), Settings::folder()).toString();
    HidDevice::instance(this);
    const QString filter = openFilter();
    const QString path = askOpenFileName(this, QStringLiteral("Open file"), folder, filter);
    if (path.isEmpty())
        return;
    settings.setValue(QStringLiteral("Main/load-path"), QFileInfo(path).absolutePath());
    loadLog(path);
}

void MainWindow::loadLog(const QString& path)
{
    // One load at a time, and none during a save: their dialogs keep the window from
    // starting one, and a call from elsewhere meanwhile is refused.
    if (m_loadingChart || m_savingChart)
        return;
    openLogInTab(path);
    // The window was closed during the load, which stopped it: it closes now, asking what
    // any close asks.
    if (m_closeAfterLoad) {
        m_closeAfterLoad = false;
        close();
    }
}

void MainWindow::openLogInTab(const QString& path)
{
    const QString base = QFileInfo(path).completeBaseName();
    const SwapFileHeader header = SwapFile::readHeaderOf(path);
    // The whole header is judged before anything of the window, the panels or another
    // tab changes: a file that is refused leaves the session exactly as it was.
    if (header.deviceKind == LogFormat::UnreadableKind) {
        alertBox(this, tr("Open file"), tr("The file is corrupted or in the wrong format"));
        return;
    }
    const ChannelTable table = logChannelTable(header.deviceKind);
    int problem = RecordLayout::headerProblem(header);
    if (problem == SwapFileErrors::None)
        problem = channelProblem(header, QList<int>(table.keyBegin(), table.keyEnd()));
    if (problem != SwapFileErrors::None) {
        alertBox(this, tr("Open file"), swapFileErrorText(problem));
        return;
    }
    // The window switches to the log's kind only once the log is loaded: a load that
    // fails or is cancelled leaves the session as it was and takes away its tab again.
    const QPointer<QWidget> shownBefore = ui->tabWidget->currentWidget();
    const bool navigationEnabled = ui->navigationBar->controlsEnabled();
    addCaptureTab();
    GLWidget* chart = currentChart();
    if (!chart)
        return;
    // The load, the questions after it and its dialogs let events in: the tab may leave
    // the window meanwhile, but it is freed only once this open has returned.
    SwapFile::Use use(chart->swapFile);
    chart->setCursor(Qt::WaitCursor);
    ui->navigationBar->disableControls();
    m_lastSwapFileError = SwapFileErrors::None;

    bool loaded = false;
    bool cancelled = false;
    bool replaced = false;
    const bool analyzerLog = header.deviceKind == LogFormat::Analyzer;
    chart->addChannels(analyzerLog ? QList<int>() : recordedChannels(header), header.deviceKind, table);
    // The load's dialog lets events in (see SwapFile::loadRecords); the tab is marked as
    // loading, so that closing the window stops the load, and closing the tab stops it
    // and frees the tab once the load has returned.
    m_loadingChart = chart;
    loaded = analyzerLog ? chart->swapFile->load(path, m_viewingInterval, chart->channelMaps, this)
                         : chart->swapFile->loadPowerLog(path, m_viewingInterval, chart->channelMaps, this);
    m_loadingChart = nullptr;
    if (!showsPage(chart)) {
        if (navigationEnabled)
            ui->navigationBar->enableControls();
        return;
    }
    cancelled = chart->swapFile->wasCancelled();
    replaced = loaded && !sameLogAsJudged(header, chart->swapFile->header());
    loaded = loaded && !replaced;
    // The log's tab is the one shown once it is loaded, whatever tab came up meanwhile.
    if (loaded)
        ui->tabWidget->setCurrentWidget(chart);
    // Only an analyzer log has an overview for the navigation strip.
    if (loaded && analyzerLog)
        loaded = ui->navigationBar->setSwapFile(chart->swapFile);
    if (loaded) {
        chart->swapFile->markShown();
        chart->statistics = chart->swapFile->readReport();
        chart->updateTitle();
        if (!analyzerLog) {
            // The temperature axes' limits come from the tab's own description.
            const SwapFileHeader& logHeader = chart->swapFile->header();
            setPowerAxesFahrenheit(recordedChannels(logHeader), logHeader.fahrenheit == 1);
            chart->plot->replot();
        }
    }
    if (loaded) {
        // The tab shows the log: a supply log's panel with its settings, the analyzer's
        // view for an analyzer log; the attached instrument stays what it is.
        chart->openedLog = true;
        // The analyzer's set-up, where the analyzer's panel is the one shown beside it.
        if (analyzerLog && !powerMode())
            setupAnalyzer();
        followCurrentTab();
    }
    chart->setCursor(Qt::ArrowCursor);
    if (auto* key = qobject_cast<ChartAxis*>(chart->plot->xAxis))
        key->setUseTickLabelMap(true);

    if (loaded) {
        ui->navigationBar->enableControls();
        const int index = ui->tabWidget->indexOf(chart);
        nameTabAfterFile(index, base);
        m_newTab = false;
        showMessage([] { return tr("Loaded"); }, 10000);
        m_runStartMs = m_clock();
        centreKeyAxis(5, 10);
        chart->plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
        chart->plot->axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
        chart->plot->axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
        on_plottableDoubleClick(nullptr, 0, nullptr);
        ui->reportBar->updateReport(chart, true);
        fillCalculator();
        // The readout names the log's channels from the start, whatever the window shows.
        resetValueLabel();
        setToolBarEnabled(true, true);
        // A log of another supply model beside the attached supply: its capture tab stays
        // one click away.
        keepInstrumentTab();
        // The figures above come from the records themselves; the user learns why.
        const QString damage = logDamageText(*chart->swapFile);
        if (!damage.isEmpty())
            warningBox(this, tr("Open file"), damage);
        return;
    }

    if (navigationEnabled)
        ui->navigationBar->enableControls();
    if (ui->tabWidget->count() > 1) {
        // A failed or cancelled open takes away only the tab it made, and shows again the
        // tab that was shown before it, unless the user has moved on to another meanwhile.
        QPointer<GLWidget> made(chart);
        auto drop = [this, made, shownBefore] {
            if (!made)
                return;
            const bool madeShown = ui->tabWidget->currentWidget() == made;
            removeTab(ui->tabWidget->indexOf(made));
            if (madeShown && shownBefore)
                ui->tabWidget->setCurrentWidget(shownBefore);
            keepInstrumentTab();
        };
        if (cancelled) {
            // A cancelled open's tab stays a moment so the user sees what was cancelled.
            // The timer is named so that a test can hold it while it starts a run.
            auto* timer = new QTimer(this);
            timer->setObjectName(QStringLiteral("cancelledOpenDrop"));
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, [timer, drop] {
                drop();
                timer->deleteLater();
            });
            timer->start(2000);
        } else {
            drop();
        }
    } else {
        // The only tab stays, but empty: the failed log's graphs and file go with it.
        removeTab(ui->tabWidget->indexOf(chart));
        addEmptyCaptureTab();
    }
    // A cancel was the user's own doing; a failure says why, as a refused header does.
    if (!cancelled)
        alertBox(this, tr("Open file"),
                 replaced ? tr("The file is corrupted or in the wrong format")
                          : swapFileErrorText(m_lastSwapFileError));
}
