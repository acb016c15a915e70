// What the Control dock and the tool bar show for the current tab: the attached
// instrument's panels on its capture tabs, a supply log's own panel (with the log's
// settings) on a tab that shows one. The instrument's identity and tables are never
// changed by what is shown.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ChannelInfo.h"
#include "ControlPanel.h"
#include "DeviceDescriptions.h"
#include "DeviceTablesScope.h"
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
    const GLWidget* chart = currentChart();
    const quint8 tabKind = chart ? chart->logKind() : sessionLogKind();
    if (chart && chart->openedLog && isSupplyKind(tabKind)) {
        showSupplyPanel(tabKind, chart);
        return;
    }
    // The instrument's own panel; with none attached, the one of the tab's kind.
    const quint8 panelKind = instrumentAttached ? sessionLogKind() : tabKind;
    if (isSupplyKind(panelKind))
        showSupplyPanel(panelKind, nullptr);
    else
        showAnalyzerPanels();
    // A tab of the analyzer's (an opened log included) keeps the analyzer's view: the
    // report, markers and calculator, whatever instrument the Control dock is for.
    if (isSupplyKind(panelKind) && !isSupplyKind(tabKind)) {
        setAnalyzerItemsShown(true);
        ui->navigationBar->show();
    }
}

void MainWindow::showAnalyzerPanels()
{
    if (m_powerPanel) {
        const WindowTitle title = m_windowTitle;
        setupAnalyzer();
        showTitle(title);
    }
    // Play only where an analyzer is there to record.
    const bool attached = analyzerAttached();
    m_controlPanel->setMeasureControlsEnabled(attached && !measuringActive);
    if (!attached)
        m_controlPanel->setControlsEnabled(false);
}

void MainWindow::showSupplyPanel(quint8 kind, const GLWidget* logTab)
{
    // The attached supply records from its own model's panel, also where that panel shows
    // the settings of an opened log of that model: Start then records into a new tab.
    const bool records = powerSupplyConnected && instrumentAttached && kind == sessionLogKind();
    if (!m_powerPanel || m_powerPanelKind != kind || m_powerPanelTab != logTab) {
        m_valueLabel->show();
        detachAnalyzerPanels();
        m_controlPanel->hide();
        {
            // A panel of the attached supply's model reads the tables the supply set up;
            // any other reads its own model's description, and the tables stay.
            DeviceTablesScope tables;
            if (!records)
                loadPowerDescription(kind == LogFormat::PowerSupply600);
            replacePowerPanel(kind);
            m_powerPanel->fillChannels();
            if (logTab)
                m_powerPanel->applyLogSettings(logTab->swapFile->header());
        }
        m_powerPanelTab = const_cast<GLWidget*>(logTab);
        m_statusPanel->hide();
        m_dockStatus->hide();
        m_dockControl->show();
        m_powerPanel->show();
        restoreFloatingDockSizes();
        setAnalyzerItemsShown(false);
        setMarkerBarShown(false);
        setReportBarShown(false);
        ui->navigationBar->hide();
        resetValueLabel();
    }
    m_powerPanelRecords = records;
}

void MainWindow::showTitleOfLog(quint8 kind)
{
    // The title names the attached instrument; without one, the log opened last.
    if (instrumentAttached)
        return;
    showTitle(kind == LogFormat::PowerSupply ? WindowTitle::Duriz500
              : kind == LogFormat::PowerSupply600 ? WindowTitle::Vuviv600
                                                   : WindowTitle::Analyzer);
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
