// Closing capture tabs: one tab from its close button (asking about a recording nobody
// saved), the group closes of the tab bar's menu, every tab at once, and the fresh
// capture tab that follows the last one closed.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "GLWidget.h"
#include "LoggerState.h"
#include "MessageBoxes.h"
#include "PopUp.h"
#include "SwapFile.h"

#include <QMenu>
#include <QPointer>
#include <QTabBar>

#include <optional>

void MainWindow::on_closeTab(int index)
{
    if (ui->tabWidget->count() == 0 || index < 0 || index >= ui->tabWidget->count())
        return;
    terminateMeasuring();
    QPointer<QWidget> page = ui->tabWidget->widget(index);
    auto* chart = qobject_cast<GLWidget*>(page);
    // The questions are modal and run their own event loops: timers (a cancelled open's
    // tab going, the window's flush and axis timers, the status poll) and device reports
    // and changes run there and may take this tab out of the window. The question holds
    // the tab's log, so the tab is freed only after it; once gone, nothing is closed.
    std::optional<SwapFile::Use> use;
    use.emplace(chart ? chart->swapFile : nullptr);
    const QString text = ui->tabWidget->tabText(index);
    if (!chart || chart->keepFile) {
        if (warningBox(this, tr("Close"), QStringLiteral("%1 %2?").arg(tr("Close"), text),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            != QMessageBox::Yes)
            return;
    } else {
        const int answer = warningBox(this, tr("Close"), tr("%1 is not saved. Want to save it before closing?").arg(text),
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel || !showsPage(page))
            return;
        if (answer == QMessageBox::Yes && !saveTab(ui->tabWidget->indexOf(page)))
            return;
    }
    if (!showsPage(page))
        return;
    // The questions are over: the tab goes now.
    use.reset();
    removeTab(ui->tabWidget->indexOf(page));
    if (ui->tabWidget->count() == 0)
        afterLastTabClosed();
    else
        keepInstrumentTab();
}

void MainWindow::removeTab(int index)
{
    QWidget* page = ui->tabWidget->widget(index);
    if (!page)
        return;
    if (page == m_runChart)
        m_runChart = nullptr;
    ui->tabWidget->removeTab(index);
    retirePage(page);
}

// The one way a tab's page ends. A chart whose log is used by work that lets events in (a
// load, an overview build, a save, a dialog about it) leaves the window at once, its
// reading stops, and it is freed once that work has returned.
void MainWindow::retirePage(QWidget* page)
{
    auto* chart = qobject_cast<GLWidget*>(page);
    SwapFile* file = chart ? chart->swapFile : nullptr;
    if (!file || !file->inUse()) {
        delete page;
        return;
    }
    file->retire();
    QPointer<GLWidget> retired(chart);
    connect(
        file, &SwapFile::released, this,
        [retired] {
            if (retired && !retired->swapFile->inUse())
                delete retired.data();
        },
        Qt::QueuedConnection);
}

bool MainWindow::showsPage(const QWidget* page) const
{
    return page && ui->tabWidget->indexOf(const_cast<QWidget*>(page)) >= 0;
}

void MainWindow::addEmptyCaptureTab()
{
    addCaptureTab();
    if (GLWidget* chart = currentChart())
        chart->addChannels({});
    m_newTab = true;
    resetValueLabel();
}

bool MainWindow::waitsForRun(const GLWidget* chart)
{
    // A tab a log loads into is in use, not waiting.
    return chart && !chart->openedLog && chart->isEmpty() && chart->keepFile && chart->swapFile
        && !chart->swapFile->inUse() && chart->swapFile->fileName().isEmpty();
}

GLWidget* MainWindow::waitingCaptureTab() const
{
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        if (auto* chart = qobject_cast<GLWidget*>(ui->tabWidget->widget(i)); waitsForRun(chart))
            return chart;
    }
    return nullptr;
}

void MainWindow::afterLastTabClosed()
{
    addEmptyCaptureTab();
    m_popUp->setPopupText(QString());
    m_popUp->show();
}

void MainWindow::closeTab(int index, bool reopen)
{
    // A double click beside the tabs or a menu outside them names no tab.
    if (index < 0 || index >= ui->tabWidget->count())
        return;
    terminateMeasuring();
    removeTab(index);
    if (reopen && ui->tabWidget->count() == 0 && !powerMode())
        afterLastTabClosed();
}

void MainWindow::closeAllTabs()
{
    while (ui->tabWidget->count() > 0) {
        terminateMeasuring();
        removeTab(0);
    }
}

void MainWindow::on_contextMenuRequested(const QPoint& point)
{
    QTabBar* bar = ui->tabWidget->tabBar();
    const int index = bar->tabAt(point);
    QMenu menu(this);
    menu.addAction(tr("Close tabs to the left"), this, [this, index] { closeTabsLeft(index); });
    menu.addAction(tr("Close tabs to the right"), this, [this, index] { closeTabsRight(index); });
    menu.addAction(tr("Close all tabs"), this, [this, index] { closeTabsAll(index); });
    menu.exec(bar->mapToGlobal(point));
}

// A group close never drops a recording that nobody saved without asking, as closing
// one tab or the window does: Yes saves them (a tab that is not saved stops the close),
// No closes them, Cancel keeps every tab.
bool MainWindow::mayCloseTabs(int first, int last)
{
    terminateMeasuring();
    const QList<QPointer<GLWidget>> unsaved = unsavedCharts(first, last);
    if (unsaved.isEmpty())
        return true;
    const int answer = warningBox(this, tr("Close"), tr("Not all measurements are saved. Do you want to save them?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    for (const QPointer<GLWidget>& chart : std::as_const(unsaved)) {
        if (chart && !saveTab(ui->tabWidget->indexOf(chart)))
            return false;
    }
    return true;
}

void MainWindow::closeTabsLeft(int index)
{
    if (!mayCloseTabs(0, index - 1))
        return;
    for (int i = 0; i < index; ++i)
        closeTab(0, true);
    keepInstrumentTab();
}

void MainWindow::closeTabsRight(int index)
{
    if (index < 0 || !mayCloseTabs(index + 1, ui->tabWidget->count() - 1))
        return;
    while (ui->tabWidget->count() > index + 1)
        closeTab(ui->tabWidget->count() - 1, true);
    keepInstrumentTab();
}

void MainWindow::closeTabsAll(int)
{
    if (!mayCloseTabs(0, ui->tabWidget->count() - 1))
        return;
    while (ui->tabWidget->count() > 0)
        removeTab(0);
    if (!powerMode())
        afterLastTabClosed();
}
