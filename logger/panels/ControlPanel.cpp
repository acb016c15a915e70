/*
 * Turns the analyzer dock's widgets into device requests: the chosen rate becomes a 16-bit period
 * word in 100 µs steps, the checked list rows a 16-bit channel mask, and the power and sync radio
 * buttons a control byte. Each is wrapped in a DeviceControl or StatusControlRequest and emitted
 * as a signal. loadSettings restores the widgets and wires the rate, channel and button slots, and
 * saveSettings writes them back under the Control and Measure groups. Whenever the rate in use is
 * the shortest period, keepOneChannel and keepChangedChannelOnly cut the checked channels down to
 * one. The measuringActive flag keeps the start buttons off during a measurement.
 */
#include "ControlPanel.h"
#include "ui_ControlPanel.h"

#include "ChannelInfo.h"
#include "DeviceControl.h"
#include "HidDevice.h"
#include "LoggerState.h"
#include "PanelState.h"
#include "Settings.h"
#include "StatusControl.h"
#include "UnitFormat.h"

#include <QDebug>
#include <QTimer>

namespace {
// One combo-box entry: the number shown, its untranslated unit, and the rate in hertz that becomes
// the item's data and from which sampleWord derives the period.
struct SampleRate
{
    int number;
    const char* unit;
    int hertz;
};
// The rates the combo box offers; the word sent is 10000 / hertz (100 µs units).
constexpr const char* kHz = QT_TRANSLATE_NOOP("MainWindow", "kHz");
constexpr const char* Hz = QT_TRANSLATE_NOOP("MainWindow", "Hz");
// Ordered fastest first, and only index 0 is a one-channel rate. The index is what the settings
// store as sample-rate-combo. For example 500 Hz gives the word 10000 / 500 = 20, and 1 Hz gives
// 10000.
constexpr SampleRate sampleRates[ControlPanel::sampleRateCount] = {
    {10, kHz, 10000}, {5, kHz, 5000}, {2, kHz, 2000}, {1, kHz, 1000}, {500, Hz, 500},
    {200, Hz, 200}, {100, Hz, 100}, {50, Hz, 50}, {20, Hz, 20}, {10, Hz, 10},
    {5, Hz, 5}, {2, Hz, 2}, {1, Hz, 1}};
} // namespace

ControlPanel::ControlPanel(QWidget* parent)
    : Panel(parent)
    , ui(new Ui::ControlPanel)
{
    ui->setupUi(this);
    ui->btnResetErrors->hide();
    // A typed period becomes the rate in use when it is entered, not at each keystroke:
    // typing 10 passes through 1, which would cost the user all but one channel.
    ui->spinBoxSampleRate->setKeyboardTracking(false);
    // Choosing the 10 kHz entry unchecks every channel but the first checked one.
    connect(ui->comboBoxSampleRate, &QComboBox::currentIndexChanged, this, &ControlPanel::keepOneChannel);
    // At the one-channel rate, any check-box change leaves at most the changed item checked.
    connect(ui->listWidget, &QListWidget::itemChanged, this, &ControlPanel::keepChangedChannelOnly);
    // Edits of the trigger delay are passed on as the panel's trigDelayChanged signal.
    connect(ui->spinBoxTrigDelay, &QSpinBox::valueChanged, this, &ControlPanel::trigDelayChanged);
    connect(ui->btnResetErrors, &QPushButton::clicked, this, &ControlPanel::resetErrors);
}

ControlPanel::~ControlPanel()
{
    delete ui;
}

