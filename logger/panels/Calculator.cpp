/*
 * Estimates battery life from an average current taken from one of five sources (markers, visible
 * area, whole period, working cycle, or a typed value) and the capacity entered. infoList holds
 * one CalculatorInfo per source, indexed by its InfoType. The main window fills it and calls
 * recalculate, and the panel asks for a refill through updateInfo after moving the working-cycle
 * window. Radio buttons, field edits and Calc all end in showBatteryLife, which uses the current
 * of the checked source only while its record is Valid. Capacity and window geometry persist in
 * the "Calculator" settings group.
 */
#include "Calculator.h"
#include "ui_Calculator.h"

#include "BatteryLife.h"
#include "OwnSignals.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpressionValidator>
#include <QToolTip>

#include <cmath>

Calculator::Calculator(QWidget* parent)
    : Panel(parent)
    , ui(new Ui::Calculator)
{
    setObjectName(QStringLiteral("Calculator"));
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowCloseButtonHint);
    // Closing destroys the panel, so the destructor's saving runs on each close.
    setAttribute(Qt::WA_DeleteOnClose);

    Settings settings;
    settings.beginGroup(QStringLiteral("Calculator"));
    // With no stored value, the capacity starts at 3000.
    ui->spinBoxCapacity->setValue(settings.value(QStringLiteral("capacity"), 3000).toInt());
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    settings.endGroup();

    ui->labelError->setStyleSheet(QStringLiteral("QLabel {color: red;}"));
    // The working field accepts only positive whole numbers with no leading zero, which is what
    // applyWorkingCycle parses.
    ui->lineEditWorking->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]*")), this));
    ui->lineEditUser->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]+(?:.[0-9]+)?$")), this));
    ui->lineEditWorking->setEnabled(false);
    // Set before the radio buttons are connected, so onRadioButton does not run during
    // construction.
    ui->radioButtonUser->setChecked(true);

    // Records are appended in enum order, so info(type) and showBatteryLife can index infoList by
    // InfoType from 0. The user record starts at 1.0.
    for (int type = CalculatorInfo::ByMarkers; type <= CalculatorInfo::UserDefined; ++type) {
        CalculatorInfo record;
        record.type = CalculatorInfo::InfoType(type);
        if (type == CalculatorInfo::UserDefined)
            record.current = 1.0;
        infoList.append(record);
    }

    // The error label clears errorDisplayMs after the last message; each new message restarts the
    // timer.
    errorClear.setSingleShot(true);
    connect(&errorClear, &QTimer::timeout, ui->labelError, &QLabel::clear);

    const std::pair<QRadioButton*, CalculatorInfo::InfoType> radios[] = {
        {ui->radioButtonMarkers, CalculatorInfo::ByMarkers},     {ui->radioButtonVisible, CalculatorInfo::VisibleArea},
        {ui->radioButtonWhole, CalculatorInfo::WholePeriod},     {ui->radioButtonWorking, CalculatorInfo::WorkingCycle},
        {ui->radioButtonUser, CalculatorInfo::UserDefined}};
    for (const auto& [radio, type] : radios) {
        // Both the button being checked and the one being unchecked emit toggled; only the checked
        // one acts.
        connect(radio, &QRadioButton::toggled, this, [this, type = type](bool checked) {
            if (checked)
                onRadioButton(type);
        });
    }
    connect(ui->lineEditUser, &QLineEdit::editingFinished, this, &Calculator::onUserCurrentEdited);
    connect(ui->lineEditWorking, &QLineEdit::editingFinished, this, &Calculator::onWorkingCycleEdited);
    connect(ui->btnCalc, &QPushButton::clicked, this, &Calculator::onCalcButton);
    // A new capacity is a new answer.
    connect(ui->spinBoxCapacity, &QSpinBox::valueChanged, this, &Calculator::showBatteryLife);
}

Calculator::~Calculator()
{
    Settings settings;
    settings.beginGroup(QStringLiteral("Calculator"));
    // Read before ui is deleted below, since the spin box and geometry are still needed.
    settings.setValue(QStringLiteral("capacity"), ui->spinBoxCapacity->value());
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.endGroup();
    disconnectOwnSignals(this, staticMetaObject);
    delete ui;
}

// The type is used directly as an index, so it relies on the records being in enum order.
CalculatorInfo& Calculator::info(CalculatorInfo::InfoType type)
{
    return infoList[type];
}

void Calculator::recalculate(const QList<CalculatorInfo>& list)
{
    // The main window passes infoList itself; a list of another shape is not ours to take.
    if (&list != &infoList && list.size() == infoList.size())
        infoList = list;
    // An empty log is marked on the markers' record alone, but it leaves no source of the
    // log with figures: none may go on showing those of the log looked at before.
    if (infoList[CalculatorInfo::ByMarkers].status == CalculatorInfo::EmptyLog) {
        for (int type = CalculatorInfo::VisibleArea; type <= CalculatorInfo::WorkingCycle; ++type)
            infoList[type].status = CalculatorInfo::EmptyLog;
    }
    // Every record is shown before the estimate is redone, so labels and errors match the new
    // figures.
    for (const CalculatorInfo& record : std::as_const(infoList))
        showInfo(record);
    onCalcButton();
}

