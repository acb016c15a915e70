// The options dialog's page of the connected supply's own settings: the fields of the
// settings report in widgets and back (the report's bytes are the supply room's), the
// four status-screen previews, the computer's clock and the unsaved-settings question on
// closing.

#include "OptionsDialog.h"
#include "ui_OptionsDialog.h"

#include "HidDevice.h"
#include "LoggerState.h"
#include "MessageBoxes.h"
#include "PowerDisplay.h"
#include "SettingsPage.h"
#include "SupplyData.h"

#include <QTimer>

using namespace SupplySettings;

namespace {
// The PC clock field is refreshed every ten seconds, so the minutes it shows lag the computer's
// clock by at most that.
constexpr int clockRefreshMs = 10000;

// Only the time part matters to the on/off editors. For example, (7, 30) gives today at 07:30.
QDateTime timeOfDay(int hour, int minute)
{
    return QDateTime(QDate::currentDate(), QTime(hour, minute));
}

// The page's check boxes that show one field each as it is.
struct FieldBox
{
    // The widget that shows the field.
    QAbstractButton* box;
    // A pointer to a bool member of PageFields, so one table can drive both filling the page and
    // reading it back.
    bool PageFields::*field;
};
// fillDeviceSettings uses this list to copy fields into boxes, and widgetFields uses it to copy
// boxes back into fields. A box added here is kept in step in both directions, and a box left out
// is neither shown nor read.
QList<FieldBox> fieldBoxes(const Ui::OptionsDialog& ui)
{
    return {{ui.checkBoxLongtouch_2, &PageFields::longTouch},
            {ui.checkBoxRestoreOutput_2, &PageFields::restoreOutput},
            {ui.checkBoxAutoSwitchMinutes_2, &PageFields::autoOffLow},
            {ui.checkBoxAutoSwitchOn_2, &PageFields::autoOn},
            {ui.checkBoxAutoSwitchOff_2, &PageFields::autoOff},
            {ui.checkBox24h_2, &PageFields::clock24h},
            {ui.checkBoxShowStatusInterval_2, &PageFields::inTurn},
            {ui.checkBoxShowTotal_2, &PageFields::total},
            {ui.checkBoxShowMain_2, &PageFields::main},
            {ui.checkBoxShowAux_2, &PageFields::aux},
            {ui.checkBoxShowUser_2, &PageFields::user}};
}
} // namespace

// setupDeviceSettings, fillDeviceSettings and widgetFields index this list by page number
// alongside pageBits and the fields' cells, so the order must stay the same.
QList<PowerDisplay*> OptionsDialog::previews() const
{
    // In page-bit order: TOTAL, POWER, AUX, SITE.
    return {ui->labelShowTotal_2, ui->labelShowMain_2, ui->labelShowAux_2, ui->labelShowUser_2};
}

// Called after m_data's time format, date format or temperature unit changes, so all four previews
// redraw in the new style.
void OptionsDialog::refreshPreviews()
{
    for (PowerDisplay* display : previews())
        display->refresh();
}

bool OptionsDialog::deviceOpen() const
{
    return HidDevice::instance()->isOpen();
}

