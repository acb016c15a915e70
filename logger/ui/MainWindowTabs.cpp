// Capture tabs: creation and wiring, the current tab, and saving one tab or every tab
// that holds a recording nobody saved. Closing them is MainWindowTabClose.cpp's.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ChartAxis.h"
#include "MarkerBar.h"
#include "MarkerLine.h"
#include "NavigationBar.h"
#include "ReportBar.h"
#include "ChartPlot.h"
#include "ColorsAgent.h"
#include "FileDialogs.h"
#include "GLWidget.h"
#include "LoggerState.h"
#include "MessageBoxes.h"
#include "PlotColors.h"
#include "Settings.h"
#include "SwapFile.h"
#include "SwapFileName.h"
#include "SystemReason.h"
#include "UnitFormat.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QTimer>

#include <cerrno>
#include <utility>

GLWidget* MainWindow::currentChart() const
{
    return qobject_cast<GLWidget*>(ui->tabWidget->currentWidget());
}

QCustomPlot* MainWindow::currentPlot() const
{
    GLWidget* chart = currentChart();
    return chart ? chart->plot : nullptr;
}

void MainWindow::addCaptureTab()
{
    const bool dark = boolValue(Settings(), QStringLiteral("Options/dark-color"), false);
    ColorsAgent theme(dark);
    const int number = ui->tabWidget->count() + 1;
    const QString text = captureName(number);

    auto* chart = new GLWidget(nullptr);
    chart->setObjectName(QStringLiteral("tab_") + text);
    auto* layout = new QHBoxLayout(chart);
    layout->setObjectName(QStringLiteral("horizontalLayout_") + text);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);

    auto* plot = new ChartPlot(chart);
    chart->setPlot(plot);
    plot->setObjectName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(2);
    policy.setHeightForWidth(plot->sizePolicy().hasHeightForWidth());
    plot->setSizePolicy(policy);
    layout->addWidget(plot);

    const int index = ui->tabWidget->addTab(chart, QString());
    ui->tabWidget->setTabText(index, text);
    ui->tabWidget->tabBar()->setTabData(index, number);
    plot->setAutoAddPlottableToLegend(false);

    QCPAxis* key = plot->xAxis;
    key->setLabel(timeFormatMode == 2 ? tr("Time") : tr("Time, sec"));
    if (ChartAxis* axis = qobject_cast<ChartAxis*>(key)) {
        axis->setRange(0, 10);
        axis->setAutoTickCount(8);
        axis->setAutoSubTicks(true);
    } else {
        key->setRange(0, 10);
    }
    key->setNumberPrecision(8);
    key->setTickLength(8, 0);
    key->setSubTickLength(4, 0);
    QFont labelFont = key->labelFont();
    labelFont.setWeight(QFont::Bold);
    key->setLabelFont(labelFont);
    setBarColors(plot, theme.background());

    connect(key, qOverload<const QCPRange&, const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this, key](const QCPRange& now, const QCPRange& old) { on_rangeChanged(now, old, key); });
    connect(chart, &GLWidget::axisRangeChanged, this, &MainWindow::on_rangeChanged);
    connect(chart, &GLWidget::channelsAdded, this, &MainWindow::on_channelsAdded);
    connect(plot, &QCustomPlot::mouseWheel, this, &MainWindow::on_mouseWheel);
    connect(plot, &QCustomPlot::plottableDoubleClick, this, &MainWindow::on_plottableDoubleClick);
    connect(plot, &QCustomPlot::mouseMove, this, &MainWindow::on_mouseMove);
    connect(plot, &QCustomPlot::mouseRelease, this, &MainWindow::on_mouseRelease);
    connect(plot, &QCustomPlot::axisDoubleClick, this, &MainWindow::on_axisDoubleClick);
    connect(plot, &ChartPlot::rangeBorderReached, this, &MainWindow::on_rangeBorderReached);
    connect(chart->swapFile, &SwapFile::swapFileError, this, &MainWindow::on_swapFileError);

    ui->tabWidget->setCurrentIndex(index);
    ui->markerBar->loadMarkers(chart);
    repaint();
}

