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
    // The tab the menu is opened on is held as itself: its index may change before the
    // choice is carried out.
    const QPointer<QWidget> page = ui->tabWidget->widget(bar->tabAt(point));
    QMenu menu(this);
    QAction* left = menu.addAction(tr("Close tabs to the left"));
    QAction* right = menu.addAction(tr("Close tabs to the right"));
    QAction* all = menu.addAction(tr("Close all tabs"));
    // The menu runs its own event loop until an item is chosen or it is dismissed: the
    // window's timers (a cancelled open's tab going among them), the status poll and the
    // device poll with its reports, arrivals and removals run there, and may add, remove
    // and move tabs. The choice is carried out once the loop is over, around the tab the
    // menu was opened on wherever it is then; once that tab has gone it has no left or
    // right, and only "Close all tabs" closes anything.
    QAction* chosen = menu.exec(bar->mapToGlobal(point));
    if (chosen == all)
        closeTabGroup(nullptr, TabGroup::All);
    else if (chosen == left || chosen == right)
        closeTabGroup(page, chosen == left ? TabGroup::Left : TabGroup::Right);
}

QList<QPointer<QWidget>> MainWindow::tabGroup(const QWidget* page, TabGroup group) const
{
    QList<QPointer<QWidget>> tabs;
    const int count = ui->tabWidget->count();
    const int at = showsPage(page) ? ui->tabWidget->indexOf(const_cast<QWidget*>(page)) : -1;
    if (group != TabGroup::All && at < 0)
        return tabs;
    const int first = group == TabGroup::Right ? at + 1 : 0;
    const int last = group == TabGroup::Left ? at - 1 : count - 1;
    for (int i = first; i <= last; ++i)
        tabs << ui->tabWidget->widget(i);
    return tabs;
}

// A group close never drops a recording that nobody saved without asking, as closing
// one tab or the window does: Yes saves them (a tab that is not saved stops the close),
// No closes them, Cancel keeps every tab.
bool MainWindow::mayCloseTabs(const QList<QPointer<QWidget>>& tabs)
{
    QList<QPointer<GLWidget>> unsaved;
    for (const QPointer<QWidget>& tab : tabs) {
        if (auto* chart = qobject_cast<GLWidget*>(tab.data()); chart && !chart->keepFile)
            unsaved << chart;
    }
    if (unsaved.isEmpty())
        return true;
    const int answer = warningBox(this, tr("Close"), tr("Not all measurements are saved. Do you want to save them?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    // Each save dialog lets events in: an instrument of the other kind arriving closes
    // tabs, having asked about their recordings itself. A tab that has left the window,
    // before its save or while its dialog was open, is looked up again and passed over;
    // only a tab still there that was not saved stops the close.
    for (const QPointer<GLWidget>& chart : std::as_const(unsaved)) {
        if (showsPage(chart) && !saveTab(ui->tabWidget->indexOf(chart)) && showsPage(chart))
            return false;
    }
    return true;
}

void MainWindow::closeTabGroup(QWidget* page, TabGroup group)
{
    const QPointer<QWidget> around(page);
    if (group != TabGroup::All && !showsPage(around))
        return;
    // Ending a run builds its overview under a dialog that lets events in: the group is
    // taken as the tabs stand after it.
    terminateMeasuring();
    const QList<QPointer<QWidget>> tabs = tabGroup(around, group);
    if (tabs.isEmpty() || !mayCloseTabs(tabs))
        return;
    // The question and the saves let events in too: the tabs asked about go, those still
    // in the window, and only while the tab they lie beside is there.
    if (group != TabGroup::All && !showsPage(around))
        return;
    for (const QPointer<QWidget>& tab : tabs)
        closeTab(ui->tabWidget->indexOf(tab), true);
    keepInstrumentTab();
}

void MainWindow::closeTabsLeft(int index)
{
    closeTabGroup(ui->tabWidget->widget(index), TabGroup::Left);
}

void MainWindow::closeTabsRight(int index)
{
    closeTabGroup(ui->tabWidget->widget(index), TabGroup::Right);
}

void MainWindow::closeTabsAll(int)
{
    closeTabGroup(nullptr, TabGroup::All);
}