// Must run before the panel is used: the slots for the rate widgets and for the measurement and
// power buttons are connected here, not in the constructor, so those controls do nothing until it
// has run.
void ControlPanel::loadSettings()
{
    Settings settings;
    settings.beginGroup(QStringLiteral("Control"));
    // The device's voltage is compared with the one the box shows, which keeps an edited
    // value within its range.
    ui->spinBoxOutputVoltage->setValue(settings.value(QStringLiteral("output-voltage"), 1800).toInt());
    // outputVoltage then follows the last voltage applied; on_applyButton updates it.
    outputVoltage = ui->spinBoxOutputVoltage->value();
    ui->spinBoxOutputVoltage->setEnabled(true);
    ui->radioButtonOff->setChecked(true);
    if (boolValue(settings, QStringLiteral("sync-trig"), true))
        ui->radioButtonTRIG->setChecked(true);
    else
        ui->radioButtonLog->setChecked(true);
    ui->spinBoxSyncDelay->setValue(settings.value(QStringLiteral("sync-delay"), 0).toInt());
    ui->spinBoxTrigDelay->setValue(settings.value(QStringLiteral("trig-delay"), 0).toInt());
    settings.endGroup();

    // The combo is filled before its stored index is restored below, so that index has entries to
    // select.
    fillSampleRates();
    connect(ui->checkBoxCustom, &QCheckBox::stateChanged, this, &ControlPanel::onCustomRateChanged);
    connect(ui->spinBoxSampleRate, &QSpinBox::valueChanged, this, &ControlPanel::updateRateLabel);
    // Connected before the stored period is set, so restoring it already refreshes the rate label.
    connect(ui->spinBoxSampleRate, &QSpinBox::valueChanged, this, &ControlPanel::keepOneChannel);

    settings.beginGroup(QStringLiteral("Measure"));
    // The spin box keeps a restored period within its 16-bit range; a value that is no
    // period at all (no whole number, or below the shortest) keeps the default.
    bool number = false;
    const int period = settings.value(QStringLiteral("sample-rate"), 5).toInt(&number);
    // With the default 5 the period is 5 × 100 µs = 500 µs, that is 2 kHz.
    ui->spinBoxSampleRate->setValue(number && period >= ui->spinBoxSampleRate->minimum() ? period : 5);
    QTimer::singleShot(1000, this, [this] {
        updateRateLabel();
        ui->labelFq->repaint();
    });
    const bool custom = boolValue(settings, QStringLiteral("sample-rate-custom"), false);
    // Checking the box here runs onCustomRateChanged, which enables the matching input and applies
    // the one-channel rule; the explicit enables below also cover the case where the state does
    // not change and no signal fires.
    ui->checkBoxCustom->setChecked(custom);
    // An edited or foreign settings file may hold any index: only the table's are used.
    const int combo = settings.value(QStringLiteral("sample-rate-combo"), 0).toInt();
    ui->comboBoxSampleRate->setCurrentIndex(combo >= 0 && combo < sampleRateCount ? combo : 0);
    settings.endGroup();
    ui->comboBoxSampleRate->setEnabled(!custom);
    ui->spinBoxSampleRate->setEnabled(custom);

    ui->labelPower->hide();
    connect(ui->btnStart, &QPushButton::clicked, this, &ControlPanel::on_startButton);
    connect(ui->btnStop, &QPushButton::clicked, this, &ControlPanel::on_stopButton);
    connect(ui->btnLog, &QPushButton::clicked, this, &ControlPanel::on_logButton);
    connect(ui->btnTrig, &QPushButton::clicked, this, &ControlPanel::on_trigButton);
    connect(ui->btnApply, &QPushButton::clicked, this, &ControlPanel::on_applyButton);
    connect(ui->toolButtonSet, &QToolButton::clicked, this, &ControlPanel::on_powerSetButton);
}

