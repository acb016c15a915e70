// Construction, settings restore and store, closing and shut-down of the main window.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "MarkerBar.h"
#include "NavigationBar.h"
#include "ReportBar.h"
#include "ColorsAgent.h"
#include "ControlPanel.h"
#include "DeviceDescriptions.h"
#include "DeviceInfo.h"
#include "GLWidget.h"
#include "HidDevice.h"
#include "Languages.h"
#include "LoggerState.h"
#include "MarqueeLabel.h"
#include "OverCurrentBanner.h"
#include "MessageBoxes.h"
#include "PopUp.h"
#include "RowWrapper.h"
#include "Settings.h"
#include "StatusControl.h"
#include "StatusMessageRoom.h"
#include "StatusPanel.h"
#include "SwapFile.h"
#include "UnitFormat.h"
#include "Updater.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>

namespace {
// The docks stand left or right; the stored number is compared, never cast: a number
// the file holds may be no dock area at all.
Qt::DockWidgetArea dockArea(const QSettings& settings)
{
    // Qt's dock areas are the flags Left 1, Right 2, Top 4 and Bottom 8, so the bound 1 to 8 still
    // lets a number such as 3 through. Only an exact 2 gives the right side; 3, 4 or 8 all give
    // the left.
    const qint64 stored = boundedValue(settings, QStringLiteral("dock-area"), Qt::LeftDockWidgetArea,
                                       Qt::LeftDockWidgetArea, Qt::BottomDockWidgetArea);
    return stored == Qt::RightDockWidgetArea ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
}

// A floating dock's stored place may lie off every screen (another screen layout, an
// edited file), where nobody could reach the dock or its buttons. A place not wholly on
// a screen is moved onto the screen it overlaps most, or the primary one, and the size
// is cut to that screen's free area; a place on a screen is kept.
QRect placeOnScreen(const QRect& stored)
{
    // An invalid place, such as nothing stored, comes back unchanged; restoreDocks then checks
    // isValid and leaves the dock's geometry alone.
    if (!stored.isValid())
        return stored;
    // The primary screen is the fallback. Because overlap starts at 0, another screen is chosen
    // only when it shares a positive area with the place, so a place off every screen lands on the
    // primary.
    const QScreen* target = QGuiApplication::primaryScreen();
    qint64 overlap = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        // A place that lies wholly inside one screen's free area returns at once, untouched by any
        // other screen.
        if (area.contains(stored))
            return stored;
        const QRect shared = area.intersected(stored);
        // The areas are multiplied in 64 bits so that two large sides cannot overflow an int. A
        // rectangle that misses the screen yields an empty intersection whose area is 0, so it
        // never wins.
        if (qint64(shared.width()) * shared.height() > overlap) {
            overlap = qint64(shared.width()) * shared.height();
            target = screen;
        }
    }
    // primaryScreen() can be null when no screen exists at all; the place is then returned as
    // stored.
    if (!target)
        return stored;
    const QRect area = target->availableGeometry();
    // The size is cut to the screen's free area first, so the bounds below always have a minimum
    // no larger than their maximum.
    QRect placed(stored.topLeft(), stored.size().boundedTo(area.size()));
    // For example, on a free area from 0 to 1919 a 400-wide dock stored at left 1800 gets at most
    // 1920 - 400 = 1520, so it moves to 1520 and shows whole. A left of -50 rises to 0.
    placed.moveLeft(qBound(area.left(), placed.left(), area.right() + 1 - placed.width()));
    placed.moveTop(qBound(area.top(), placed.top(), area.bottom() + 1 - placed.height()));
    return placed;
}
} // namespace

