// The Update pane of the options dialog: the connected instrument's firmware, update
// checks, flashing a firmware file, and the program's own version.

#include "OptionsDialog.h"
#include "ui_OptionsDialog.h"

#include "DeviceInfo.h"
#include "FileDialogs.h"
#include "HidDevice.h"
#include "LoggerState.h"
#include "MessageBoxes.h"
#include "Settings.h"
#include "Downloader.h"
#include "Updater.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

// Reads the "Update" group. Auto-checks default to on and the new-version flags to off. An empty
// firmware path means no file is chosen, which disables flashing.
void OptionsDialog::setupUpdatePanes()
{
    Settings settings;
    settings.beginGroup(QStringLiteral("Update"));
    ui->checkAutoUpdateFirm->setChecked(boolValue(settings, QStringLiteral("auto-check-firm"), true));
    ui->checkAutoUpdateSoft->setChecked(boolValue(settings, QStringLiteral("auto-check-soft"), true));
    const bool newSoftware = boolValue(settings, QStringLiteral("has-new-sw"), false);
    const bool newFirmware = boolValue(settings, QStringLiteral("has-new-fw"), false);
    m_firmwarePath = settings.value(QStringLiteral("update-path-fw")).toString();
    settings.endGroup();
    ui->browseLine->setText(m_firmwarePath.isEmpty() ? tr("Choose file") : m_firmwarePath);
    // Follows the same rule as on_btnBrowse: the update button is enabled only while a path is
    // held.
    ui->btnUpdateFirm->setEnabled(!m_firmwarePath.isEmpty());

    connect(ui->btnBrowse, &QPushButton::clicked, this, &OptionsDialog::on_btnBrowse);
    connect(ui->btnUpdateFirm, &QPushButton::clicked, this, &OptionsDialog::on_btnUpdateFirm);
    connect(ui->btnCheckUpdateFirm, &QPushButton::clicked, this, &OptionsDialog::on_btnCheckUpdateFirm);
    // Connected after the stored states are set above, so restoring them neither writes them back
    // nor emits.
    connect(ui->checkAutoUpdateFirm, &QCheckBox::stateChanged, this, &OptionsDialog::onAutoCheckFirm);
    connect(ui->btnCheckUpdateSoft, &QPushButton::clicked, this, &OptionsDialog::on_btnCheckUpdateSoft);
    connect(ui->checkAutoUpdateSoft, &QCheckBox::stateChanged, this, &OptionsDialog::onAutoCheckSoft);
    connect(ui->buttonSWDetails, &QPushButton::clicked, this, &OptionsDialog::showSoftwareDetails);
    connect(ui->buttonFWDetails, &QPushButton::clicked, this, &OptionsDialog::showFirmwareDetails);
    connect(ui->buttonSWDownload, &QPushButton::clicked, this, &OptionsDialog::downloadSoftware);
    connect(ui->buttonFWUpdate, &QPushButton::clicked, this, &OptionsDialog::on_buttonFWUpdate);

    // The new-version widgets show only if a previous check left a flag set; the on_new…Available
    // slots show them again after a check.
    if (!newSoftware) {
        ui->labelSWVersionAvailable->hide();
        ui->buttonSWDetails->hide();
        ui->buttonSWDownload->hide();
    }
    if (!newFirmware) {
        ui->labelFWVersionAvailable->hide();
        ui->buttonFWDetails->hide();
    }
    // Shown only when a new firmware is flagged and its answer names a downloadable file.
    ui->buttonFWUpdate->setVisible(newFirmware && firmwareLinkUsable());
}

// False without an updater, so the pane also works when none is passed.
bool OptionsDialog::firmwareLinkUsable() const
{
    return m_updater && m_updater->firmwareDownloader()->hasFileLink();
}

void OptionsDialog::fillSWInfo()
{
    ui->softwareVersion->setText(QCoreApplication::applicationVersion());
}

// The model name follows describesSecondModel. Version and serial are blanked when the instrument
// is not attached, rather than left from earlier.
void OptionsDialog::fillFWInfo()
{
    // With nothing attached the dialog describes the kind of a log: there is no
    // instrument whose firmware and serial number it could show, least of all one that
    // has left.
    if (describesSupply()) {
        ui->modelLabel->setText(describesSecondModel() ? QStringLiteral("Hollowcrest Vuviv 600")
                                                       : QStringLiteral("Hollowcrest Duriz 500"));
        ui->firmwareVersion->setText(m_attached ? m_data.versionText() : QString());
        ui->serialLabel->setText(m_attached ? HidDevice::instance()->serial() : QString());
        return;
    }
    const DeviceInfo& info = DeviceInfo::instance();
    const QString serial = info.serialNumber();
    // The attached analyzer is named by its serial number; an analyzer log described with
    // nothing attached is the TALVO's.
    ui->modelLabel->setText(!m_attached || serial.startsWith(QLatin1String("5001")) ? QStringLiteral("talvo")
                                                                                     : QStringLiteral("other"));
    ui->firmwareVersion->setText(m_attached ? info.versionText() : QString());
    ui->serialLabel->setText(m_attached ? serial : QString());
}

// stateChanged passes a Qt::CheckState as int; any non-zero state counts as on, and it is both
// saved and emitted.
void OptionsDialog::onAutoCheckFirm(int state)
{
    Settings().setValue(QStringLiteral("Update/auto-check-firm"), state != 0);
    emit autoFWUpdatesChecked(state != 0);
}

void OptionsDialog::onAutoCheckSoft(int state)
{
    Settings().setValue(QStringLiteral("Update/auto-check-soft"), state != 0);
    emit autoSWUpdatesChecked(state != 0);
}

// Details is shown whatever the answer, so the result can be read. The availability label shows
// only for a new version, and the button text is reset from "Checking".
void OptionsDialog::on_newFWAvailable(bool _available)
{
    ui->labelFWVersionAvailable->setVisible(_available);
    ui->buttonFWDetails->show();
    // Only an answer that names a file can be downloaded; the details tell why not.
    ui->buttonFWUpdate->setVisible(firmwareLinkUsable());
    ui->btnCheckUpdateFirm->setText(tr("Check"));
}

void OptionsDialog::on_newSWAvailable(bool _available)
{
    ui->labelSWVersionAvailable->setVisible(_available);
    ui->buttonSWDetails->show();
    ui->buttonSWDownload->show();
    ui->btnCheckUpdateSoft->setText(tr("Check"));
}

// The text stays "Checking" until on_newFWAvailable resets it.
void OptionsDialog::on_btnCheckUpdateFirm()
{
    ui->btnCheckUpdateFirm->setText(tr("Checking"));
    emit checkFWUpdates();
}

void OptionsDialog::on_btnCheckUpdateSoft()
{
    ui->btnCheckUpdateSoft->setText(tr("Checking"));
    emit checkSWUpdates();
}

// An empty result clears the earlier choice and disables the update button. The path is not
// written to settings here.
void OptionsDialog::on_btnBrowse()
{
    m_firmwarePath = askOpenFileName(this, tr("Open firmware file"), QString(), QStringLiteral("*.bin"));
    ui->browseLine->setText(m_firmwarePath.isEmpty() ? tr("Choose file") : m_firmwarePath);
    ui->btnUpdateFirm->setEnabled(!m_firmwarePath.isEmpty());
}