void ControlPanel::saveSettings()
{
    Settings settings;
    settings.beginGroup(QStringLiteral("Control"));
    settings.setValue(QStringLiteral("output-voltage"), ui->spinBoxOutputVoltage->value());
    settings.setValue(QStringLiteral("delayed-power-on"), ui->radioButtonDelayed->isChecked());
    settings.setValue(QStringLiteral("sync-trig"), ui->radioButtonTRIG->isChecked());
    settings.setValue(QStringLiteral("sync-delay"), ui->spinBoxSyncDelay->value());
    settings.setValue(QStringLiteral("trig-delay"), ui->spinBoxTrigDelay->value());
    settings.endGroup();

    settings.beginGroup(QStringLiteral("Measure"));
    settings.setValue(QStringLiteral("sample-rate"), ui->spinBoxSampleRate->value());
    settings.setValue(QStringLiteral("sample-rate-custom"), ui->checkBoxCustom->isChecked());
    // The index is stored, not its rate, so it selects the same rate only while the table keeps
    // its order.
    settings.setValue(QStringLiteral("sample-rate-combo"), ui->comboBoxSampleRate->currentIndex());
    // Only the analyzer's own list is its selection: without a device the list is empty
    // or stale, and with a supply or the bootloader it is empty, so the stored selection
    // stays for the analyzer's next session.
    if (HidDevice::instance()->analyzerOpen()) {
        // Each checked channel number is written followed by a comma, e.g. channels 0 and 3 give
        // "0,3,"; parseChannelSelection skips the empty trailing part.
        QString channels;
        for (int row = 0; row < ui->listWidget->count(); ++row) {
            const QListWidgetItem* item = ui->listWidget->item(row);
            if (item->checkState() == Qt::Checked)
                channels += QString::number(item->data(Qt::UserRole).toInt()) + QLatin1Char(',');
        }
        settings.setValue(QStringLiteral("channels"), channels);
    }
    settings.endGroup();
}

void ControlPanel::fillSampleRates()
{
    // Signals are blocked so that clearing and refilling the combo does not run keepOneChannel
    // against a passing index; the earlier index is selected again after the refill.
    QSignalBlocker blocker(ui->comboBoxSampleRate);
    const int current = ui->comboBoxSampleRate->currentIndex();
    ui->comboBoxSampleRate->clear();
    for (int i = 0; i < sampleRateCount; ++i) {
        const SampleRate& rate = sampleRates[i];
        // Only the first, 10 kHz entry carries the one-channel note. arg(rate.number, 3) pads the
        // number to three characters, so 10 kHz is shown as "  10 kHz".
        const QString format = i == 0 ? tr(" %1 %2 (one channel only)") : QStringLiteral(" %1 %2");
        ui->comboBoxSampleRate->addItem(
            format.arg(rate.number, 3).arg(QCoreApplication::translate("MainWindow", rate.unit)), rate.hertz);
    }
    ui->comboBoxSampleRate->setCurrentIndex(current);
}

// Any bad part rejects the whole text rather than being dropped: "1, 4,,7" gives {1, 4, 7}, while
// "1,x" or "1,16" gives none. An empty or all-blank text gives an empty set, which leaves every
// channel unchecked in setChannels.
std::optional<QSet<int>> ControlPanel::parseChannelSelection(const QString& text)
{
    QSet<int> selected;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        bool number = false;
        const int channel = trimmed.toInt(&number, 10);
        if (!number || channel < 0 || channel >= maskChannels)
            return std::nullopt;
        selected.insert(channel);
    }
    return selected;
}

