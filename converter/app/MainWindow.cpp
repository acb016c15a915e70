/*
 * Keeps the conversion form, the shown log's summary and the status line in step. Settings fill
 * the form at startup and are written back when the window closes. Typing or choosing a name opens
 * that file through a short-lived SwapFile reader, shows its summary, and puts any refusal or
 * damage in the status line. readOptions turns the form and the log's header into m_options. Start
 * and Batch are handed to on_start and on_batch, and a click on the status line opens the folder
 * of the output it names.
 */
#include "MainWindow.h"

#include "FileDialogs.h"
#include "Languages.h"
#include "LengthValidator.h"
#include "ReaderErrors.h"
#include "RowText.h"
#include "Settings.h"
#include "SettingsDialog.h"
#include "SwapFile.h"
#include "ui_MainWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpressionValidator>
#include <QUrl>

#include <climits>

namespace {
// The Duration field's range: -1 converts to the end of the log.
constexpr int shortestDuration = -1;
// The upper bound both for the Duration field's validator and for a convertLength read back from
// settings.
constexpr int longestDuration = 10000000;
} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui(new Ui::MainWindow), m_settings(new Settings)
{
    ui->setupUi(this);
    retranslate();
    ui->toolButtonSettings->setIcon(QIcon(QStringLiteral(":/res/settings.png")));
    connectForm();
    ui->textEditInfo->setEnabled(false);
    ui->lineEditSeparator->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^A-Za-z0-9]{1}")), this));
    ui->pushButtonStart->setEnabled(false);
    ui->lineEditLength->setValidator(new LengthValidator(shortestDuration, longestDuration, this));
    // Runs after the validators exist and fills every form field from the stored options.
    loadSettings();
    // Clock time needs a log that records its creation time: offered once one is shown.
    ui->radioButtonTimeAbsolute->setEnabled(false);
    // This overrides the time choice that loadSettings has just set, so the window always opens
    // with relative time checked.
    ui->radioButtonTimeRelative->setChecked(true);
    // Installs the translators for the stored language and redraws every text through retranslate.
    setLanguage(languageCode(m_language));
}

MainWindow::~MainWindow()
{
    // Reads the form through readOptions, so it must run while ui still exists.
    saveSettings();
    if (savingDialog && savingDialog->parent() == this)
        delete savingDialog;
    delete ui;
    delete m_settings;
}

void MainWindow::connectForm()
{
    connect(ui->toolButtonSettings, &QToolButton::clicked, this, &MainWindow::on_settings);
    connect(ui->toolButton, &QToolButton::clicked, this, &MainWindow::chooseFile);
    connect(ui->lineEditName, &QLineEdit::textChanged, this, &MainWindow::nameChanged);
    // Both radio buttons pass the workbook state, so a toggle of either one gives the same
    // enabling.
    connect(ui->radioButtonXlsx, &QRadioButton::toggled, this, [this](bool checked) { enableFormatOptions(checked); });
    connect(ui->radioButtonCsv, &QRadioButton::toggled, this, [this](bool checked) { enableFormatOptions(!checked); });
    connect(ui->pushButtonStart, &QPushButton::clicked, this, &MainWindow::on_start);
    connect(ui->pushButtonBatch, &QPushButton::clicked, this, &MainWindow::on_batch);
    connect(ui->pushButtonClose, &QPushButton::clicked, qApp, &QCoreApplication::quit);
    // The status line sends its current rich text, which openOutputFolder searches for the
    // output's name.
    connect(ui->labelStatus, &ClickableLabel::clicked, this, [this](QString& text) { openOutputFolder(text); });
}

void MainWindow::enableFormatOptions(bool xlsx)
{
    for (QWidget* w : {static_cast<QWidget*>(ui->labelSeparator), static_cast<QWidget*>(ui->lineEditSeparator),
                       static_cast<QWidget*>(ui->checkBoxAddHeader)})
        w->setEnabled(!xlsx);
    for (QWidget* w : {static_cast<QWidget*>(ui->labelSheetSize), static_cast<QWidget*>(ui->spinBoxSheetSize),
                       static_cast<QWidget*>(ui->labelMaxSheets), static_cast<QWidget*>(ui->spinBoxMaxSheets),
                       static_cast<QWidget*>(ui->checkBoxCellNames)})
        w->setEnabled(xlsx);
}