void MainWindow::on_channelsAdded()
{
    GLWidget* chart = qobject_cast<GLWidget*>(sender());
    if (!chart)
        chart = currentChart();
    connectAxisUnits(chart);
    if (QCustomPlot* plot = chart ? chart->plot : nullptr) {
        new MarkerLine(ui->markerBar, plot);
        plot->replot(QCustomPlot::rpQueuedRefresh);
    }
}

void MainWindow::on_currentTabChanged(int index)
{
    // The tab a log is loading into is set up by its load once the file is read; until
    // then nothing here may read its file.
    if (m_loadingChart && currentChart() == m_loadingChart) {
        followCurrentTab();
        return;
    }
    // A tab before the running one went away: the index moved, the tab shown did not.
    if (m_runChart && currentChart() == m_runChart)
        return;
    terminateMeasuring();
    // The Control dock and the tool bar follow the tab shown.
    followCurrentTab();
    if (index < 0)
        return;
    on_timeFormatChanged();
    GLWidget* chart = currentChart();
    ui->markerBar->loadMarkers(chart);
    if (ui->reportBar->isVisible())
        ui->reportBar->updateReport(chart, true);
    if (chart && chart->swapFile)
        ui->navigationBar->setSwapFile(chart->swapFile);
    // An open calculator describes the tab looked at, not the one it was filled from (the
    // readout is emptied by the time-format step above).
    fillCalculator();
    followChangedLog();
}

QString MainWindow::logFilter(quint8 kind)
{
    return isSupplyKind(kind) ? QStringLiteral("Hollowcrest Power (*.vendrake )") : QStringLiteral("TALVO (*.talvo )");
}

QString MainWindow::logExtension(quint8 kind)
{
    return isSupplyKind(kind) ? QStringLiteral(".vendrake") : QStringLiteral(".talvo");
}

quint8 MainWindow::tabLogKind(int index) const
{
    const auto* chart = qobject_cast<GLWidget*>(ui->tabWidget->widget(index));
    return chart ? chart->logKind() : sessionLogKind();
}

QString MainWindow::proposedSaveName(int index) const
{
    QString name = ui->tabWidget->tabText(index);
    name.remove(QLatin1Char('*'));
    name += logExtension(tabLogKind(index));
    const QString folder = Settings().value(QStringLiteral("Main/save-path"), Settings::folder()).toString();
    return QDir(folder).absoluteFilePath(name);
}