// Does nothing while the shared HID handle is closed. In that case m_deviceSettingsShown stays
// false, no connections or timer are set up, and askUnsavedSettings never asks anything.
void OptionsDialog::setupDeviceSettings()
{
    if (!deviceOpen())
        return;
    m_deviceSettingsShown = true;
    // Tab 1 holds the supply's settings; it is enabled, shown and brought to the front.
    ui->tabWidget->setTabEnabled(1, true);
    ui->tabWidget->setTabVisible(1, true);
    ui->tabWidget->setCurrentIndex(1);

    // The timer is dereferenced here, so m_clockTimer must already exist when the page is set up.
    connect(m_clockTimer.get(), &QTimer::timeout, this,
            [this] { ui->dateTimeEditSyncPC_2->setDateTime(QDateTime::currentDateTime()); });
    m_clockTimer->start(clockRefreshMs);

    ui->checkBoxF_2->setText(tr("Temperature, %1F").arg(QChar(0x00B0)));
    ui->comboBoxDateFormatPC_2->addItems(dateFormats());
    // Index 1 is only a starting choice; the first report's dateFormat replaces it in
    // fillDeviceSettings.
    ui->comboBoxDateFormatPC_2->setCurrentIndex(1);
    // The previews' dates follow the selection from the start, not only after a change.
    m_data.dateFormat = ui->comboBoxDateFormatPC_2->currentText();
    ui->dateTimeEditSyncPC_2->setDateTime(QDateTime::currentDateTime());
    ui->dateTimeEditSyncDevice_2->setDateTime(QDateTime::currentDateTime());
    // The page holds only what the settings report can store.
    ui->doubleSpinBoxAmpers_2->setMaximum(maxOffCurrent);
    ui->spinBoxMinutes_2->setMaximum(255);
    ui->spinBoxShowInterval_2->setMaximum(255);

    // Connected only after the starting index is set, so that setting it does not call
    // onDateFormatChanged. This is why m_data.dateFormat is set by hand above.
    connect(ui->comboBoxDateFormatPC_2, &QComboBox::currentIndexChanged, this, &OptionsDialog::onDateFormatChanged);
    connect(ui->checkBox24h_2, &QCheckBox::clicked, this, &OptionsDialog::format24hChecked);
    connect(ui->checkBoxF_2, &QCheckBox::clicked, this, &OptionsDialog::onFahrenheitClicked);

    // Each preview builds its menu for its own page's bit, so editing its cells changes only that
    // page.
    const QString titles[pageCount] = {tr("TOTAL"), tr("POWER"), tr("AUX"), tr("SITE")};
    for (int page = 0; page < pageCount; ++page) {
        previews().at(page)->buildMenu(pageBits[page]);
        previews().at(page)->title = titles[page];
    }

    // These defaults are shown until the first report arrives. They cannot be sent before then,
    // because the write buttons stay disabled.
    ui->radioButtonDigital_2->setChecked(true);
    ui->checkBox24h_2->setChecked(true);
    ui->checkBoxF_2->setChecked(false);
    ui->doubleSpinBoxAmpers_2->setValue(0.1);
    ui->spinBoxMinutes_2->setValue(1);

    connect(ui->pushButtonApply_2, &QPushButton::clicked, this, &OptionsDialog::applySettings);
    connect(ui->pushButtonSave_2, &QPushButton::clicked, this, &OptionsDialog::saveSettings);
    connect(ui->pushButtonSync_2, &QPushButton::clicked, this, &OptionsDialog::syncClock);
    connect(ui->pushButtonDefaults_2, &QPushButton::clicked, this, &OptionsDialog::restoreDefaults);
    connect(ui->pushButtonExport_2, &QPushButton::clicked, this, &OptionsDialog::on_export);
    connect(ui->pushButtonImport_2, &QPushButton::clicked, this, &OptionsDialog::on_import);

    // All four previews draw from the one m_data, so a single change there shows in each after
    // refreshPreviews.
    for (PowerDisplay* display : previews())
        display->setDataPacket(&m_data);
    const QString none = tr("NONE");
    // Placeholder cells stay until fillDeviceSettings passes the supply's layout through setCells.
    ui->labelShowUser_2->paint({titles[3], none, none, none});
    ui->labelShowTotal_2->paint({titles[0], none, none, none});
    ui->labelShowMain_2->paint({titles[1], none, none, tr("LOAD")});
    ui->labelShowAux_2->paint({titles[2], none, none, tr("USB C")});

    // Nothing is known of the supply until it answers: no write may go out before, or it
    // would put this page's defaults over the supply's settings.
    m_settings = unknownSettings();
    // m_firstSettingsTaken is still false here, so this disables Apply, Save, Sync and Defaults.
    enableWrites();
}

// Export and import stay usable; only the four buttons that write to the supply wait for its first
// report.
void OptionsDialog::enableWrites()
{
    for (QPushButton* button : {ui->pushButtonApply_2, ui->pushButtonSave_2, ui->pushButtonSync_2,
                                ui->pushButtonDefaults_2})
        button->setEnabled(m_firstSettingsTaken);
}

// Copies the whole buffer and its dataOffset, so m_settings mirrors the packet. The widgets are
// filled later, when a data packet arrives.
void OptionsDialog::on_paketReceived(PowerGetPacket& _pack)
{
    m_settings.setData(_pack.constData(), Packet::bufferSize);
    m_settings.dataOffset = _pack.dataOffset;
    // The first reply is what the supply held when the dialog opened; the reply after a
    // write is what it holds now. Either is what the page is compared with on closing.
    if (!m_firstSettingsTaken || m_referenceStale) {
        // The reference is what askUnsavedSettings compares the page against.
        m_reference = m_settings;
        m_firstSettingsTaken = true;
        m_referenceStale = false;
        enableWrites();
    }
}