void ControlPanel::setChannels()
{
    Settings settings;
    settings.beginGroup(QStringLiteral("Measure"));
    // The stored text, also where an edited file left its commas unquoted and the
    // settings read it as a list.
    const QVariant value = settings.value(QStringLiteral("channels"));
    const std::optional<QSet<int>> stored =
        value.isValid() ? parseChannelSelection(value.typeId() == QMetaType::QStringList
                                                    ? value.toStringList().join(QLatin1Char(','))
                                                    : value.toString())
                        : std::nullopt;
    settings.endGroup();

    // The list is rebuilt in channelTable's key order from scratch on each call.
    ui->listWidget->clear();
    for (auto it = channelTable.cbegin(); it != channelTable.cend(); ++it) {
        const int channel = it.key();
        if (channel >= maskChannels)
            continue; // no bit of the request's mask can select it
        const QStringList fields = it.value().infoText().split(QLatin1Char(','));
        // fields.value(1) is the second comma-separated field of the channel's info text, or an
        // empty string when it has fewer fields.
        auto* item = new QListWidgetItem(QStringLiteral("#%1: %2").arg(channel).arg(fields.value(1)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Without a selection the panel could have stored, every channel is selected.
        item->setCheckState(!stored || stored->contains(channel) ? Qt::Checked : Qt::Unchecked);
        // The row's channel number, read back by channelMask and saveSettings, so those never
        // depend on row positions.
        item->setData(Qt::UserRole, channel);
        // Blocking during the add keeps keepChangedChannelOnly from running for the new item's
        // check state.
        QSignalBlocker blocker(ui->listWidget);
        ui->listWidget->addItem(item);
    }
    // A list filled at 10 kHz keeps one channel, as choosing that rate does: the
    // analyzer refuses the rate for more than one.
    keepOneChannel();
}

// The analyzer samples one channel only at its shortest period, one 100 µs step
// (10 kHz), whether that comes from the combo box or from a custom period.
bool ControlPanel::oneChannelRate() const
{
    // The shortest period's word is 10000 / 10000 = 1, so a custom period of 1 counts too.
    return sampleWord() == 10000 / sampleRates[0].hertz;
}

// Runs whenever the rate in use may have changed: the combo box, the custom box, the
// custom period, and a refill of the list.
void ControlPanel::keepOneChannel()
{
    if (!oneChannelRate())
        return;
    // The first checked row wins; with nothing checked there is nothing to trim.
    int first = -1;
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        if (ui->listWidget->item(row)->checkState() == Qt::Checked) {
            first = row;
            break;
        }
    }
    if (first < 0)
        return;
    // Blocked so that each uncheck does not call keepChangedChannelOnly, which would treat it as a
    // fresh user change.
    QSignalBlocker blocker(ui->listWidget);
    for (int row = first + 1; row < ui->listWidget->count(); ++row) {
        qDebug() << "uncheck " << row;
        ui->listWidget->item(row)->setCheckState(Qt::Unchecked);
    }
}

// At the one-channel rate every other row is unchecked after any change, also when the user
// unchecked the item itself, which leaves none checked. Example: row 0 checked, the user checks
// row 5, and only row 5 stays checked.
void ControlPanel::keepChangedChannelOnly(QListWidgetItem* item)
{
    if (!oneChannelRate())
        return;
    QSignalBlocker blocker(ui->listWidget);
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        QListWidgetItem* other = ui->listWidget->item(row);
        if (other != item)
            other->setCheckState(Qt::Unchecked);
    }
}

// Leaving custom mode switches the rate in use back to the combo's, so the one-channel rule is
// applied again either way.
void ControlPanel::onCustomRateChanged(int state)
{
    const bool custom = state == Qt::Checked;
    ui->comboBoxSampleRate->setEnabled(!custom);
    ui->spinBoxSampleRate->setEnabled(custom);
    keepOneChannel();
}

void ControlPanel::updateRateLabel()
{
    ui->labelFq->setText(sampleRateText(ui->spinBoxSampleRate->value()));
}

// The period word sent to the analyzer in 100 µs steps. A custom period is sent as typed, within
// the spin box's range; otherwise the combo's hertz are converted, e.g. 200 Hz gives 50. A combo
// without valid data, as while it is empty, falls back to the 10 kHz word 1.
quint16 ControlPanel::sampleWord() const
{
    if (ui->checkBoxCustom->isChecked())
        return quint16(ui->spinBoxSampleRate->value());
    const int hertz = ui->comboBoxSampleRate->currentData().toInt();
    return hertz > 0 ? quint16(10000 / hertz) : quint16(10000 / sampleRates[0].hertz);
}

