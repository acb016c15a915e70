/*
 * Runs the supply's logging dock: the user checks channels from the channel table, picks a rate in
 * hertz from a fixed list or types one that nearestSupplyRate snaps, and Start emits the command
 * powerLogCommand builds from them. The main window answers through setPowerState, logFailed,
 * runFinished and clearPowerState, which set the buttons and the power LED. A timer asks for the
 * supply's power state every pollIntervalMs while no run is active. choice and applyChoice copy
 * the selection out and back in, and applyLogSettings sets it from a log file's header.
 */
#include "PowerPanel.h"
#include "ui_PowerPanel.h"

#include "ChannelInfo.h"
#include "LogFormat.h"
#include "LogHeaderRule.h"
#include "LoggerState.h"
#include "PowerPackets.h"
#include "Settings.h"
#include "SupplyCommands.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QIcon>
#include <QTimer>

namespace {
// The combo's rates in hertz, kept as text: the text is each item's data and goes unchanged into
// the start command through currentRate.
const char* const fixedRates[] = {"10", "20", "50", "100", "200", "500", "1000"};

QPixmap ledPixmap(const QString& path)
{
    // QIcon::pixmap may return a smaller image than asked for, so the result is scaled to exactly
    // 32 × 32 for both LEDs.
    return QIcon(path).pixmap(32, 32).scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QString rateItemText(int rate)
{
    // applyLogSettings finds a rate again by this exact text, so both depend on this one format.
    return QStringLiteral(" %1 %2").arg(rate).arg(QCoreApplication::translate("MainWindow", "Hz"));
}
} // namespace

PowerPanel::PowerPanel(QWidget* parent)
    : Panel(parent)
    , ui(new Ui::PowerPanel)
    , m_green(ledPixmap(QStringLiteral(":/res/bullet_ball_green.png")))
    , m_grey(ledPixmap(QStringLiteral(":/res/bullet_ball_grey.png")))
    , m_pollTimer(new QTimer(this))
{
    ui->setupUi(this);
    retranslate();
    // Read before the buttons are styled, so the icons follow the stored theme from the start.
    const bool dark = boolValue(Settings(), QStringLiteral("Options/dark-color"), false);

    connect(ui->checkBoxCustom, &QCheckBox::stateChanged, this,
            [this](int state) { setRateMode(state == Qt::Checked); });
    connect(ui->listWidget, &QListWidget::itemChanged, this, &PowerPanel::limitChannels);
    connect(ui->btnStart, &QPushButton::clicked, this, &PowerPanel::startLog);
    connect(ui->btnStop, &QPushButton::clicked, this, &PowerPanel::stopLog);
    connect(ui->btnCheckPower, &QPushButton::clicked, this, &PowerPanel::pollPowerState);
    connect(m_pollTimer, &QTimer::timeout, this, &PowerPanel::pollPowerState);
    // A typed rate that the log cannot date exactly becomes the closest one it can.
    connect(ui->spinBoxSampleRate, &QSpinBox::editingFinished, this, [this] {
        ui->spinBoxSampleRate->setValue(nearestSupplyRate(ui->spinBoxSampleRate->value()));
    });

    m_pollTimer->setInterval(pollIntervalMs);
    on_changeColorTheme(dark);
    // Start and Check Power stay off until a power answer arrives through setPowerState.
    ui->btnCheckPower->setEnabled(false);
    ui->btnStart->setEnabled(false);
    ui->btnStop->setEnabled(true);
    ui->iconPWR->setPixmap(m_grey);
    QTimer::singleShot(500, this, [this] { m_pollTimer->start(); });
}

PowerPanel::~PowerPanel()
{
    delete ui;
}

void PowerPanel::retranslate()
{
    ui->retranslateUi(this);
    // The degree sign is not part of the translated text.
    ui->checkBoxTemperature->setText(QStringLiteral("\u00B0, ") + ui->checkBoxTemperature->text());
}

void PowerPanel::changeEvent(QEvent* event)
{
    Panel::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    retranslate();
    // The entries are renamed from their stored rates in place, so the selected index is kept.
    for (int i = 0; i < ui->comboBoxSampleRate->count(); ++i)
        ui->comboBoxSampleRate->setItemText(i, rateItemText(ui->comboBoxSampleRate->itemData(i).toInt()));
}

void PowerPanel::fillChannels()
{
    fillChannels(channelTable);
}

void PowerPanel::fillChannels(const ChannelTable& table)
{
    const QSignalBlocker blocker(ui->listWidget);
    // Items are taken and deleted one by one with signals blocked, so limitChannels does not run
    // while the list changes.
    while (ui->listWidget->count() > 0)
        delete ui->listWidget->takeItem(0);
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QStringList fields = it.value().infoText().split(QLatin1Char(','));
        // A channel whose info text has no second field is shown with an empty name.
        const QString name = fields.size() >= 2 ? fields.at(1) : QString();
        auto* item = new QListWidgetItem(QStringLiteral("#%1: %2").arg(it.key()).arg(name), ui->listWidget);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, int(it.key()));
    }
    // Refilling the channels also resets the rate list to its first entry, 10 Hz.
    fillSampleRates();
}