// m_clock reads the wall clock until setClock replaces it; status messages and runs take their
// times from it.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // The pop-up exists before anything else, so applyPopupColors and the hide calls further down
    // always find it.
    m_popUp = new PopUp(this);
    ui = new Ui::MainWindow;
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    // The palette is read while the fusion style is in place and is kept as the light theme's
    // palette.
    m_lightPalette = QApplication::palette();
    ui->setupUi(this);
    // The chart column beside the docks is narrower than the report's two halves.
    new RowWrapper(ui->reportBar);
    showTitle(WindowTitle::NoDevice);

    // buildDocks must run before connectPanels, because it is what creates m_controlPanel and
    // m_statusPanel; connecting earlier would connect null senders.
    buildDocks();
    connectPanels();
    showTitle(WindowTitle::Program);
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &MainWindow::on_currentTabChanged);
    // Esc anywhere in the window acts as the stop button.
    connect(new QShortcut(QKeySequence(QStringLiteral("Esc")), this), &QShortcut::activated, this,
            &MainWindow::on_stopButton);

    connect(ui->navigationBar, &NavigationBar::navigationClicked, this, &MainWindow::on_navigationClicked);
    connect(ui->navigationBar, &NavigationBar::navigationMoseMove, this, &MainWindow::showCursorValues);
    connect(ui->tabWidget->tabBar(), &QTabBar::tabCloseRequested, this, &MainWindow::on_closeTab);
    // The notification's text and link are joined with no separator into one status-bar message
    // that stays until it is replaced.
    connect(this, &MainWindow::showNotification, this,
            [this](const QString& msg, const QString& url) { statusBar()->showMessage(msg + url); });
    ui->tabWidget->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->tabWidget->tabBar(), &QWidget::customContextMenuRequested, this, &MainWindow::on_contextMenuRequested);
    // A double-click on the tab bar goes through the same path as a tab's close button, with the
    // index of the tab clicked.
    connect(ui->tabWidget->tabBar(), &QTabBar::tabBarDoubleClicked, this, &MainWindow::on_closeTab);

    // The window runs under the Windows style from here on; the light palette saved above is
    // unaffected.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));

    // The device link is created with the window as its parent; the destructor stops it and
    // deletes it itself.
    m_hid = HidDevice::instance(this);
    connect(m_hid, &HidDevice::deviceConnected, this, &MainWindow::on_deviceConnected);
    connect(m_hid, &HidDevice::deviceDisconnected, this, &MainWindow::on_deviceDisconnected);
    connect(m_hid, &HidDevice::bootloaderConnected, this, &MainWindow::on_bootloaderConnected);
    connect(m_hid, &HidDevice::packetReceived, this, &MainWindow::on_packetReceived);

    // The status timer is only configured here, with a one-second period; nothing in this
    // constructor starts it.
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(1000);
    connect(m_statusTimer, &QTimer::timeout, this, &MainWindow::onStatusTimer);
    connect(this, &MainWindow::enableMeasurement, this, &MainWindow::on_enableMeasurement);
    connect(this, &MainWindow::refreshChannels, this, &MainWindow::on_refeshChannels);
    connect(this, &MainWindow::stopMeasurement, this, &MainWindow::on_stopMeasurement);
    connect(this, &MainWindow::changeColorTheme, this, &MainWindow::on_changeColorTheme);
    connect(this, &MainWindow::changeColorTheme, ui->markerBar, &MarkerBar::on_changeColorTheme);
    connect(this, &MainWindow::changeColorTheme, ui->reportBar, &ReportBar::on_changeColorTheme);
    connect(this, &MainWindow::changeColorTheme, ui->navigationBar, &NavigationBar::on_changeColorTheme);
    // Adding or removing a marker repaints only the current chart, and nothing happens when the
    // current tab holds no chart.
    connect(ui->markerBar, &MarkerBar::markerAdded, this, [this] {
        if (GLWidget* chart = currentChart())
            chart->repaint();
    });
    connect(ui->markerBar, &MarkerBar::markerRemoved, this, [this] {
        if (GLWidget* chart = currentChart())
            chart->repaint();
    });
    connect(ui->markerBar, &MarkerBar::markerMoved, this, &MainWindow::on_markerChanged);
    connect(ui->markerBar, &MarkerBar::markersRemoved, this, &MainWindow::on_markerChanged);
    ui->markerBar->hide();

    // The strip creates m_banner and m_valueLabel, so it must come before the calls below that
    // stop and hide them.
    buildStatusStrip();
    // The pop-up's border and background are fully transparent; only its text colour, set by
    // applyPopupColors, shows.
    m_popUp->setBorderColor(QColor(0, 0, 0, 0));
    m_popUp->setBackgroundColor(QColor(0, 0, 0, 0));
    applyPopupColors();
    m_controlPanel->hide();
    m_statusPanel->hide();
    m_dockControl->hide();
    m_dockStatus->hide();
    m_banner->stop();
    m_valueLabel->hide();
    m_popUp->hide();

    setupMenus();
    createDefaults();

    // The visible time window is re-ranged every 10 ms and the value axes every 200 ms. Both
    // timers run from construction onward, whether or not a chart exists.
    m_windowTimer = new QTimer(this);
    m_windowTimer->setInterval(10);
    connect(m_windowTimer, &QTimer::timeout, this, &MainWindow::reRangeX);
    m_windowTimer->start();
    m_axisTimer = new QTimer(this);
    m_axisTimer->setInterval(200);
    connect(m_axisTimer, &QTimer::timeout, this, [this] { reRangeAxis(false); });
    m_axisTimer->start();

    Settings settings;
    settings.beginGroup(QStringLiteral("Options"));
    const bool dark = boolValue(settings, QStringLiteral("dark-color"), false);
    // A stored language number outside the known languages is clamped before it picks the
    // translation.
    m_languageIndex = clampLanguageIndex(settings.value(QStringLiteral("language"), 0).toInt());
    // timeFormatMode becomes 2 for the native time format and 1 otherwise.
    timeFormatMode = boolValue(settings, QStringLiteral("native-time"), false) ? 2 : 1;
    settings.endGroup();
    retranslate(languageCode(m_languageIndex));

    settings.beginGroup(QStringLiteral("Main"));
    // On a first start nothing is stored, so empty byte arrays are passed and the window keeps its
    // built layout.
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("state")).toByteArray());
    settings.endGroup();

    m_statusPanel->loadIndicatorIcons();
    m_controlPanel->loadSettings();
    // restoreDocks runs after restoreState, so the docks' own Status and Control groups decide
    // last where the docks stand, whether they float and whether they show.
    restoreDocks();

    // This reaches the window and the marker, report and navigation bars, whose connections were
    // all made above; emitting earlier would leave the bars in the default theme.
    emit changeColorTheme(dark);
    on_changeColors();
    ui->reportBar->on_changeColors();

    createUpdater();

    // Until a device or a log arrives, the analyzer's tool-bar items, the marker and report bars
    // and the navigation bar are all hidden.
    setAnalyzerItemsShown(false);
    setMarkerBarShown(false);
    setReportBarShown(false);
    ui->navigationBar->hide();
    repaint();
}