QString MainWindow::askLogFileName(int index)
{
    QString fileName = askSaveFileName(this, QStringLiteral("Save file"), proposedSaveName(index),
                                       logFilter(tabLogKind(index)));
    // A log without its extension would be hidden by the open dialog's filter.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    // "name." has no extension either; its dot is the extension's own.
    while (fileName.endsWith(QLatin1Char('.')))
        fileName.chop(1);
    fileName += logExtension(tabLogKind(index));
    // The dialog asked about replacing the name typed, not about this one.
    if (QFileInfo::exists(fileName)
        && warningBox(this, tr("Save"),
                      tr("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(fileName)),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return QString();
    return fileName;
}

namespace {
// "Couldn't save file: No space left on device.": a failed save and its reason.
StatusText saveFailure(StatusText reason)
{
    return [reason] { return MainWindow::tr("Couldn't save file: %1.").arg(reason()); };
}

// A log another program changed since the tab showed it is not saved as the one shown.
QString changedLogReason()
{
    return MainWindow::tr("the log was changed on disk by another program since the tab showed it");
}

StatusText changedLogFailure()
{
    return saveFailure([] { return changedLogReason(); });
}

} // namespace

bool MainWindow::saveChartAs(GLWidget* chart, const QString& fileName, StatusText* message)
{
    SwapFile* file = chart->swapFile;
    // Completing a run's log below shows a dialog that lets events in; the tab is freed
    // only once the save has returned.
    const SwapFile::Use use(file);
    // A tab that never recorded has no file to save; the file system has no reason to give.
    if (file->fileName().isEmpty()) {
        *message = saveFailure([] { return tr("the tab holds no recording"); });
        return false;
    }
    const QFileInfo target(fileName);
    // Saving a log onto its own file: it is already there, as shown unless another
    // program changed it since. A capture whose name went is not at that name.
    if (target.exists() && !file->fileNameGone()
        && QFileInfo(file->fileName()).canonicalFilePath() == target.canonicalFilePath()) {
        if (!file->changedSinceShown())
            return true;
        *message = changedLogFailure();
        return false;
    }
    // Another tab reads its window from that file whenever it is dragged: replaced under
    // it, the file would be read with the other tab's channels and length.
    if (const int other = tabShowingFile(fileName); other >= 0) {
        *message = [tab = ui->tabWidget->tabText(other)] {
            return tr("Couldn't save file ") + tr("— it is open in the tab “%1”.").arg(tab);
        };
        return false;
    }
    // A run whose end the disk refused is completed first; without it the log would be
    // missing its last samples and its report block.
    if (chart->tailUnwritten) {
        if (!writeRunTail(chart)) {
            *message = saveFailure([] { return swapFileErrorText(6); });
            return false;
        }
        showCompletedRun(chart, chart->showsSupplyLog());
        fillCalculator();
        chart->repaint();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A log already on disk (an opened log, a saved capture) is the user's file, perhaps
    // shown in other tabs too: it stays where it is and the tab goes on with the copy.
    // A capture's swap file is nobody else's and moves.
    // A copy shows its progress over the window and lets events in (see SwapFile::saveAs):
    // the window takes no input meanwhile, and what reaches it all the same starts no
    // other save or open and closes the window only once the save has returned.
    m_savingChart = chart;
    const SwapFile::SaveResult result = chart->keepFile ? file->saveCopyAs(fileName, this) : file->saveAs(fileName, this);
    m_savingChart = nullptr;
    QApplication::restoreOverrideCursor();
    if (m_closeAfterSave)
        QTimer::singleShot(0, this, [this] {
            if (std::exchange(m_closeAfterSave, false))
                close();
        });
    // Stopped by the user: there is nothing to tell.
    if (result.saved || result.cancelled)
        return result.saved;
    if (result.changedOnDisk)
        *message = changedLogFailure();
    else if (result.reason.isEmpty())
        *message = saveFailure([] { return swapFileErrorText(4); });
    else
        *message = saveFailure([error = result.error, said = result.reason] { return systemReason(error, said); });
    return false;
}

int MainWindow::tabShowingFile(const QString& fileName) const
{
    const QString wanted = QFileInfo(fileName).canonicalFilePath();
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        const auto* chart = qobject_cast<GLWidget*>(ui->tabWidget->widget(i));
        // A capture whose name went reads none of what is at that name now.
        if (chart && chart->swapFile && !chart->swapFile->fileNameGone()
            && QFileInfo(chart->swapFile->fileName()).canonicalFilePath() == wanted)
            return i;
    }
    return -1;
}

bool MainWindow::saveTab(int index)
{
    QPointer<GLWidget> chart = qobject_cast<GLWidget*>(ui->tabWidget->widget(index));
    // One save at a time: a save asked for while another copies is not begun.
    if (!chart || m_savingChart)
        return false;
    // The file dialog is modal and runs its own event loop: timers (a cancelled open's
    // tab going among them) and device reports and changes run there, and the tab may
    // move or leave the window. The save holds the tab's log, so it is freed only after
    // it; a tab gone meanwhile is not saved.
    SwapFile::Use use(chart->swapFile);
    const QString fileName = askLogFileName(index);
    if (fileName.isEmpty() || !showsPage(chart))
        return false;
    const QFileInfo info(fileName);
    Settings().setValue(QStringLiteral("Main/save-path"), info.absolutePath());
    StatusText failure;
    if (!saveChartAs(chart, fileName, &failure)) {
        if (failure)
            showError(failure, 5000);
        return false;
    }
    showMessage([] { return tr("Saved"); }, 10000);
    // Completing a run's log lets events in (see saveChartAs): the tab is looked up again.
    if (showsPage(chart))
        nameTabAfterFile(ui->tabWidget->indexOf(chart), info.completeBaseName());
    chart->keepFile = true;
    return true;
}

void MainWindow::on_actionSave()
{
    if (m_loadingChart)
        return;
    saveTab(ui->tabWidget->currentIndex());
}

void MainWindow::keepUnsavedRecording(GLWidget* chart, const QString& failure, QStringList& kept, QStringList& lost)
{
    // The recording is never deleted behind the user's back: it stays where it is.
    chart->keepFile = true;
    SwapFile* file = chart->swapFile;
    QString name = ui->tabWidget->tabText(ui->tabWidget->indexOf(chart));
    name.remove(QLatin1Char('*'));
    QStringList said;
    if (!failure.isEmpty())
        said << failure;
    const auto line = [&said](const QString& where) {
        return said.isEmpty() ? where : tr("%1 — %2").arg(where, said.join(QLatin1Char(' ')));
    };
    if (!file->fileNameGone()) {
        kept << line(QDir::toNativeSeparators(file->fileName()));
        return;
    }
    // Another program deleted its temporary file: the recording is only in the file the
    // logger holds, which goes with the tab. A copy of it stays in the temporary folder.
    const QString copy = uniqueSwapFileName(name);
    const SwapFile::SaveResult copied = file->saveCopyAs(copy);
    if (copied.saved) {
        said << tr("Another program deleted its temporary file; the recording was copied here.");
        kept << line(QDir::toNativeSeparators(copy));
        return;
    }
    const QString why = copied.changedOnDisk ? changedLogReason()
                                             : systemReason(copied.error, copied.reason.isEmpty() ? swapFileErrorText(4) : copied.reason);
    said << tr("Another program deleted its temporary file, and copying the recording elsewhere failed: %1.").arg(why);
    lost << line(name);
}

QList<QPointer<GLWidget>> MainWindow::unsavedCharts(int first, int last) const
{
    QList<QPointer<GLWidget>> unsaved;
    for (int i = qMax(0, first); i <= last && i < ui->tabWidget->count(); ++i) {
        if (auto* chart = qobject_cast<GLWidget*>(ui->tabWidget->widget(i)); chart && !chart->keepFile)
            unsaved << chart;
    }
    return unsaved;
}

void MainWindow::saveUnsavedTabs()
{
    saveUnsavedTabs(unsavedCharts(0, ui->tabWidget->count() - 1));
}

void MainWindow::saveUnsavedTabs(const QList<QPointer<GLWidget>>& unsaved)
{
    QStringList kept;
    QStringList lost;
    for (const QPointer<GLWidget>& chart : std::as_const(unsaved)) {
        // Each dialog runs its own event loop, in which a tab may go away.
        if (!chart)
            continue;
        const QString fileName = askLogFileName(ui->tabWidget->indexOf(chart));
        if (!chart)
            continue;
        if (fileName.isEmpty()) {
            keepUnsavedRecording(chart, QString(), kept, lost);
            continue;
        }
        Settings().setValue(QStringLiteral("Main/save-path"), QFileInfo(fileName).absolutePath());
        StatusText failure;
        if (saveChartAs(chart, fileName, &failure)) {
            qDebug() << "Save SUCCEEDED";
            chart->keepFile = true;
        } else {
            qDebug() << "Save FAILED";
            keepUnsavedRecording(chart, failure(), kept, lost);
        }
    }
    QStringList parts;
    if (!kept.isEmpty())
        parts << tr("These recordings were not saved and are kept here:\n%1").arg(kept.join(QLatin1Char('\n')));
    if (!lost.isEmpty())
        parts << tr("These recordings were not saved and are lost:\n%1").arg(lost.join(QLatin1Char('\n')));
    if (!parts.isEmpty())
        informationBox(this, tr("Save"), parts.join(QStringLiteral("\n\n")));
}