void MainWindow::retranslate()
{
    ui->retranslateUi(this);
    setWindowTitle(tr("TALVO converter") + QStringLiteral(" v.") + QCoreApplication::applicationVersion());
    // The summary and status are rebuilt from the stored m_summary and m_status, so a language
    // change re-renders them in the new language.
    ui->textEditInfo->setPlainText(summaryText(m_summary, languageCode(m_language)));
    ui->labelStatus->setText(statusLineText(m_status));
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void MainWindow::setStatus(const StatusMessage& message)
{
    // Kept so that retranslate can produce the same message again after a language change.
    m_status = message;
    ui->labelStatus->setText(statusLineText(m_status));
}

void MainWindow::on_swapFileError(int code)
{
    // Only the latest code is kept, and errorText maps that code to its message.
    m_errorCode = code;
}

QString MainWindow::errorText() const
{
    return readerErrorText(m_errorCode);
}

// Tries the validator's locale first, so grouped or localised digits that the field accepted still
// parse. If that fails it tries a plain C parse, and text that neither accepts gives 0.
qint64 MainWindow::fieldValue(const QLineEdit* field) const
{
    // Read the number in the locale the field's validator accepted it in.
    const QLocale locale = field->validator() ? field->validator()->locale() : QLocale();
    bool ok = false;
    const qint64 value = locale.toLongLong(field->text().trimmed(), &ok);
    return ok ? value : field->text().trimmed().toLongLong();
}

void MainWindow::readOptions(const LogSummary& summary)
{
    m_options.xlsx = ui->radioButtonXlsx->isChecked();
    m_options.addCellNames = ui->checkBoxCellNames->isChecked();
    m_options.addHeader = ui->checkBoxAddHeader->isChecked();
    m_options.convertLength = fieldValue(ui->lineEditLength);
    m_options.maxSheets = ui->spinBoxMaxSheets->value();
    const QByteArray separator = ui->lineEditSeparator->text().trimmed().toLatin1();
    // An empty separator field is stored as '\0'; only the field's first Latin-1 byte counts.
    m_options.separator = separator.isEmpty() ? '\0' : separator.at(0);
    m_options.sheetSize = ui->spinBoxSheetSize->value();
    m_options.startSec = fieldValue(ui->lineEditStart);
    m_options.relativeTime = ui->radioButtonTimeRelative->isChecked();
    // The Duration field is passed on as is, so -1 means converting to the end of the log.
    m_options.duration = m_options.convertLength;
    // Without a valid log, the header facts come from the default header and the creation time is
    // 0.
    const SwapFileHeader header = summary.valid ? summary.header : defaultSwapFileHeader();
    m_options.version = header.version;
    m_options.channelCount = header.channelCount;
    m_options.channelMask = header.channelMask;
    m_options.samplePeriod = header.samplePeriod;
    m_options.startTimeMs = summary.valid ? summary.creationTime : 0;
}

void MainWindow::showSummary(const LogSummary& summary)
{
    const SwapFileHeader& h = summary.header;
    if (summary.valid) {
        setStatus(StatusMessage());
        // The validator takes an int, so the end is truncated and capped at INT_MAX; for example,
        // an endTime of 3599.7 allows starts from 0 to 3599. A negative end allows only 0.
        const int lastSecond = summary.endTime >= 0 ? int(qMin<double>(summary.endTime, INT_MAX)) : 0;
        // setValidator does not delete the previous validator, so it is deleted here to stop
        // repeated opens from piling them up.
        delete ui->lineEditStart->validator();
        ui->lineEditStart->setValidator(new QIntValidator(0, lastSecond, this));
        // A start beyond the new log's end is pulled back to its last whole second.
        if (fieldValue(ui->lineEditStart) > summary.endTime)
            ui->lineEditStart->setText(QString::number(lastSecond));
    }
    m_summary = summary;
    ui->textEditInfo->setPlainText(summaryText(m_summary, languageCode(m_language)));
    // Clock time needs a version 2 or later header with a recorded creation time; any other case
    // forces relative time.
    if (!summary.valid || h.version < 2 || !isRecordedClockTime(summary.creationTime)) {
        ui->radioButtonTimeAbsolute->setEnabled(false);
        ui->radioButtonTimeRelative->setChecked(true);
    } else {
        ui->radioButtonTimeAbsolute->setEnabled(true);
    }
}

void MainWindow::showLogOf(const QString& fileName)
{
    // The reader lives only for this call, so the connection to its error signal goes away with
    // it.
    SwapFile reader;
    int refusal = NoError;
    connect(&reader, &SwapFile::swapFileError, this, [&refusal](int code) {
        // Only the first error the reader reports is kept, as the reason the log was refused.
        if (refusal == NoError)
            refusal = code;
    });
    const LogSummary summary = reader.open(fileName);
    readOptions(summary);
    showSummary(summary);
    // A file that is there but cannot be read as a log is refused at once, in place of
    // an earlier result, and cannot be started; a name that is no file (yet) is left to
    // Start, which says so.
    m_logRefused = !summary.valid && QFileInfo(fileName).isFile();
    // A sound log is judged from its end here; its records are looked through by the
    // conversion's pass, which names the stretches it finds lost. A cut-off log has been
    // read whole to find its end: what it lacks is known already.
    if (m_logRefused)
        setStatus(StatusMessage::refused(refusal));
    else if (summary.valid && damageOf(summary).any())
        setStatus(StatusMessage::damaged(damageOf(summary)));
    enableStart();
}

void MainWindow::enableStart()
{
    // Start follows the name field: it has nothing to convert for an empty name or a
    // file that was refused, and waits while a conversion runs.
    ui->pushButtonStart->setEnabled(!m_converting && !m_logRefused && !ui->lineEditName->text().isEmpty());
}

void MainWindow::chooseFile()
{
    // The chooser opens in the folder of the last file chosen.
    const QString name = askOpenFileName(this, tr("Select file"), m_options.path, QStringLiteral("*.talvo"));
    if (name.isEmpty())
        return;
    m_options.path = QFileInfo(name).absolutePath();
    // A new name in the field shows its log; the same name chosen again is shown anew.
    if (ui->lineEditName->text() == name)
        showLogOf(name);
    else
        ui->lineEditName->setText(name);
}

void MainWindow::nameChanged(const QString& name)
{
    showLogOf(name);
}

// Without a Main group the ConvertOptions defaults stay and still fill the form below.
void MainWindow::loadSettings()
{
    if (m_settings->childGroups().contains(QStringLiteral("Main"))) {
        m_settings->beginGroup(QStringLiteral("Main"));
        m_options.path = m_settings->value("path", m_options.path).toString();
        m_options.xlsx = boolValue(*m_settings, QStringLiteral("xlsx"), m_options.xlsx);
        m_options.addCellNames = boolValue(*m_settings, QStringLiteral("addCellNames"), m_options.addCellNames);
        m_options.addHeader = boolValue(*m_settings, QStringLiteral("addHeader"), m_options.addHeader);
        // Each number is one its field accepts, else its default: a start before the log
        // would fail every conversion, and a spin box would turn a value that is none
        // into its minimum.
        m_options.convertLength = boundedValue(*m_settings, QStringLiteral("convertLength"),
                                               m_options.convertLength, shortestDuration, longestDuration);
        m_options.maxSheets = int(boundedValue(*m_settings, QStringLiteral("maxSheets"), m_options.maxSheets,
                                               ui->spinBoxMaxSheets->minimum(), ui->spinBoxMaxSheets->maximum()));
        if (m_settings->contains("separator")) {
            // A stored empty string gives no separator ('\0'); a longer one keeps only its first
            // Latin-1 byte.
            const QByteArray separator = m_settings->value("separator").toString().toLatin1();
            m_options.separator = separator.isEmpty() ? '\0' : separator.at(0);
        }
        m_options.sheetSize = int(boundedValue(*m_settings, QStringLiteral("sheetSize"), m_options.sheetSize,
                                               ui->spinBoxSheetSize->minimum(), ui->spinBoxSheetSize->maximum()));
        // The same 0 to INT_MAX range the start field's validator can ever allow.
        m_options.startSec = boundedValue(*m_settings, QStringLiteral("startSec"), m_options.startSec, 0, INT_MAX);
        m_options.relativeTime = boolValue(*m_settings, QStringLiteral("relativeTime"), m_options.relativeTime);
        // An index from an edited settings file is pulled into the range of known languages.
        m_language = clampLanguageIndex(m_settings->value("language", 0).toInt());
        m_settings->endGroup();
    }
    ui->radioButtonXlsx->setChecked(m_options.xlsx);
    ui->radioButtonCsv->setChecked(!m_options.xlsx);
    // Called directly because setChecked emits toggled only when the state changes, so an
    // unchanged button would leave the options unset.
    enableFormatOptions(m_options.xlsx);
    ui->checkBoxCellNames->setChecked(m_options.addCellNames);
    ui->checkBoxAddHeader->setChecked(m_options.addHeader);
    ui->lineEditLength->setText(QString::number(m_options.convertLength));
    ui->spinBoxMaxSheets->setValue(m_options.maxSheets);
    ui->lineEditSeparator->setText(m_options.separator ? QString(QLatin1Char(m_options.separator)) : QString());
    ui->spinBoxSheetSize->setValue(m_options.sheetSize);
    ui->lineEditStart->setText(QString::number(m_options.startSec));
    ui->radioButtonTimeRelative->setChecked(m_options.relativeTime);
    ui->radioButtonTimeAbsolute->setChecked(!m_options.relativeTime);
}

void MainWindow::saveSettings()
{
    // Refreshes m_options from the form; the header fields it fills from an empty summary are not
    // saved.
    readOptions(LogSummary());
    m_settings->beginGroup(QStringLiteral("Main"));
    m_settings->setValue("path", m_options.path);
    m_settings->setValue("xlsx", m_options.xlsx);
    m_settings->setValue("addCellNames", m_options.addCellNames);
    m_settings->setValue("addHeader", m_options.addHeader);
    m_settings->setValue("convertLength", m_options.convertLength);
    m_settings->setValue("maxSheets", m_options.maxSheets);
    m_settings->setValue("separator", m_options.separator ? QString(QLatin1Char(m_options.separator)) : QString());
    m_settings->setValue("sheetSize", m_options.sheetSize);
    m_settings->setValue("startSec", m_options.startSec);
    m_settings->setValue("relativeTime", m_options.relativeTime);
    m_settings->setValue("language", m_language);
    m_settings->endGroup();
    // Forces the values to storage now, since this runs as the window is destroyed.
    m_settings->sync();
}

void MainWindow::setLanguage(const QString& code)
{
    (void)m_translator.load(QStringLiteral("talvo-converter_") + code, QCoreApplication::applicationDirPath());
    QCoreApplication::installTranslator(&m_translator);
    installQtTranslation(m_qtTranslator, code);
    retranslate();
}

void MainWindow::on_settings()
{
    SettingsDialog dialog(this);
    QStringList names;
    for (int i = 0; i < languageCount; ++i)
        names << languageName(i);
    dialog.setLanguages(names, m_language);
    // A language is applied as soon as the dialog reports it, not only when the dialog is
    // accepted.
    connect(&dialog, &SettingsDialog::languageChanged, this, [this](int index) {
        m_language = clampLanguageIndex(index);
        setLanguage(languageCode(m_language));
    });
    // Accepting the dialog only leaves a debug line, since the language has already been applied.
    if (dialog.exec() == QDialog::Accepted)
        qDebug() << "MainWindow::on_settings()";
}

// Takes the text after the first green font tag, up to its closing tag, as the output's file name.
// For example, "Saved <font color='green'> C:/out/a.csv </font>" gives C:/out/a.csv and opens
// C:/out. With no green tag it does nothing; with no closing tag it takes the rest of the text.
void MainWindow::openOutputFolder(const QString& statusText)
{
    const QString green = QStringLiteral("<font color='green'>");
    const int at = statusText.indexOf(green);
    if (at < 0)
        return;
    // The name ends with its colour: what the log lacks may follow it.
    const int nameAt = at + int(green.size());
    const int end = statusText.indexOf(QStringLiteral("</font>"), nameAt);
    const QString name = statusText.mid(nameAt, end < 0 ? -1 : end - nameAt).trimmed();
    // Opens the folder that contains the file, not the file itself.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(name).absolutePath()));
}