void MainWindow::buildDocks()
{
    m_controlPanel = new ControlPanel(this);
    m_statusPanel = new StatusPanel(this);
    m_dockStatus = new QDockWidget(tr("Status"), this);
    m_dockStatus->setObjectName(QStringLiteral("dockStatus"));
    m_dockStatus->setWidget(m_statusPanel);
    m_dockControl = new QDockWidget(tr("Control"), this);
    m_dockControl->setObjectName(QStringLiteral("dockControl"));
    m_dockControl->setWidget(m_controlPanel);
    for (QDockWidget* dock : {m_dockStatus, m_dockControl}) {
        // The docks may stand only at the sides and have no close button; the window's own menu
        // shows and hides them.
        dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        dock->setFeatures(dock->features() & ~QDockWidget::DockWidgetClosable);
        // Until an instrument or a log sets them up the panels are hidden in docks that
        // show: the docks keep the panels' width, so that their titles stay readable and
        // the window does not change its parts' widths when the panels appear.
        QSizePolicy policy = dock->widget()->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        dock->widget()->setSizePolicy(policy);
    }
    // By default the status dock stands on the left and the control dock on the right.
    // restoreDocks later moves them to their stored areas.
    addDockWidget(Qt::LeftDockWidgetArea, m_dockStatus);
    addDockWidget(Qt::RightDockWidgetArea, m_dockControl);
    m_dockStatus->hide();
    m_dockControl->hide();
    setDockNestingEnabled(true);
}