void PowerPanel::fillSampleRates()
{
    ui->comboBoxSampleRate->clear();
    for (const char* rate : fixedRates)
        ui->comboBoxSampleRate->addItem(rateItemText(QString::fromLatin1(rate).toInt()), QString::fromLatin1(rate));
    ui->comboBoxSampleRate->setCurrentIndex(0);
}

QList<int> PowerPanel::selectedChannels() const
{
    // Row positions, not channel numbers: with channels 2 and 5 in the first two rows, checking
    // both gives [0, 1].
    QList<int> rows;
    for (int row = 0; row < ui->listWidget->count(); ++row)
        if (ui->listWidget->item(row)->checkState() == Qt::Checked)
            rows << row;
    return rows;
}

bool PowerPanel::isCustomRate() const
{
    return ui->checkBoxCustom->isChecked();
}

bool PowerPanel::isFahrenheit() const
{
    return ui->checkBoxTemperature->isChecked();
}

QString PowerPanel::currentRate()
{
    // A fixed rate is returned as the combo's stored text, e.g. "100".
    if (!isCustomRate())
        return ui->comboBoxSampleRate->currentData().toString();
    // A rate still being typed has not been corrected yet.
    ui->spinBoxSampleRate->setValue(nearestSupplyRate(ui->spinBoxSampleRate->value()));
    return QString::number(ui->spinBoxSampleRate->value());
}

void PowerPanel::startLog()
{
    const QList<int> channels = selectedChannels();
    // A press during a run does nothing, and without a checked channel only noChannelChosen is
    // emitted.
    if (measuringActive)
        return;
    if (channels.isEmpty()) {
        emit noChannelChosen();
        return;
    }
    ui->btnStart->setEnabled(false);
    ui->btnCheckPower->setEnabled(false);
    ui->checkBoxTemperature->setEnabled(false);
    // The rate and channels are kept in logRate and logChannels as they were sent.
    logRate = currentRate();
    logChannels = channels;
    // The run counts as started before the main window hears of it, so that a start it
    // refuses at once is undone by logFailed and not overwritten afterwards.
    measuringActive = true;
    emit startPowerLog(powerLogCommand(logRate, channels));
}

void PowerPanel::stopLog()
{
    // Start and Power come back with the supply's answer; the temperature scale when the
    // run has really ended, so that no log mixes two scales.
    emit stopPowerLog(PowerCommand::Stop);
}

void PowerPanel::pollPowerState()
{
    // Both the timer and the Check Power button come here; no status request is sent while a run
    // is active.
    if (!measuringActive)
        emit requestPowerStatus(PowerCommand::Status);
}

void PowerPanel::setRateMode(bool custom)
{
    ui->comboBoxSampleRate->setEnabled(!custom);
    ui->spinBoxSampleRate->setEnabled(custom);
}

void PowerPanel::limitChannels(QListWidgetItem* item)
{
    // Only a check can exceed the limit, so unchecks return at once.
    if (!item || item->checkState() == Qt::Unchecked)
        return;
    int checked = 0;
    for (int row = 0; row < ui->listWidget->count(); ++row)
        if (ui->listWidget->item(row)->checkState() == Qt::Checked)
            ++checked;
    // The item just checked is unchecked again, with signals blocked so this slot does not run for
    // that change.
    if (checked > maxChannels) {
        const QSignalBlocker blocker(ui->listWidget);
        item->setCheckState(Qt::Unchecked);
    }
}

void PowerPanel::setPowerState(bool on)
{
    // A late answer to a poll sent just before a start must not offer a second start.
    ui->btnStart->setEnabled(on && !measuringActive);
    // Any power answer makes Check Power usable again.
    ui->btnCheckPower->setEnabled(true);
    ui->iconPWR->setPixmap(on ? m_green : m_grey);
}

void PowerPanel::clearPowerState()
{
    ui->btnStart->setEnabled(false);
    ui->btnCheckPower->setEnabled(false);
    ui->iconPWR->setPixmap(m_grey);
}