// Rows whose channel lies outside 0 to 15 are left out. Example: channels 0 and 3 checked give
// 0x0009.
quint16 ControlPanel::channelMask() const
{
    quint16 mask = 0;
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        const QListWidgetItem* item = ui->listWidget->item(row);
        const int channel = item->data(Qt::UserRole).toInt();
        if (item->checkState() == Qt::Checked && channel >= 0 && channel < maskChannels)
            mask |= quint16(1u << channel);
    }
    return mask;
}

// Every start variant sends the same mask, period and payload type 1; only the command and the
// trigger delay differ.
void ControlPanel::emitStart(quint8 command, quint16 triggerDelay)
{
    DeviceControl control;
    control.setCommand(command);
    control.setChannelMask(channelMask());
    control.setSampleRate(sampleWord());
    control.setPayloadType(1);
    control.setTriggerDelay(triggerDelay);
    emit startMeasurement(control);
}

void ControlPanel::on_startButton()
{
    emitStart(DeviceControl::CommandStart, 0);
}

void ControlPanel::on_logButton()
{
    emitStart(DeviceControl::CommandLog, 0);
}

void ControlPanel::on_trigButton()
{
    // A delay of 0 sends the plain trigger command, any other value the delayed one carrying that
    // delay.
    const quint16 delay = quint16(ui->spinBoxTrigDelay->value());
    emitStart(delay != 0 ? DeviceControl::CommandTrigDelayed : DeviceControl::CommandTrig, delay);
}

void ControlPanel::on_stopButton()
{
    DeviceControl stop(measuringDeviceControl);
    stop.setCommand(DeviceControl::CommandStop);
    emit stopMeasurement(stop);
}

void ControlPanel::emitStatusRequest(quint8 control, quint16 voltage, quint16 syncDelay)
{
    StatusControlRequest request;
    request.setControl(control);
    request.setVoltage(voltage);
    request.setSyncDelay(syncDelay);
    emit requestStatus(request);
}

// Builds the control byte from the input-source bits, a fixed 0x12 and the sync bit. Example: Vbat
// with TRIG sync gives 0xC0 | 0x12 | 0 = 0xD2; with neither source button checked the source bits
// stay 0. Sending also records the voltage as outputVoltage, marks the control settings as sent
// and re-enables the start buttons, subject to measuringActive.
void ControlPanel::on_applyButton()
{
    quint8 source = 0;
    if (ui->radioButtonVbat->isChecked())
        source = 0xC0;
    else if (ui->radioButtonVusb->isChecked())
        source = 0x80;
    const quint8 sync = ui->radioButtonTRIG->isChecked() ? 0 : 1;
    const int voltage = ui->spinBoxOutputVoltage->value();
    emitStatusRequest(source | 0x12 | sync, quint16(voltage), quint16(ui->spinBoxSyncDelay->value()));
    outputVoltage = voltage;
    controlSettingsSent = true;
    setStartEnabled(true);
}

// The load power choice maps to 0x0C, 0x08 or 0x04, and with none of the three checked the request
// goes out with 0. Unlike Apply, it leaves outputVoltage and the start buttons as they are.
void ControlPanel::on_powerSetButton()
{
    quint8 control = 0;
    if (ui->radioButtonDelayed->isChecked())
        control = 0x0C;
    else if (ui->radioButtonPermanent->isChecked())
        control = 0x08;
    else if (ui->radioButtonOff->isChecked())
        control = 0x04;
    emitStatusRequest(control, quint16(ui->spinBoxOutputVoltage->value()),
                      quint16(ui->spinBoxSyncDelay->value()));
    controlSettingsSent = true;
}

// Bit 0x02 of the status picks the request: when set, 0x30 with the box's voltage; otherwise 0x20
// with voltage 0. The sync delay is always 0.
void ControlPanel::on_requestStatus(uchar _errorStatus)
{
    const bool lowBattery = _errorStatus & 0x02;
    emitStatusRequest(lowBattery ? 0x30 : 0x20, lowBattery ? quint16(ui->spinBoxOutputVoltage->value()) : 0, 0);
}