void MainWindow::connectPanels()
{
    connect(m_controlPanel, &ControlPanel::terminateMeasuring, this, &MainWindow::terminateMeasuring);
    // The status panel's buttons reach the instrument through the control panel, which in turn
    // signals the window to start, stop or ask for status.
    connect(m_statusPanel, &StatusPanel::trigDelayChanged, m_controlPanel, &ControlPanel::on_trigDelayChanged);
    connect(m_statusPanel, &StatusPanel::startButton, m_controlPanel, &ControlPanel::on_startButton);
    connect(m_statusPanel, &StatusPanel::stopButton, m_controlPanel, &ControlPanel::on_stopButton);
    connect(m_statusPanel, &StatusPanel::logButton, m_controlPanel, &ControlPanel::on_logButton);
    connect(m_statusPanel, &StatusPanel::trigButton, m_controlPanel, &ControlPanel::on_trigButton);
    connect(m_statusPanel, &StatusPanel::toggleAlarm, m_controlPanel, &ControlPanel::on_toggleAlarm);
    connect(m_controlPanel, &ControlPanel::startMeasurement, this, &MainWindow::on_startMeasurement);
    connect(m_controlPanel, &ControlPanel::stopMeasurement, this, &MainWindow::on_stopMeasurement);
    connect(m_controlPanel, &ControlPanel::requestStatus, this, &MainWindow::on_requestStatus);
    // The control panel's reset and the warning button in the status strip both clear the
    // over-current warning.
    connect(m_controlPanel, &ControlPanel::resetClicked, this, &MainWindow::clearOverCurrentWarning);
}

void MainWindow::buildStatusStrip()
{
    m_banner = new MarqueeLabel(this);
    QFont bannerFont = m_banner->font();
    bannerFont.setPointSize(14);
    m_banner->setFont(bannerFont);
    m_banner->stop();
    // The banner loads its over-current text now but stays stopped until a warning is shown.
    m_banner->load(overCurrentBannerJson());
    m_warningButton = new QPushButton(QIcon(QStringLiteral(":/res/warning.png")), QString(), this);
    m_warningButton->hide();
    connect(m_warningButton, &QPushButton::clicked, this, &MainWindow::clearOverCurrentWarning);
    m_valueLabel = new QLabel(this);
    QFont valueFont = m_valueLabel->font();
    valueFont.setPointSize(10);
    m_valueLabel->setFont(valueFont);
    m_valueLabel->setStyleSheet(QStringLiteral("QLabel {border: 0; }"));

    auto* strip = new QWidget(this);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_banner);
    layout->addWidget(m_warningButton);
    // The readout and the 300 pixels after it give way to a message that needs the room.
    auto* readout = new QWidget(strip);
    auto* readoutLayout = new QHBoxLayout(readout);
    readoutLayout->setContentsMargins(0, 0, 0, 0);
    readoutLayout->setSpacing(0);
    readoutLayout->addWidget(m_valueLabel);
    layout->addWidget(readout);
    layout->addStrut(0);
    statusBar()->addPermanentWidget(strip);
    // A message that needs more room than the strip leaves takes the readout and up to 300 pixels
    // after it; the readout comes back when the message is short enough.
    new StatusMessageRoom(statusBar(), strip, readout, 300);
}

void MainWindow::restoreDocks()
{
    Settings settings;
    settings.beginGroup(QStringLiteral("Status"));
    const Qt::DockWidgetArea statusArea = dockArea(settings);
    const bool statusFloating = boolValue(settings, QStringLiteral("floating"), false);
    // When nothing is stored the two docks are tabified together, and in that case the stored
    // floating flags and places are not applied.
    const bool tabified = boolValue(settings, QStringLiteral("tabified"), true);
    // A stored floating place is moved onto a reachable screen before it is used.
    const QRect statusGeometry = placeOnScreen(placeValue(settings, QStringLiteral("dock-geometry")));
    const bool statusVisible = boolValue(settings, QStringLiteral("visible"), true);
    settings.endGroup();
    settings.beginGroup(QStringLiteral("Control"));
    const Qt::DockWidgetArea controlArea = dockArea(settings);
    const bool controlFloating = boolValue(settings, QStringLiteral("floating"), false);
    const QRect controlGeometry = placeOnScreen(placeValue(settings, QStringLiteral("dock-geometry")));
    const bool controlVisible = boolValue(settings, QStringLiteral("visible"), true);
    settings.endGroup();

    addDockWidget(statusArea, m_dockStatus);
    addDockWidget(controlArea, m_dockControl);
    if (tabified) {
        tabifyDockWidget(m_dockStatus, m_dockControl);
    } else {
        m_dockStatus->setFloating(statusFloating);
        if (statusFloating && statusGeometry.isValid()) {
            m_dockStatus->setGeometry(statusGeometry);
            // The size is also kept aside, because a hidden panel holds a floating dock small;
            // restoreFloatingDockSizes gives it back once the panel shows.
            m_statusFloatingSize = statusGeometry.size();
        }
        m_dockControl->setFloating(controlFloating);
        if (controlFloating && controlGeometry.isValid()) {
            m_dockControl->setGeometry(controlGeometry);
            m_controlFloatingSize = controlGeometry.size();
        }
    }
    // Stored visibility is applied last, after the area and floating state, so a dock stored as
    // hidden stays hidden wherever it stands.
    m_dockStatus->setVisible(statusVisible);
    m_dockControl->setVisible(controlVisible);
}