// Each data packet refills the page from the last settings report and updates the serial number
// and version labels.
void OptionsDialog::on_paketDataReceived(PowerDataPacket& _pack)
{
    m_data.setData(_pack.constData(), Packet::bufferSize);
    fillDeviceSettings();
    ui->labelSerial->setText(tr("Serial number: ") + HidDevice::instance()->serial());
    ui->labelVersion->setText(tr("Version: ") + m_data.versionText());
    ui->firmwareVersion->setText(m_data.versionText());
}

// Decodes m_settings into PageFields and sets every widget from them.
void OptionsDialog::fillDeviceSettings()
{
    const PageFields fields = pageFields(m_settings);
    for (const FieldBox& box : fieldBoxes(*ui))
        box.box->setChecked(fields.*box.field);
    ui->groupBoxTime_3->setChecked(fields.showTimeOff);
    ui->radioButtonDigital_2->setChecked(fields.digitalWatch);
    ui->radioButtonClassic_2->setChecked(!fields.digitalWatch);
    // The box means Fahrenheit, so its state is the inverse of celsius.
    ui->checkBoxF_2->setChecked(!fields.celsius);
    // The previews show temperatures the way the supply is set to.
    m_data.celsius = fields.celsius;

    ui->doubleSpinBoxAmpers_2->setValue(fields.offAmperes);
    ui->spinBoxMinutes_2->setValue(fields.offDelayMinutes);
    ui->dateTimeEditOn_2->setDateTime(timeOfDay(fields.onHour, fields.onMinute));
    ui->dateTimeEditOff_2->setDateTime(timeOfDay(fields.offHour, fields.offMinute));
    // If the index changes, this emits currentIndexChanged, and onDateFormatChanged then updates
    // m_data.dateFormat.
    ui->comboBoxDateFormatPC_2->setCurrentIndex(fields.dateFormat);
    ui->spinBoxShowInterval_2->setValue(fields.pageSeconds);
    // Called directly because setChecked does not emit clicked, which is the only signal the 24h
    // box is connected to.
    format24hChecked(fields.clock24h);

    ui->dateTimeEditSyncPC_2->setDateTime(QDateTime::currentDateTime());
    ui->dateTimeEditSyncDevice_2->setDateTime(SupplyData::deviceClock(m_data));
    // Ports are labelled from 1, with one decimal place: port 0 at 5.04 reads "USB1 5.0V".
    QLabel* usbLabels[SupplyData::usbPortCount] = {ui->labelUSB1, ui->labelUSB2, ui->labelUSB3, ui->labelUSB4};
    for (int port = 0; port < SupplyData::usbPortCount; ++port)
        usbLabels[port]->setText(QStringLiteral("USB%1 %2V")
                                     .arg(port + 1)
                                     .arg(QString::number(SupplyData::usbVoltage(m_data, port), 'f', 1)));
    for (int page = 0; page < pageCount; ++page)
        previews().at(page)->setCells(fields.cells[page]);
    // The trim field is set only for the second model; otherwise it keeps its value.
    if (describesSecondModel())
        ui->spinBoxTune12->setValue(fields.trim12V);
    // Must come after every widget is set, so the remembered values are exactly what the page
    // shows.
    m_shownPage.remember(m_settings, widgetFields(), describesSecondModel());
}

// m_shownPage compares the current widgets with those remembered by the last fillDeviceSettings to
// decide what the user changed.
void OptionsDialog::readDeviceSettings(PowerGetPacket& report)
{
    m_shownPage.read(report, widgetFields(), describesSecondModel());
}

