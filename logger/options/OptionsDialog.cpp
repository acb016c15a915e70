/*
 * The options dialog, for one log kind and whether its instrument is attached. It shows the
 * program's name, version and build date, the colour theme with its per-channel colours, the time
 * format, the language and the update settings. For a supply kind it can also set up the device
 * settings page. Colours are edited in a ColorsAgent store that is rebuilt for each theme and
 * saved by preview(). The theme, time format, update choices, firmware path and geometry go to
 * Settings when the dialog is destroyed; done() also stores the theme when the dialog closes.
 */
#include "OptionsDialog.h"
#include "ui_OptionsDialog.h"

#include "ColorChooser.h"
#include "ColorsAgent.h"
#include "HidDevice.h"
#include "Languages.h"
#include "LoggerState.h"
#include "Settings.h"
#include "UnitFormat.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace {
// The date this build was made, as the compiler gives it: "Mmm dd yyyy" in English.
const char* const buildDate = __DATE__;

QString swatchStyle(const QColor& color)
{
    // QColor::name() gives the "#rrggbb" form, which the style sheet takes as the button's
    // background.
    return QStringLiteral("background-color: %1").arg(color.name());
}

void setSwatch(QPushButton* button, const QColor& color)
{
    button->setStyleSheet(swatchStyle(color));
    // Lets the button paint the background its style sheet sets.
    button->setAutoFillBackground(true);
}

// A label's links take the application palette's link colour when its text is laid out,
// and keep it: once the theme has changed the palette, every label that shows a link
// lays its text out again.
void relayOutLinks(QWidget* root)
{
    // Only labels whose text holds a link, found case-insensitively by its "<a " opening, are laid
    // out again; the others keep their layout.
    for (QLabel* label : root->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (!text.contains(QLatin1String("<a "), Qt::CaseInsensitive))
            continue;
        // The same text again would be taken as no change.
        label->clear();
        label->setText(text);
    }
}
} // namespace

QString appDirPath()
{
    // The directory of the running program's executable.
    return QCoreApplication::applicationDirPath();
}

// Describes the instrument of the current session: its kind comes from the identity flags, and it
// is taken as attached.
OptionsDialog::OptionsDialog(Updater* updater, QWidget* parent)
    : OptionsDialog(updater, sessionLogKind(), true, parent)
{
}

// Describes an instrument recording logs of `kind`; `attached` decides whether its settings can be
// read and set here.
OptionsDialog::OptionsDialog(Updater* updater, quint8 kind, bool attached, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::OptionsDialog>())
    , m_updater(updater)
    , m_clockTimer(std::make_unique<QTimer>())
    , m_kind(kind)
    , m_attached(attached)
{
    ui->setupUi(this);

    // Hidden and out of reach of Ctrl+Tab until a supply's page is set up.
    ui->tabWidget->setTabVisible(1, false);
    ui->tabWidget->setTabEnabled(1, false);
    ui->tabWidget->setCurrentIndex(0);
    // The tuning group is only for the second supply model's log kind.
    ui->groupBoxTune12->setVisible(describesSecondModel());

    fillSWInfo();
    fillFWInfo();
    // Connected before the theme is first emitted below, so that emit reaches it.
    connect(this, &OptionsDialog::changeColorTheme, this, &OptionsDialog::on_changeColorTheme);

    Settings settings;
    settings.beginGroup(QStringLiteral("Options"));
    // The build date is written in the chosen language's form; setLanguages() writes these texts
    // again once the list is filled.
    setVersionTexts();

    // Each radio button is set before its partner is connected: the exclusive group then
    // never reaches the handlers while the stored choice is shown.
    const bool dark = boolValue(settings, QStringLiteral("dark-color"), false);
    ui->radioButtonDark->setChecked(dark);
    connect(ui->radioButtonDark, &QRadioButton::toggled, this, &OptionsDialog::onThemeToggled);
    ui->radioButtonLight->setChecked(!dark);
    connectAppearance();
    // Listeners hear the stored theme and colours first; the store the swatches show is made after
    // that.
    emit changeColorTheme(dark);
    emit changeColors();
    initColors(dark);

    const bool clockTime = boolValue(settings, QStringLiteral("native-time"), false);
    ui->radioButtonTime->setChecked(clockTime);
    connect(ui->radioButtonTime, &QRadioButton::toggled, this, [this](bool checked) {
        // The shared time format mode is 2 for clock time and 1 for seconds.
        timeFormatMode = checked ? 2 : 1;
        emit timeFormatChanged();
    });
    ui->radioButtonSeconds->setChecked(!clockTime);
    settings.endGroup();

    connect(ui->btnPreview, &QPushButton::clicked, this, &OptionsDialog::preview);
    connect(ui->comboBoxLanguages, &QComboBox::currentIndexChanged, this, &OptionsDialog::languageChanged);
    connect(ui->btnQt, &QPushButton::clicked, this, [this] { QMessageBox::aboutQt(this, QStringLiteral("Qt")); });

    // Only supply kinds go on: device settings need the instrument attached, and the colour group
    // is hidden even without one.
    setupUpdatePanes();

    if (describesSupply()) {
        if (m_attached)
            setupDeviceSettings();
        ui->groupBoxColors->hide();
    }
}