// A floating dock is only as large as its panel lets it be, and the panels stay hidden
// until an instrument or a log sets them up: a floating dock gets its stored position
// at once and its stored size when its panel first shows.
void MainWindow::restoreFloatingDockSizes()
{
    const std::pair<QDockWidget*, QSize*> docks[] = {{m_dockStatus, &m_statusFloatingSize},
                                                     {m_dockControl, &m_controlFloatingSize}};
    for (const auto& [dock, size] : docks) {
        // A dock whose panel is still hidden keeps its stored size for a later call; one with
        // nothing stored is skipped.
        if (!size->isValid() || !dock->widget() || dock->widget()->isHidden())
            continue;
        if (dock->isFloating())
            dock->resize(*size);
        *size = QSize();
    }
}

void MainWindow::applyPopupColors()
{
    // The guard returns early when there is no pop-up yet.
    if (!m_popUp)
        return;
    Settings settings;
    const QColor background = colorValue(settings, QStringLiteral("Settings/chart-background"), Qt::white);
    // The text takes the inverse of the chart background: white (255, 255, 255) gives black, and
    // (30, 30, 30) gives (225, 225, 225).
    const QColor text(255 - background.red(), 255 - background.green(), 255 - background.blue());
    m_popUp->setTextColor(text.name());
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) {
        // For example, "de_DE" gives "de". A name without an underscore makes lastIndexOf return
        // -1, and left(-1) returns the whole name.
        const QString name = QLocale::system().name();
        retranslate(name.left(name.lastIndexOf(QLatin1Char('_'))));
    } else if (event->type() == QEvent::LanguageChange) {
        ui->toolBar->setWindowTitle(tr("toolBar"));
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A log that is loading stops first; the window closes once its load has returned.
    if (m_loadingChart) {
        // The cancelled load later sees m_closeAfterLoad and closes the window itself; this close
        // is ignored in the meantime.
        m_closeAfterLoad = true;
        m_loadingChart->swapFile->cancel();
        event->ignore();
        return;
    }
    // A save under way finishes first; the window closes once it has returned, asking
    // what any close asks. Asked for by the close's own saves, it is that close.
    if (m_savingChart) {
        m_closeAfterSave = !m_closing;
        event->ignore();
        return;
    }
    // m_closing stays true through the terminate, the question and the saves below, and goes back
    // to its old value on every return, including Cancel.
    const QScopedValueRollback<bool> closing(m_closing, true);
    terminateMeasuring();
    if (QWidget* calculator = findChild<QWidget*>(QStringLiteral("Calculator"))) {
        calculator->close();
        QThread::msleep(500);
    }
    // The range covers every tab from 0 to count() - 1; with no tabs left the last index is -1.
    if (!unsavedCharts(0, ui->tabWidget->count() - 1).isEmpty()) {
        const int answer = warningBox(this, tr("Save"), tr("Not all measurements are saved. Do you want to save them?"),
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton);
        // Cancel keeps the window open with everything as it was, while No closes it without
        // saving anything.
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Yes)
            saveUnsavedTabs();
    }
    // The close now goes ahead, so no close request raised during the saves is left waiting for a
    // save to return.
    m_closeAfterSave = false;
    event->accept();
}

