// What the Control dock and the tool bar show for the current tab: the attached
// instrument's panels on its capture tabs, a supply log's own panel (with the log's
// settings) on a tab that shows one. The instrument's identity and tables are never
// changed by what is shown.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ChannelInfo.h"
#include "ControlPanel.h"
#include "DeviceDescriptions.h"
#include "DeviceInfo.h"
#include "GLWidget.h"
#include "LoggerState.h"
#include "NavigationBar.h"
#include "PowerPanel.h"
#include "Settings.h"
#include "StatusPanel.h"
#include "SwapFile.h"

#include <QDockWidget>
#include <QLabel>

bool MainWindow::analyzerAttached() const
{
    return instrumentAttached && !powerMode();
}

void MainWindow::followCurrentTab()
{
    followReviewItems();
    const GLWidget* chart = currentChart();
    const quint8 tabKind = chart ? chart->logKind() : sessionLogKind();
    quint8 panelKind = tabKind;
    if (chart && chart->openedLog && isSupplyKind(tabKind)) {
        showSupplyPanel(tabKind, chart);
    } else {
        // The instrument's own panel; with none attached, the one of the tab's kind.
        panelKind = instrumentAttached ? sessionLogKind() : tabKind;
        if (isSupplyKind(panelKind))
            showSupplyPanel(panelKind, nullptr);
        else
            showAnalyzerPanels();
    }
    if (!isSupplyKind(panelKind))
        return;
    // Beside a supply panel, a tab of the analyzer's (an opened log included) keeps the
    // analyzer's view: the report, markers and calculator; a supply's tab has none of it.
    const bool analyzerTab = !isSupplyKind(tabKind);
    setAnalyzerItemsShown(analyzerTab);
    ui->navigationBar->setVisible(analyzerTab);
    if (!analyzerTab) {
        setMarkerBarShown(false);
        setReportBarShown(false);
    }
}

void MainWindow::showAnalyzerPanels()
{
    if (m_powerPanel) {
        keepOwnPanelChoice();
        setupAnalyzer();
    }
    // Play only where an analyzer is there to record.
    const bool attached = analyzerAttached();
    m_controlPanel->setMeasureControlsEnabled(attached && !measuringActive);
    if (!attached)
        m_controlPanel->setControlsEnabled(false);
}

void MainWindow::keepOwnPanelChoice()
{
    if (m_powerPanel && m_powerPanelRecords && !m_powerPanelTab)
        m_ownPanelChoice = m_powerPanel->choice();
}

void MainWindow::showSupplyPanel(quint8 kind, const GLWidget* logTab)
{
    // The attached supply records from its own model's panel, also where that panel shows
    // the settings of an opened log of that model: Start then records into a new tab.
    const bool records = powerSupplyConnected && instrumentAttached && kind == sessionLogKind();
    if (!m_powerPanel || m_powerPanelKind != kind || m_powerPanelTab != logTab) {
        keepOwnPanelChoice();
        m_valueLabel->show();
        detachAnalyzerPanels();
        m_controlPanel->hide();
        replacePowerPanel(kind);
        // The attached supply's panel lists the channels the supply set up; any other
        // its own model's description. Neither changes the instrument's tables.
        if (records)
            m_powerPanel->fillChannels(channelTable);
        else
            m_powerPanel->fillChannels(describedTable(powerDescription(kind == LogFormat::PowerSupply600)));
        if (logTab)
            m_powerPanel->applyLogSettings(logTab->swapFile->header());
        else if (records && m_ownPanelChoice)
            m_powerPanel->applyChoice(*m_ownPanelChoice);
        m_powerPanelTab = const_cast<GLWidget*>(logTab);
        m_statusPanel->hide();
        m_dockStatus->hide();
        m_dockControl->show();
        m_powerPanel->show();
        restoreFloatingDockSizes();
        resetValueLabel();
        // The supply's output state is known from its last answer: Start need not wait
        // for the next poll.
        if (records && m_supplyOutputOn)
            m_powerPanel->setPowerState(*m_supplyOutputOn);
    }
    m_powerPanelRecords = records;
}

bool MainWindow::showsInstrumentPanel(int index) const
{
    // Every tab but that of an opened supply log shows the instrument's own panel; a log
    // of the attached supply's own model shows it with the log's settings.
    const auto* chart = qobject_cast<GLWidget*>(ui->tabWidget->widget(index));
    if (!chart || !chart->openedLog || !chart->showsSupplyLog())
        return true;
    return powerSupplyConnected && chart->logKind() == sessionLogKind();
}

void MainWindow::keepInstrumentTab()
{
    // Without any tab the Control dock shows the instrument's own panel already.
    const int count = ui->tabWidget->count();
    if (!instrumentAttached || count == 0)
        return;
    for (int i = 0; i < count; ++i) {
        if (showsInstrumentPanel(i))
            return;
    }
    // A capture tab of the instrument's, beside the tab shown: one click away.
    const QPointer<QWidget> shown = ui->tabWidget->currentWidget();
    addEmptyCaptureTab();
    if (shown)
        ui->tabWidget->setCurrentWidget(shown);
}

QString MainWindow::openFilter() const
{
    // The logs of the attached instrument, and those of the kind shown; both kinds while
    // nothing is attached. The kind shown comes first.
    const QString analyzerLogs = logFilter(LogFormat::Analyzer);
    const QString supplyLogs = logFilter(LogFormat::PowerSupply);
    const GLWidget* chart = currentChart();
    const quint8 shown = chart ? chart->logKind() : sessionLogKind();
    const bool analyzer = !instrumentAttached || analyzerAttached() || !isSupplyKind(shown);
    const bool supply = !instrumentAttached || powerMode() || isSupplyKind(shown);
    QStringList filters;
    if (analyzer)
        filters << analyzerLogs;
    if (supply) {
        if (isSupplyKind(shown))
            filters.prepend(supplyLogs);
        else
            filters << supplyLogs;
    }
    return filters.join(QStringLiteral(";;"));
}