// The follow-up request uses the last stored deviceStatus, so its low-battery bit decides the
// request's form as in on_requestStatus.
void ControlPanel::resetErrors()
{
    emit resetClicked();
    errorShown = false;
    on_requestStatus(deviceStatus);
}

void ControlPanel::on_resetButton()
{
    resetErrors();
}

void ControlPanel::sendStatusRequest()
{
    // A plain status query with control 0, a fixed 1800 and sync delay 0, whatever the widgets
    // show.
    emitStatusRequest(0, 1800, 0);
}

// An alarm disables starting and the rate and channel choices, but the control group and Apply
// stay enabled, so power settings can still be changed and sent.
void ControlPanel::on_toggleAlarm(bool _alarm)
{
    ui->groupBoxControl->setEnabled(true);
    ui->btnApply->setEnabled(true);
    setStartEnabled(!_alarm);
    ui->groupBoxSampleRate->setEnabled(!_alarm);
    ui->groupBoxChannels->setEnabled(!_alarm);
}

// Sets the spin box with its signals blocked, so trigDelayChanged is not emitted back for a value
// that came from outside.
void ControlPanel::on_trigDelayChanged(int value)
{
    QSignalBlocker blocker(ui->spinBoxTrigDelay);
    ui->spinBoxTrigDelay->setValue(value);
}

// Dark themes get white normal and gray disabled icons; the light theme gives only black, leaving
// Qt to derive the disabled look.
void ControlPanel::on_changeColorTheme(bool dark)
{
    const struct {
        QPushButton* button;
        const char* name;
    } buttons[] = {{ui->btnTrig, "trig-edge"}, {ui->btnLog, "trig-gate"}, {ui->btnStop, "stop"}, {ui->btnStart, "play"}};
    for (const auto& entry : buttons) {
        const QString base = QStringLiteral(":/res/") + QLatin1String(entry.name);
        QIcon icon;
        if (dark) {
            icon.addFile(base + QStringLiteral("-white.png"), QSize(), QIcon::Normal);
            icon.addFile(base + QStringLiteral("-gray.png"), QSize(), QIcon::Disabled);
        } else {
            icon.addFile(base + QStringLiteral("-black.png"));
        }
        entry.button->setIcon(icon);
    }
}

// measuringActive overrides enable: while a measurement runs nothing can be started, whatever the
// caller asks.
void ControlPanel::setStartEnabled(bool enable)
{
    const bool on = enable && !measuringActive;
    ui->btnStart->setEnabled(on);
    ui->btnLog->setEnabled(on);
    ui->btnTrig->setEnabled(on);
    ui->labelTrigDelay->setEnabled(on);
    ui->spinBoxTrigDelay->setEnabled(on);
}

// Stop is enabled whatever enable is.
void ControlPanel::setMeasureControlsEnabled(bool enable)
{
    setStartEnabled(enable);
    ui->btnStop->setEnabled(true);
}

void ControlPanel::enableStopButton()
{
    ui->btnStop->setEnabled(true);
}

void ControlPanel::setControlsEnabled(bool enable)
{
    ui->groupBoxControl->setEnabled(enable);
    // Apply is set enabled whatever enable is.
    ui->btnApply->setEnabled(true);
}

bool ControlPanel::isLoadPowerDisabled() const
{
    // Bit 0 of the last stored device status.
    return deviceStatus & 0x01;
}

void ControlPanel::retranslate()
{
    ui->retranslateUi(this);
    // Besides the form's texts, the rate label is rewritten from the custom period 100 ms later
    // and repainted at once.
    QTimer::singleShot(100, this, [this] {
        updateRateLabel();
        ui->labelFq->repaint();
    });
}

void ControlPanel::changeEvent(QEvent* event)
{
    Panel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