MainWindow::~MainWindow()
{
    // Stopping comes first, so any run still recording gets its stop command before the device
    // link below is deleted.
    on_stopButton();
    // A run still going (no stop acknowledged, window closing) is finished here, so its
    // swap file is complete before the tabs go.
    if (m_runChart)
        finishRun(m_runChart);
    // The control panel's settings are stored while the panel still exists, before ui and the
    // docks are deleted.
    m_controlPanel->saveSettings();
    // Polling stops and the device closes before the link object goes.
    m_hid->stop();
    delete m_hid;
    m_hid = nullptr;
    // Settings are stored before delete ui, because they read the marker bar, the window's state
    // and both docks.
    storeSettings();
    // The tabs go with the window's widgets, once this body has run: what their files
    // say then (an unsaved capture's file that another program removed) no longer
    // reaches the window.
    for (GLWidget* chart : findChildren<GLWidget*>())
        if (chart->swapFile)
            disconnect(chart->swapFile, nullptr, this, nullptr);
    delete ui;
}

void MainWindow::storeSettings()
{
    Settings settings;
    settings.beginGroup(QStringLiteral("Main"));
    // Markers are stored only as a pair: both must exist, and the colour stored is the first
    // marker's.
    if (const Marker* first = ui->markerBar->marker(0); first && ui->markerBar->marker(1)) {
        settings.setValue(MarkerBar::settingsKeyMarker1(), first->x);
        settings.setValue(MarkerBar::settingsKeyMarker2(), ui->markerBar->marker(1)->x);
        settings.setValue(MarkerBar::settingsKeyColor(), first->color.name());
    }
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("state"), saveState());
    settings.endGroup();
    settings.beginGroup(QStringLiteral("Status"));
    // The area is stored as a plain number, which dockArea reads back by comparison.
    settings.setValue(QStringLiteral("dock-area"), int(dockWidgetArea(m_dockStatus)));
    // The geometry is stored even for a docked dock; restoreDocks applies it only when the dock is
    // floating and the docks are not tabified.
    settings.setValue(QStringLiteral("dock-geometry"), m_dockStatus->geometry());
    settings.setValue(QStringLiteral("floating"), m_dockStatus->isFloating());
    // Only the Status group keeps this flag: it records whether anything is tabified with the
    // control dock.
    settings.setValue(QStringLiteral("tabified"), !tabifiedDockWidgets(m_dockControl).isEmpty());
    settings.endGroup();
    settings.beginGroup(QStringLiteral("Control"));
    settings.setValue(QStringLiteral("dock-area"), int(dockWidgetArea(m_dockControl)));
    settings.setValue(QStringLiteral("dock-geometry"), m_dockControl->geometry());
    settings.setValue(QStringLiteral("floating"), m_dockControl->isFloating());
    settings.endGroup();
    settings.setValue(QStringLiteral("Options/language"), m_languageIndex);
}

QTabWidget* MainWindow::tabWidget() const
{
    return ui->tabWidget;
}

void MainWindow::showError(const QString& text, int ms)
{
    // The plain text is wrapped as a StatusText that returns the same words whatever the language.
    showError([text] { return text; }, ms);
}

void MainWindow::showMessage(const QString& text, int ms)
{
    showMessage([text] { return text; }, ms);
}

void MainWindow::showError(StatusText text, int ms)
{
    // In the dark theme the error uses a lighter red than in the light theme.
    statusBar()->setStyleSheet(statusBarStyleSheet(m_dark ? QStringLiteral("#ff4444") : QStringLiteral("red")));
    // The message's start time comes from m_clock, so in tests its remaining time follows the
    // simulated clock.
    m_statusMessage.show(statusBar(), std::move(text), ms, m_clock());
}

void MainWindow::showMessage(StatusText text, int ms)
{
    // Ordinary messages are white in the dark theme and black in the light one.
    statusBar()->setStyleSheet(statusBarStyleSheet(m_dark ? QStringLiteral("white") : QStringLiteral("black")));
    m_statusMessage.show(statusBar(), std::move(text), ms, m_clock());
}
