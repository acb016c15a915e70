/*
 * Tests the battery-life calculator window and its free text helpers. batteryLifeText, periodText
 * and averageCurrentText are checked alone with worked numbers. The window tests fill every source
 * record through fill() and then read the labels, hints and radio-button states that recalculate()
 * leaves behind. Each test builds a fresh Calculator over a removed settings file, so each one
 * starts from the default capacity and user current.
 */
#include "BatteryLife.h"
#include "Calculator.h"
#include "Settings.h"
#include "UnitFormat.h"
#include "ui_Calculator.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTranslator>

#include <cmath>

// The battery-life calculator: the life and period texts, and how the window checks its
// sources and inputs.
class TestCalculator : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<Calculator> calc;
    // Counts updateInfo emissions, so a test can tell whether an edit produced exactly one window
    // change or none.
    int updates = 0;
    // The generated form, reached through the calculator so tests can drive its widgets directly.
    Ui::Calculator& ui() { return *calc->form(); }

    void build()
    {
        calc = std::make_unique<Calculator>(nullptr);
        updates = 0;
        // Connected after construction, so emissions made while building the window are not
        // counted.
        connect(calc.get(), &Calculator::updateInfo, this, [this] { ++updates; });
    }
    // A loaded log of `start`..`end` s whose averages are all `ma`.
    void fill(double start, double end, double ma)
    {
        // Walks every source from ByMarkers to WorkingCycle, so the loop relies on those enum
        // values being contiguous.
        for (int type = CalculatorInfo::ByMarkers; type <= CalculatorInfo::WorkingCycle; ++type) {
            CalculatorInfo& r = calc->infoList[type];
            r.status = CalculatorInfo::Valid;
            r.current = ma;
            // The working-cycle window is derived by the calculator from the whole measurement and
            // the cycle length, so fill leaves its start and end alone.
            if (type != CalculatorInfo::WorkingCycle) {
                r.start = start;
                r.end = end;
            }
        }
        calc->recalculate(calc->infoList);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("CalculatorTest"));
        // Every expected time text below is written for timeFormatMode 1.
        timeFormatMode = 1;
    }
    void init()
    {
        // Removes stored values so that the capacity and user current start at their defaults.
        QFile::remove(Settings::filePath());
        build();
    }
    void cleanup() { calc.reset(); }

    void lifeText_data()
    {
        QTest::addColumn<double>("capacity");
        QTest::addColumn<double>("current");
        QTest::addColumn<QString>("text");
        // 3000 mAh at 1 mA lasts 3000 h, which is 125 days.
        QTest::newRow("defaults") << 3000.0 << 1.0 << "4 months, 5 days";
        QTest::newRow("362 days") << 8688.0 << 1.0 << "1 years, 2 days";
        QTest::newRow("years and months") << 1e8 << 1.0 << "11415 years, 6 months";
        // 3 h exactly: the next part would be zero, so it is left out.
        QTest::newRow("hours, next part zero") << 3.0 << 1.0 << "3 hours";
        // 1 mAh at 40 mA lasts 0.025 h, which is 90 s.
        QTest::newRow("minutes and seconds") << 1.0 << 40.0 << "1 minutes, 30 seconds";
        // 1 mAh at 4000 mA lasts 0.9 s, so no whole second is left to show.
        QTest::newRow("under a second") << 1.0 << 4000.0 << "The battery is too low";
        QTest::newRow("zero current") << 3000.0 << 0.0 << "--";
        QTest::newRow("negative current") << 3000.0 << -1.0 << "--";
        QTest::newRow("not a number") << 3000.0 << std::nan("") << "--";
        // 1e8 / 1e-12 gives 1e20 hours, which is too large to break into parts, so it shows as
        // "--".
        QTest::newRow("beyond counting") << 1e8 << 1e-12 << "--";
    }
    void lifeText()
    {
        QFETCH(double, capacity);
        QFETCH(double, current);
        QFETCH(QString, text);
        QCOMPARE(batteryLifeText(capacity, current), text);
    }

    void periodAndAverageTexts()
    {
        const QString mu(QChar(0x03bc));
        // The bracket holds end minus start: 0 to 0.5 s gives 500 ms.
        QCOMPARE(periodText(0, 0.5), QStringLiteral("0.000 : 500.0ms [500.000ms]"));
        // A span of 0.0005 s is shown in microseconds.
        QVERIFY(periodText(1, 1.0005).endsWith("[500.000" + mu + "s]"));
        QCOMPARE(periodText(2, 12), QStringLiteral("2.000s : 12.000s [10.000s]"));
        QCOMPARE(averageCurrentText(2.5), QStringLiteral("2.50mA"));
        // 0.04 mA falls below 1 mA and is shown as 40 µA.
        QCOMPARE(averageCurrentText(0.04), "40.00" + mu + "A");
        QCOMPARE(averageCurrentText(std::nan("")), QStringLiteral("--- mA"));
    }

    void sourcesAndStatuses()
    {
        // This is the label's text before any log has been loaded.
        QCOMPARE(ui().bateryLife->text(), QStringLiteral("The battery too low"));
        fill(0, 10, 2.5);
        QCOMPARE(ui().labelWhole->text(), QStringLiteral("0.000 : 10.000s [10.000s]"));
        QCOMPARE(ui().labelVisibleUnit->text(), QStringLiteral("2.50mA"));
        QCOMPARE(ui().bateryLife->text(), QStringLiteral("4 months, 5 days")); // user's 1 mA

        ui().radioButtonWhole->setChecked(true);
        // Whole-log average 2.5 mA: 3000 / 2.5 = 1200 h = 50 days.
        QCOMPARE(ui().bateryLife->text(), QStringLiteral("1 months, 20 days"));
        // The user's current field is enabled only while the user-defined source is selected.
        QVERIFY(!ui().lineEditUser->isEnabled());

        // Hidden markers: a hint only while their source is selected, and never a life
        // from their stale record.
        calc->infoList[CalculatorInfo::ByMarkers].status = CalculatorInfo::MarkersHidden;
        calc->recalculate(calc->infoList);
        // The markers are not the selected source yet, so no hint is raised.
        QCOMPARE(calc->lastHint(), QString());
        ui().radioButtonMarkers->setChecked(true);
        QCOMPARE(ui().bateryLife->text(), QStringLiteral("--"));
        calc->recalculate(calc->infoList);
        // The hint comes from the recalculation that runs after the markers became the source, not
        // from the radio toggle.
        QCOMPARE(calc->lastHint(), QStringLiteral("Markers are not visible, check their position"));
        calc->infoList[CalculatorInfo::ByMarkers].status = CalculatorInfo::MarkersTooClose;
        calc->recalculate(calc->infoList);
        QCOMPARE(calc->lastHint(), QStringLiteral("Markers too close"));

        // An empty log: the red line, cleared by the calculator's own timer. Marked on the
        // markers' record alone, it still leaves no source of the log with the figures or
        // the life of the log filled in before.
        fill(0, 10, 2.5);
        ui().radioButtonWhole->setChecked(true);
        QCOMPARE(ui().bateryLife->text(), QStringLiteral("1 months, 20 days"));
        calc->infoList[CalculatorInfo::ByMarkers].status = CalculatorInfo::EmptyLog;
        calc->recalculate(calc->infoList);
        QCOMPARE(ui().labelError->text(), QStringLiteral("Empty measurements log."));
        for (const QLabel* period : {ui().labelMarkers, ui().labelVisible, ui().labelWhole})
            QCOMPARE(period->text(), QStringLiteral("-- : --"));
        for (const QLabel* average :
             {ui().labelMarkersUnit, ui().labelVisibleUnit, ui().labelWholeUnit, ui().labelWorkingUnit})
            QCOMPARE(average->text(), QStringLiteral("--- mA"));
        QCOMPARE(ui().bateryLife->text(), QStringLiteral("--"));
        ui().radioButtonVisible->setChecked(true);
        QCOMPARE(ui().labelError->text(), QStringLiteral("Empty measurements log."));
        // Closing while the line stands must leave nothing behind that fires later.
        calc.reset();
        // Runs any pending events after destruction, so a timer left behind would fire now and
        // fail the test.
        QCoreApplication::processEvents();
    }

    void userCurrent()
    {
        ui().lineEditUser->setText("1x5"); // passes the field's check, not the parse
        emit ui().lineEditUser->editingFinished();
        // A parse failure raises a hint and puts back the field's last good value.
        QCOMPARE(calc->lastHint(), QStringLiteral("Wrong value"));
        QCOMPARE(ui().lineEditUser->text(), QStringLiteral("1"));
        QCOMPARE(calc->info(CalculatorInfo::UserDefined).status, int(CalculatorInfo::WrongValue));
        ui().lineEditUser->setText("2");
        emit ui().lineEditUser->editingFinished();
        // 3000 mAh at 2 mA: 1500 h = 62.5 days.
        QCOMPARE(ui().bateryLife->text(), QStringLiteral("2 months, 2 days"));
        ui().spinBoxCapacity->setValue(6000);
        // Doubling the capacity to 6000 at 2 mA gives 3000 h again, so the first life text comes
        // back.
        QCOMPARE(ui().bateryLife->text(), QStringLiteral("4 months, 5 days"));
    }

    // One window for the working cycle, from the field and from the radio button alike:
    // as wide as the cycle, centred on the middle of the whole measurement.
    void workingCycle_data()
    {
        QTest::addColumn<bool>("fromField");
        QTest::newRow("radio button") << false;
        QTest::newRow("field") << true;
    }
    void workingCycle()
    {
        QFETCH(bool, fromField);
        fill(2, 12, 1.0);
        ui().lineEditWorking->setText("4");
        if (fromField) {
            ui().radioButtonWorking->setChecked(true);
            // The radio toggle may itself emit an update; resetting the count here checks that the
            // field's editingFinished emits exactly one.
            updates = 0;
            emit ui().lineEditWorking->editingFinished();
        } else {
            ui().radioButtonWorking->setChecked(true);
        }
        const CalculatorInfo& cycle = calc->info(CalculatorInfo::WorkingCycle);
        // The whole log is 2 to 12 s, centred at 7; a 4 s cycle spans 5 to 9.
        QCOMPARE(cycle.start, 5.0);
        QCOMPARE(cycle.end, 9.0);
        QCOMPARE(updates, 1);
        QVERIFY(ui().lineEditWorking->isEnabled());
        QVERIFY(!ui().lineEditUser->isEnabled());

        ui().lineEditWorking->setText("11");
        emit ui().lineEditWorking->editingFinished();
        QCOMPARE(calc->lastHint(), QStringLiteral("Too long working cycle. Only 10 sec available"));
        QCOMPARE(ui().lineEditWorking->text(), QStringLiteral("10"));
        // A rejected length clamps the field and emits no update.
        QCOMPARE(updates, 1);
        // The clamped 10 s equals the whole log, so the window becomes 2 to 12 s.
        emit ui().lineEditWorking->editingFinished(); // the whole length itself is accepted
        QCOMPARE(cycle.start, 2.0);
        QCOMPARE(cycle.end, 12.0);
        QCOMPARE(updates, 2);
    }

    // A language chosen while the calculator is open reaches at once its form and the
    // figures it shows, and so does the way back.
    void textsFollowALanguageChange()
    {
        fill(0, 0.5, 2.5);
        ui().radioButtonWhole->setChecked(true);
        const QString life = ui().bateryLife->text();
        QTranslator ukrainian;
        // The translation file is looked up in the build's binary directory, which the build
        // passes in as a macro.
        QVERIFY(ukrainian.load(QStringLiteral("QtLanguage_uk"), QStringLiteral(TALVO_BIN_DIR)));
        QCoreApplication::installTranslator(&ukrainian);
        QCoreApplication::processEvents();
        const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        // Each label must be translated and hold no Latin letter after the change. The failure
        // message names the label's text.
        for (const QLabel* label : {ui().label_2, ui().labelWhole, ui().labelWholeUnit, ui().labelMarkersUnit, ui().bateryLife})
            QVERIFY2(!label->text().isEmpty() && !label->text().contains(latin), qPrintable(label->text()));
        QCOMPARE(ui().labelWholeUnit->text(), QString::fromUtf8("2.50мА"));
        // Units are translated as well, so the period label switches to мс.
        QCOMPARE(ui().labelWhole->text(), QString::fromUtf8("0.000 : 500.0мс [500.000мс]"));

        QCoreApplication::removeTranslator(&ukrainian);
        QCoreApplication::processEvents();
        QCOMPARE(ui().label_2->text(), QStringLiteral("Battery capacity"));
        QCOMPARE(ui().labelWholeUnit->text(), QStringLiteral("2.50mA"));
        QCOMPARE(ui().labelWhole->text(), QStringLiteral("0.000 : 500.0ms [500.000ms]"));
        // After the translator is removed, the life text is back exactly as it was before the
        // switch.
        QCOMPARE(ui().bateryLife->text(), life);
    }

    void capacityIsKept()
    {
        // The new capacity must reach the calculator built after this one.
        ui().spinBoxCapacity->setValue(4200);
        calc.reset();
        build();
        QCOMPARE(ui().spinBoxCapacity->value(), 4200);
        QCOMPARE(calc->objectName(), QStringLiteral("Calculator"));
        // The window deletes itself when closed.
        QVERIFY(calc->testAttribute(Qt::WA_DeleteOnClose));
    }
};

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