// The inverse of fillDeviceSettings.
PageFields OptionsDialog::widgetFields() const
{
    PageFields fields;
    for (const FieldBox& box : fieldBoxes(*ui))
        fields.*box.field = box.box->isChecked();
    fields.showTimeOff = ui->groupBoxTime_3->isChecked();
    fields.digitalWatch = ui->radioButtonDigital_2->isChecked();
    fields.celsius = !ui->checkBoxF_2->isChecked();

    fields.offAmperes = ui->doubleSpinBoxAmpers_2->value();
    fields.offDelayMinutes = ui->spinBoxMinutes_2->value();
    const QTime on = ui->dateTimeEditOn_2->time();
    const QTime off = ui->dateTimeEditOff_2->time();
    fields.onHour = on.hour();
    fields.onMinute = on.minute();
    fields.offHour = off.hour();
    fields.offMinute = off.minute();
    // A format the list does not hold leaves the list without a selection.
    fields.dateFormat = ui->comboBoxDateFormatPC_2->currentIndex();
    fields.pageSeconds = ui->spinBoxShowInterval_2->value();
    for (int page = 0; page < pageCount; ++page)
        fields.cells[page] = previews().at(page)->cells;
    // Always read; read and remember decide from describesSecondModel whether it counts.
    fields.trim12V = ui->spinBoxTune12->value();
    return fields;
}

// In the 12-hour form the "ap" part adds AM/PM. The sync editors join the time prefix to the
// selected date text, for example "hh:mm " followed by the format string.
void OptionsDialog::format24hChecked(bool _state)
{
    m_data.clock24h = _state;
    const QString prefix = _state ? QStringLiteral("hh:mm ") : QStringLiteral("hh:mm ap ");
    ui->dateTimeEditOn_2->setDisplayFormat(prefix);
    ui->dateTimeEditOff_2->setDisplayFormat(prefix);
    const QString clockFormat = prefix + ui->comboBoxDateFormatPC_2->currentText();
    ui->dateTimeEditSyncPC_2->setDisplayFormat(clockFormat);
    ui->dateTimeEditSyncDevice_2->setDisplayFormat(clockFormat);
    refreshPreviews();
}

// Uses the same prefix rule as format24hChecked, so the two must be changed together.
void OptionsDialog::onDateFormatChanged()
{
    m_data.dateFormat = ui->comboBoxDateFormatPC_2->currentText();
    const QString prefix = ui->checkBox24h_2->isChecked() ? QStringLiteral("hh:mm ") : QStringLiteral("hh:mm ap ");
    ui->dateTimeEditSyncPC_2->setDisplayFormat(prefix + m_data.dateFormat);
    ui->dateTimeEditSyncDevice_2->setDisplayFormat(prefix + m_data.dateFormat);
    refreshPreviews();
}

void OptionsDialog::onFahrenheitClicked(bool checked)
{
    m_data.celsius = !checked;
    refreshPreviews();
}

void OptionsDialog::warnDisconnected()
{
    warningBox(this, tr("Warning"), tr("Device disconnected"), QMessageBox::Ok);
}

// Marks the reference stale, so the next reply becomes what the closing question compares against.
void OptionsDialog::sendWrite(quint8 flag)
{
    PowerSetPacket write = settingsWrite(m_settings, flag);
    HidDevice::instance()->sendReport(write);
    m_referenceStale = true;
}

// The widgets are read into m_settings even when disconnected, so the edits are kept; only the
// send is skipped.
void OptionsDialog::applySettings()
{
    readDeviceSettings(m_settings);
    if (!deviceOpen()) {
        warnDisconnected();
        return;
    }
    sendWrite(Apply);
}

void OptionsDialog::saveSettings()
{
    readDeviceSettings(m_settings);
    if (!deviceOpen()) {
        warnDisconnected();
        return;
    }
    sendWrite(Save);
}

// The widgets are not read: the last reply goes out with the defaults flag.
void OptionsDialog::restoreDefaults()
{
    // The report as the supply last sent it: without one there is nothing to send.
    if (!m_firstSettingsTaken)
        return;
    sendWrite(RestoreDefaults);
}

void OptionsDialog::syncClock()
{
    readDeviceSettings(m_settings);
    sendWrite(SetClock);
}

// m_closeAsked is set before the box, so a second call during the same closing returns at once.
void OptionsDialog::askUnsavedSettings()
{
    // Asked once per closing, and only about settings the supply actually sent.
    if (m_closeAsked || !m_deviceSettingsShown || !m_firstSettingsTaken)
        return;
    m_closeAsked = true;
    readDeviceSettings(m_settings);
    // Only the page's settings of each report are compared, per model, so differences elsewhere in
    // the report raise no question.
    if (pageSettings(m_settings, describesSecondModel()) == pageSettings(m_reference, describesSecondModel()))
        return;
    // Yes goes through saveSettings, including its disconnected warning; No leaves the supply as
    // it is.
    if (warningBox(this, tr("Close"), tr("Settings are not saved. Save now?"), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        saveSettings();
}