// The working cycle recomputes its window from the field; the other sources estimate at once.
void Calculator::onRadioButton(CalculatorInfo::InfoType _type)
{
    switch (_type) {
    case CalculatorInfo::ByMarkers:
    case CalculatorInfo::VisibleArea:
    case CalculatorInfo::WholePeriod:
        ui->lineEditWorking->setEnabled(false);
        ui->lineEditUser->setEnabled(false);
        onCalcButton();
        break;
    case CalculatorInfo::WorkingCycle:
        ui->lineEditWorking->setEnabled(true);
        ui->lineEditUser->setEnabled(false);
        applyWorkingCycle();
        break;
    case CalculatorInfo::UserDefined:
        ui->lineEditWorking->setEnabled(false);
        ui->lineEditUser->setEnabled(true);
        onCalcButton();
        break;
    }
}

// Absolute, so the order of start and end does not matter: start 120 and end 20 give 100.
double Calculator::wholeLength() const
{
    const CalculatorInfo& whole = infoList[CalculatorInfo::WholePeriod];
    return std::abs(whole.end - whole.start);
}

QString Calculator::tooLongText() const
{
    // Six significant digits: 3600.5 gives "3600.5", and 1234567 gives "1.23457e+06".
    return tr("Too long working cycle. Only ") + QString::number(wholeLength(), 'g', 6) + tr(" sec available");
}

void Calculator::showInfo(const CalculatorInfo& record)
{
    // Indexed by type: three period labels, and four average labels that add the working cycle.
    // The user record has neither, so it only ever shows an error.
    QLabel* const periods[] = {ui->labelMarkers, ui->labelVisible, ui->labelWhole};
    QLabel* const averages[] = {ui->labelMarkersUnit, ui->labelVisibleUnit, ui->labelWholeUnit, ui->labelWorkingUnit};
    const bool valid = record.status == CalculatorInfo::Valid;
    // The form's own placeholder, in the language it was last translated to.
    const QString noPeriodText = QCoreApplication::translate("Calculator", "-- : --");
    // A source that could not be filled shows the form's placeholders, never the figures
    // it held before (another tab's, or markers since hidden).
    if (record.type <= CalculatorInfo::WholePeriod)
        periods[record.type]->setText(valid ? periodText(record.start, record.end) : noPeriodText);
    if (record.type <= CalculatorInfo::WorkingCycle)
        averages[record.type]->setText(averageCurrentText(valid ? record.current : std::nan("")));
    if (!valid)
        showError(record);
}

void Calculator::showHint(QWidget* field, const QString& text)
{
    m_lastHint = text;
    const QRect area = field->geometry();
    // Places the tip under the field. For a field at (20, 40) with height 25, the bottom is 64, so
    // the tip goes to (30, 94) before mapping to screen.
    const QPoint at = mapToGlobal(QPoint(area.left() + 10, area.bottom() + 5 + area.height()));
    QToolTip::showText(at, text);
}

void Calculator::showError(const CalculatorInfo& record)
{
    // An empty or changed log goes to the red label rather than a hint. The user record is
    // excluded because a typed current does not depend on the log.
    if ((record.status == CalculatorInfo::EmptyLog || record.status == CalculatorInfo::LogChanged)
        && record.type != CalculatorInfo::UserDefined) {
        ui->labelError->setText(record.status == CalculatorInfo::EmptyLog
                                    ? tr("Empty measurements log.")
                                    : tr("The log was changed on disk by another program: no figures are read from it."));
        errorClear.start(errorDisplayMs);
        return;
    }
    switch (record.type) {
    case CalculatorInfo::ByMarkers:
        // Marker hints pop up only while the markers are the chosen source. For any other status
        // an empty text hides the tooltip.
        if (!ui->radioButtonMarkers->isChecked())
            return;
        if (record.status == CalculatorInfo::MarkersTooClose)
            showHint(ui->labelMarkers, tr("Markers too close"));
        else if (record.status == CalculatorInfo::MarkersHidden)
            showHint(ui->labelMarkers, tr("Markers are not visible, check their position"));
        else
            showHint(ui->labelMarkers, QString());
        break;
    case CalculatorInfo::WorkingCycle:
        // WrongValue gives "Wrong value"; any other status, such as CycleTooLong, gives the
        // available seconds.
        showHint(ui->lineEditWorking, record.status == CalculatorInfo::WrongValue ? tr("Wrong value") : tooLongText());
        break;
    case CalculatorInfo::UserDefined:
        showHint(ui->lineEditUser, tr("Wrong value"));
        break;
    case CalculatorInfo::VisibleArea:
    case CalculatorInfo::WholePeriod:
        break;
    }
}