bool OptionsDialog::describesSupply() const
{
    return isSupplyKind(m_kind);
}

bool OptionsDialog::describesSecondModel() const
{
    return m_kind == LogFormat::PowerSupply600;
}

OptionsDialog::~OptionsDialog()
{
    // Whatever state the dialog ends in is stored, including when it was cancelled.
    Settings settings;
    settings.beginGroup(QStringLiteral("Update"));
    settings.setValue(QStringLiteral("auto-check-firm"), ui->checkAutoUpdateFirm->isChecked());
    settings.setValue(QStringLiteral("auto-check-soft"), ui->checkAutoUpdateSoft->isChecked());
    settings.setValue(QStringLiteral("update-path-fw"), m_firmwarePath);
    settings.endGroup();
    settings.beginGroup(QStringLiteral("Options"));
    settings.setValue(QStringLiteral("dark-color"), ui->radioButtonDark->isChecked());
    settings.setValue(QStringLiteral("native-time"), ui->radioButtonTime->isChecked());
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.endGroup();
}

void OptionsDialog::setLanguages(const QList<QString>& names, int current)
{
    // Adding names to an empty box makes the first one current, so languageChanged can run before
    // `current` is set.
    ui->comboBoxLanguages->addItems(names);
    ui->comboBoxLanguages->setCurrentIndex(current);
    // The build date's form follows the language now selected.
    setVersionTexts();
}

void OptionsDialog::setVersionTexts()
{
    ui->labelFullName->setText(QCoreApplication::applicationName());
    ui->label_VersionNumber->setText(QStringLiteral("%1 (%2)").arg(
        QCoreApplication::applicationVersion(),
        buildDateText(buildDate, languageCode(ui->comboBoxLanguages->currentIndex()))));
    ui->label_Copyright->setText(tr("Copyright %1 Korvanite. All rights reserved.").arg(QChar(0x00A9)));
}

void OptionsDialog::connectAppearance()
{
    connect(ui->btnColorBkg, &QPushButton::clicked, this, &OptionsDialog::chooseBackgroundColor);
    connect(ui->btnColor0, &QPushButton::clicked, this, [this] { chooseChannelColor(0); });
    connect(ui->btnColor1, &QPushButton::clicked, this, [this] { chooseChannelColor(1); });
    connect(ui->btnColor2, &QPushButton::clicked, this, [this] { chooseChannelColor(2); });
    // toggled also fires for the button being unchecked; only the newly checked one redraws the
    // swatches.
    auto showKind = [this](int kind) {
        return [this, kind](bool checked) {
            if (checked)
                showSwatches(kind);
        };
    };
    // "All" shows the chart colours, the ones preview() copies to every kind.
    connect(ui->radioButtonAll, &QRadioButton::toggled, this, showKind(ColorsAgent::Chart));
    connect(ui->radioButtonChart, &QRadioButton::toggled, this, showKind(ColorsAgent::Chart));
    connect(ui->radioButtonReport, &QRadioButton::toggled, this, showKind(ColorsAgent::Report));
    connect(ui->radioButtonMouse, &QRadioButton::toggled, this, showKind(ColorsAgent::MouseHint));
}

// Connected only to the dark button: choosing light unchecks it, so this runs with false.
void OptionsDialog::onThemeToggled(bool dark)
{
    initColors(dark);
    emit changeColorTheme(dark);
    emit changeColors();
}

void OptionsDialog::on_changeColorTheme(bool) {}

int OptionsDialog::editedKind() const
{
    // Neither "Report" nor "Mouse" checked means "Chart" or "All", both edited through the chart
    // colours.
    if (ui->radioButtonReport->isChecked())
        return ColorsAgent::Report;
    if (ui->radioButtonMouse->isChecked())
        return ColorsAgent::MouseHint;
    return ColorsAgent::Chart;
}