void PowerPanel::logFailed(const QString& reply)
{
    // Undoes what startLog set: Start and Check Power back on and measuringActive cleared; the
    // supply's reply only goes to the debug log.
    ui->btnStart->setEnabled(true);
    ui->btnCheckPower->setEnabled(true);
    measuringActive = false;
    qDebug().noquote() << "PowerPanel::logFailed: " + reply;
}

void PowerPanel::enableButtons()
{
    ui->btnStart->setEnabled(true);
    ui->btnCheckPower->setEnabled(true);
}

void PowerPanel::runFinished()
{
    // The temperature scale, locked by startLog, becomes selectable again here.
    ui->checkBoxTemperature->setEnabled(true);
}

void PowerPanel::on_changeColorTheme(bool dark)
{
    QIcon stop;
    QIcon play;
    if (dark) {
        stop.addFile(QStringLiteral(":/res/stop-white.png"), QSize(), QIcon::Normal);
        stop.addFile(QStringLiteral(":/res/stop-gray.png"), QSize(), QIcon::Disabled);
        play.addFile(QStringLiteral(":/res/play-white.png"), QSize(), QIcon::Normal);
        play.addFile(QStringLiteral(":/res/play-gray.png"), QSize(), QIcon::Disabled);
    } else {
        stop.addFile(QStringLiteral(":/res/stop-black.png"), QSize(), QIcon::Normal);
        play.addFile(QStringLiteral(":/res/play-black.png"), QSize(), QIcon::Normal);
    }
    ui->btnStop->setIcon(stop);
    ui->btnStart->setIcon(play);
}

void PowerPanel::applyLogSettings(const SwapFileHeader& header)
{
    // Only the value 1 means Fahrenheit; any other value selects the other scale.
    ui->checkBoxTemperature->setChecked(header.fahrenheit == 1);

    // The channels the log lists, by the log's own kind.
    const QList<int> rows = LogHeaderRule::listedChannels(header);
    {
        const QSignalBlocker blocker(ui->listWidget);
        for (int row = 0; row < ui->listWidget->count(); ++row)
            ui->listWidget->item(row)->setCheckState(rows.contains(row) ? Qt::Checked : Qt::Unchecked);
    }

    // A period of 0 or less comes from a damaged header and says nothing about the rate.
    const qint16 period = qint16(header.samplePeriod);
    if (period <= 0)
        return;
    // The header's period is in 100 µs steps: 20 gives 10000 / 20 = 500 Hz, and 3 gives 3333 after
    // truncation.
    const int rate = int(10000.0 / period);
    if (header.customRate == 1) {
        ui->checkBoxCustom->setChecked(true);
        ui->spinBoxSampleRate->setValue(rate);
    } else {
        // A fixed rate is found by its shown text; a rate not in the list leaves the combo as it
        // is.
        const int index = ui->comboBoxSampleRate->findText(rateItemText(rate));
        if (index >= 0)
            ui->comboBoxSampleRate->setCurrentIndex(index);
    }
}

PowerPanel::Choice PowerPanel::choice() const
{
    Choice chosen;
    chosen.rows = selectedChannels();
    chosen.customRate = isCustomRate();
    chosen.rateIndex = ui->comboBoxSampleRate->currentIndex();
    chosen.customValue = ui->spinBoxSampleRate->value();
    chosen.fahrenheit = isFahrenheit();
    return chosen;
}

void PowerPanel::applyChoice(const Choice& chosen)
{
    {
        // Blocked so limitChannels does not run while the saved rows are set.
        const QSignalBlocker blocker(ui->listWidget);
        for (int row = 0; row < ui->listWidget->count(); ++row)
            ui->listWidget->item(row)->setCheckState(chosen.rows.contains(row) ? Qt::Checked : Qt::Unchecked);
    }
    ui->checkBoxCustom->setChecked(chosen.customRate);
    // An index outside the current list keeps the combo's selection.
    if (chosen.rateIndex >= 0 && chosen.rateIndex < ui->comboBoxSampleRate->count())
        ui->comboBoxSampleRate->setCurrentIndex(chosen.rateIndex);
    ui->spinBoxSampleRate->setValue(chosen.customValue);
    ui->checkBoxTemperature->setChecked(chosen.fahrenheit);
}

Power600Panel::Power600Panel(QWidget* parent)
    : PowerPanel(parent)
{
}

void Power600Panel::fillChannels(const ChannelTable& table)
{
    // Fills the list exactly as the base panel does.
    PowerPanel::fillChannels(table);
}