void Calculator::onCalcButton()
{
    // A typed current is checked first because it does not depend on the log. The log's emptiness
    // is tested only for the other sources.
    if (ui->radioButtonUser->isChecked()) {
        CalculatorInfo& user = info(CalculatorInfo::UserDefined);
        bool ok = false;
        const double value = ui->lineEditUser->text().toDouble(&ok);
        // Zero and negative values are rejected; on error only the hint shows and the life label
        // is not updated.
        if (ok && value > 0) {
            user.status = CalculatorInfo::Valid;
            user.current = value;
            showBatteryLife();
        } else {
            user.status = CalculatorInfo::WrongValue;
            showError(user);
        }
        return;
    }
    if (info(CalculatorInfo::ByMarkers).status == CalculatorInfo::EmptyLog) {
        showError(info(CalculatorInfo::ByMarkers));
        // Nothing recorded is nothing to estimate from: the life of another log must go.
        showBatteryLife();
        return;
    }
    if (ui->radioButtonWorking->isChecked()) {
        CalculatorInfo& cycle = info(CalculatorInfo::WorkingCycle);
        // A cycle the log gave no average for has none to estimate from, whatever the field says.
        if (cycle.status == CalculatorInfo::LogChanged) {
            showError(cycle);
            showBatteryLife();
            return;
        }
        bool ok = false;
        // Example: with a whole period of 100 s, 150 gives CycleTooLong. This only checks the
        // field; the window is moved in applyWorkingCycle.
        const double seconds = ui->lineEditWorking->text().toDouble(&ok);
        if (!ok)
            cycle.status = CalculatorInfo::WrongValue;
        else if (seconds > wholeLength())
            cycle.status = CalculatorInfo::CycleTooLong;
        else
            cycle.status = CalculatorInfo::Valid;
        if (cycle.status != CalculatorInfo::Valid) {
            showError(cycle);
            return;
        }
    }
    showBatteryLife();
}

void Calculator::showBatteryLife()
{
    const QRadioButton* const radios[] = {ui->radioButtonMarkers, ui->radioButtonVisible, ui->radioButtonWhole,
                                          ui->radioButtonWorking, ui->radioButtonUser};
    // Stays 0 unless a checked radio's record is Valid; that 0 is what batteryLifeText then gets.
    double current = 0;
    for (int type = 0; type < 5; ++type) {
        if (!radios[type]->isChecked())
            continue;
        // A source that could not be filled (markers hidden or together, nothing recorded)
        // has no current to estimate from, whatever its record still holds.
        if (infoList[type].status == CalculatorInfo::Valid)
            current = infoList[type].current;
    }
    ui->bateryLife->setText(batteryLifeText(ui->spinBoxCapacity->value(), current));
}

void Calculator::onUserCurrentEdited()
{
    CalculatorInfo& user = info(CalculatorInfo::UserDefined);
    bool ok = false;
    const double value = ui->lineEditUser->text().toDouble(&ok);
    // The negated comparison also rejects NaN. The field is reset to "1" after the hint, but the
    // record keeps WrongValue until a valid edit.
    if (!ok || !(value > 0)) {
        user.status = CalculatorInfo::WrongValue;
        showError(user);
        ui->lineEditUser->setText(QStringLiteral("1"));
        return;
    }
    user.current = value;
    user.status = CalculatorInfo::Valid;
    showBatteryLife();
}

void Calculator::onWorkingCycleEdited()
{
    applyWorkingCycle();
}

// The working-cycle window is one rule for the field and the radio button alike: as wide
// as the cycle, centred on the middle of the whole measurement. The main window refills
// its average on updateInfo, then the records and the life are shown again.
void Calculator::applyWorkingCycle()
{
    CalculatorInfo& cycle = info(CalculatorInfo::WorkingCycle);
    if (info(CalculatorInfo::ByMarkers).status == CalculatorInfo::EmptyLog) {
        showError(info(CalculatorInfo::ByMarkers));
        return;
    }
    const QString text = ui->lineEditWorking->text();
    if (text.isEmpty()) {
        cycle.status = CalculatorInfo::WrongValue;
        showError(cycle);
        return;
    }
    bool ok = false;
    // A non-integer, zero or too-long value all give CycleTooLong, and the field is reset to the
    // whole length: a 100 s log shows "100". A valid 30 s cycle on that log gets a 30 s window.
    const qlonglong seconds = text.toLongLong(&ok, 10);
    const double length = wholeLength();
    if (!ok || seconds <= 0 || double(seconds) > length) {
        cycle.status = CalculatorInfo::CycleTooLong;
        showError(cycle);
        ui->lineEditWorking->setText(QString::number(length, 'g', 6));
        return;
    }
    setWorkingCycleWindow(cycle, info(CalculatorInfo::WholePeriod), double(seconds));
    cycle.status = CalculatorInfo::Valid;
    emit updateInfo();
    for (const CalculatorInfo& record : std::as_const(infoList))
        showInfo(record);
    showBatteryLife();
}

// Only Valid records are shown again, because showInfo on any other record would also pop its
// error once more.
void Calculator::changeEvent(QEvent* event)
{
    Panel::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The form's texts and the figures shown, said again in the new language; a source
    // without figures shows the form's placeholders.
    ui->retranslateUi(this);
    for (const CalculatorInfo& record : std::as_const(infoList)) {
        if (record.status == CalculatorInfo::Valid)
            showInfo(record);
    }
    showBatteryLife();
}