void OptionsDialog::initColors(bool _dark)
{
    qDebug() << "OptionsDialog::initColors";
    // The store being replaced writes its theme's colours as it goes.
    delete m_colors;
    // The new store holds the colours of the theme just chosen, and the swatches are redrawn from
    // it.
    m_colors = new ColorsAgent(_dark, this);
    setSwatch(ui->btnColorBkg, m_colors->background());
    showSwatches(editedKind());
}

void OptionsDialog::showSwatches(int kind)
{
    setSwatch(ui->btnColor0, m_colors->color(kind, 0));
    setSwatch(ui->btnColor1, m_colors->color(kind, 1));
    setSwatch(ui->btnColor2, m_colors->color(kind, 2));
}

// An invalid colour from the chooser leaves every colour as it was. With "All" checked, the chosen
// colour goes to that channel in every kind.
void OptionsDialog::chooseChannelColor(int channel)
{
    const int kind = editedKind();
    const QColor chosen = chooseColor(m_colors->color(kind, channel), this);
    if (!chosen.isValid())
        return;
    m_colors->color(kind, channel) = chosen;
    if (ui->radioButtonAll->isChecked())
        for (int k = 0; k < ColorsAgent::kindCount; ++k)
            m_colors->color(k, channel) = chosen;
    // `channel` indexes the three swatches, so it must be 0, 1 or 2.
    QPushButton* swatches[] = {ui->btnColor0, ui->btnColor1, ui->btnColor2};
    setSwatch(swatches[channel], chosen);
}

void OptionsDialog::chooseBackgroundColor()
{
    const QColor chosen = chooseColor(m_colors->background(), this);
    if (!chosen.isValid())
        return;
    m_colors->background() = chosen;
    setSwatch(ui->btnColorBkg, chosen);
}

void OptionsDialog::preview()
{
    // With "All" checked, the chart colours become the report and mouse-hint colours before the
    // store is saved.
    if (ui->radioButtonAll->isChecked()) {
        for (int channel = 0; channel < ColorsAgent::channelCount; ++channel) {
            const QColor chart = m_colors->color(ColorsAgent::Chart, channel);
            m_colors->color(ColorsAgent::Report, channel) = chart;
            m_colors->color(ColorsAgent::MouseHint, channel) = chart;
        }
    }
    m_colors->save();
    // Listeners are told only after the save, so what they read is the saved colours.
    emit changeColors();
}

void OptionsDialog::showColorDialog()
{
    Settings settings;
    const QString key = QStringLiteral("Options/bar-color");
    // The stored bar colour, or a dark grey when none is stored; the choice is saved by its colour
    // name.
    const QColor chosen = chooseColor(colorValue(settings, key, QColor(0x32, 0x32, 0x32)), this);
    if (chosen.isValid())
        settings.setValue(key, chosen.name());
}

void OptionsDialog::done(int _result)
{
    // The theme is stored as soon as the dialog closes, not only when it is destroyed.
    Settings().setValue(QStringLiteral("Options/dark-color"), ui->radioButtonDark->isChecked());
    QDialog::done(_result);
}

void OptionsDialog::reject()
{
    // The user is asked about unsaved settings before the dialog is dismissed, and again when it
    // is closed.
    askUnsavedSettings();
    QDialog::reject();
}

void OptionsDialog::closeEvent(QCloseEvent* event)
{
    askUnsavedSettings();
    QDialog::closeEvent(event);
}

void OptionsDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A theme change gives a new palette; labels with links lay their text out again to pick up
    // the new link colour.
    if (event->type() == QEvent::PaletteChange)
        relayOutLinks(this);
    if (event->type() != QEvent::LanguageChange)
        return;
    // retranslateUi puts back the form's own texts, so each text set from code is written again
    // after it.
    ui->retranslateUi(this);
    // The form's texts are back; its placeholders are replaced again.
    ui->browseLine->setText(m_firmwarePath.isEmpty() ? tr("Choose file") : m_firmwarePath);
    setVersionTexts();
    fillSWInfo();
    // Device texts are redone only once the device settings page has been set up.
    if (m_deviceSettingsShown) {
        ui->checkBoxF_2->setText(tr("Temperature, %1F").arg(QChar(0x00B0)));
        ui->labelSerial->setText(tr("Serial number: ") + HidDevice::instance()->serial());
        ui->labelVersion->setText(tr("Version: ") + m_data.versionText());
        // The form put its own display formats back.
        format24hChecked(ui->checkBox24h_2->isChecked());
    }
    fillFWInfo();
}
