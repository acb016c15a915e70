/*
 * Feeds a ReportBar from a chart made by the fixture and checks the label texts of both halves.
 * The whole-run half comes from the chart's statistics, and the window half ("_2" labels) from its
 * maps over the displayed x range. The checks cover unit scaling, values that are missing,
 * negative or infinite, the window frame label, and colours set by theme and by saved report
 * colours. They also cover redrawing after a language or time-format change, the report_bar
 * visibility setting, and refreshes with no chart. init clears the settings so that stored values
 * never leak between cases.
 */
#include "BarsFixture.h"
#include "ColorsAgent.h"
#include "RangeStatistics.h"
#include "ReportBar.h"
#include "Settings.h"
#include "UnitFormat.h"

#include <QLabel>
#include <QTest>

#include <cfloat>
#include <limits>
#include <memory>

// The report bar: the nine values and three heads of each half, the window's frame, the
// channels without values, colours, language changes and what it keeps in the settings.
class TestReportBar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void values_data();
    void values();
    void windowWithoutSamples();
    void colours();
    void translateKeepsTheFigures();
    void timeFormatReachesTheFrame();
    void visibilityStoredOnChange();
    void withoutChart();

private:
    // Reads the head, minimum, maximum and average labels of one channel in one half; an empty
    // suffix gives the whole run, "_2" the window.
    static QStringList row(const ReportBar& bar, int channel, const QString& suffix);
};

namespace {
// Builds whole-run statistics where each channel has minimum half its given value, maximum the
// value and average three quarters of it; a NaN argument leaves that channel as freshStatistics
// made it, so it shows no values.
ChannelStatistics wholeRun(double max0, double max1, double max2)
{
    ChannelStatistics s = freshStatistics();
    const double maxima[] = {max0, max1, max2};
    for (int c = 0; c < 3; ++c) {
        if (std::isnan(maxima[c]))
            continue;
        // min and max are taken so that a negative value still gives minimum not above maximum:
        // -4000 gives minimum -4000 and maximum -2000.
        s.channel[c].minimum = std::min(maxima[c] / 2, maxima[c]);
        s.channel[c].maximum = std::max(maxima[c] / 2, maxima[c]);
        s.channel[c].average = maxima[c] * 0.75;
    }
    s.latestKey = 60;
    s.count = 1000;
    return s;
}
} // namespace

void TestReportBar::init()
{
    Settings().clear();
}

QStringList TestReportBar::row(const ReportBar& bar, int channel, const QString& suffix)
{
    QStringList texts;
    for (const QString& kind : {QStringLiteral("Ch"), QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Average")}) {
        // Label names are kind, channel, suffix, e.g. "labelMax2_2"; a label that cannot be found
        // shows as "<missing>" so that the comparison fails visibly.
        auto* label = bar.findChild<QLabel*>(QStringLiteral("label%1%2%3").arg(kind).arg(channel).arg(suffix));
        texts << (label ? label->text() : QStringLiteral("<missing>"));
    }
    return texts;
}

void TestReportBar::values_data()
{
    QTest::addColumn<double>("max0");
    QTest::addColumn<double>("max1");
    QTest::addColumn<double>("max2");
    QTest::addColumn<QStringList>("row0");
    QTest::addColumn<QStringList>("row1");
    QTest::addColumn<QStringList>("row2");
    // U+03BC is the Greek small mu, used as the micro prefix in unit heads.
    const QString micro(QChar(0x03bc));
    // NaN marks a channel that has no values; the bar must show "--" for it.
    const double none = std::nan("");
    // Channel 0 divides by 1000 here: 12345 shows as 12.35 mA, its half 6172.5 as 6.17 and three
    // quarters 9258.75 as 9.26.
    QTest::newRow("milliamperes and volts")
        << 12345.0 << 3300.0 << 999.0 << QStringList{"#0: mA", "6.17", "12.35", "9.26"}
        << QStringList{"#1:  V", "1.65", "3.30", "2.48"} << QStringList{"#2: mV", "499.50", "999.00", "749.25"};
    QTest::newRow("microamperes, amperes")
        << 999.0 << 2000000.0 << 1000.0 << QStringList{"#0: " + micro + "A", "499.50", "999.00", "749.25"}
        << QStringList{"#1:  V", "1.00", "2.00", "1.50"} << QStringList{"#2:  V", "0.50", "1.00", "0.75"};
    // Missing channels read "--", while a channel whose values are all zero still shows figures,
    // 0.00.
    QTest::newRow("channels without values")
        << none << none << 0.0 << QStringList{"#0: " + micro + "A", "--", "--", "--"}
        << QStringList{"#1: mV", "--", "--", "--"} << QStringList{"#2: mV", "0.00", "0.00", "0.00"};
    QTest::newRow("all negative is shown") << -4000.0 << -10.0 << none
                                           << QStringList{"#0: " + micro + "A", "-4000.00", "-2000.00", "-3000.00"}
                                           << QStringList{"#1: mV", "-10.00", "-5.00", "-7.50"}
                                           << QStringList{"#2: mV", "--", "--", "--"};
    // Values past the int range must not overflow in scaling, and an infinite value prints as
    // "inf" in all three columns.
    QTest::newRow("beyond the int range, infinite") << 4e9 << std::numeric_limits<double>::infinity() << 5e9
                                              << QStringList{"#0:  A", "2000.00", "4000.00", "3000.00"}
                                              << QStringList{"#1:  V", "inf", "inf", "inf"}
                                              << QStringList{"#2:  V", "2500.00", "5000.00", "3750.00"};
}

void TestReportBar::values()
{
    QFETCH(double, max0);
    QFETCH(double, max1);
    QFETCH(double, max2);
    QFETCH(QStringList, row0);
    QFETCH(QStringList, row1);
    QFETCH(QStringList, row2);

    // The whole run comes from the chart's statistics; the window from its maps over the
    // displayed range, here the same values at three times inside 0 to 10 s.
    std::unique_ptr<GLWidget> chart(makeChart());
    // The whole-run half reads these statistics; the maps filled below feed the window half.
    chart->statistics = wholeRun(max0, max1, max2);
    QStringList groups;
    // Each channel's group has samples at times 1, 2 and 3 holding the minimum, maximum and
    // average, so the window's figures equal the whole run's; 'g' with 17 digits makes the doubles
    // round-trip exactly. An empty group leaves that channel without samples.
    for (double m : {max0, max1, max2})
        groups << (std::isnan(m) ? QString()
                                  : QStringLiteral("1:%1 2:%2 3:%3")
                                        .arg(m / 2, 0, 'g', 17)
                                        .arg(m, 0, 'g', 17)
                                        .arg(m * 0.75, 0, 'g', 17));
    fillMaps(chart.get(), groups.join(QLatin1Char('|')));

    ReportBar bar;
    bar.updateReport(chart.get(), true);
    QCOMPARE(row(bar, 0, QString()), row0);
    QCOMPARE(row(bar, 1, QString()), row1);
    QCOMPARE(row(bar, 2, QString()), row2);
    // The window half must match the whole-run half since both see the same values.
    QCOMPARE(row(bar, 0, QStringLiteral("_2")), row0);
    QCOMPARE(row(bar, 1, QStringLiteral("_2")), row1);
    QCOMPARE(row(bar, 2, QStringLiteral("_2")), row2);
    QCOMPARE(bar.fullStatistics().count, qint64(1000));
}

void TestReportBar::windowWithoutSamples()
{
    // Channel 0 has samples at 11 s and 12 s, channel 1 one at 11 s, and channel 2 none.
    std::unique_ptr<GLWidget> chart(makeChart(QStringLiteral("11:500 12:700 | 11:3300")));
    chart->statistics = wholeRun(700, 3300, std::nan(""));
    // 2.5 s to 7.25 s holds no sample of any channel.
    chart->plot->xAxis->setRange(2.5, 7.25);
    ReportBar bar;
    bar.updateReport(chart.get(), true);
    for (int c = 0; c < 3; ++c) {
        const QStringList window = row(bar, c, QStringLiteral("_2"));
        QCOMPARE(window.mid(1), (QStringList{"--", "--", "--"}));
    }
    // The whole-run half still shows the statistics: channel 0's maximum is 700.
    QCOMPARE(row(bar, 0, QString()).at(2), QStringLiteral("700.00"));
    // The frame runs from the displayed range's lower end to its upper end, since no
    // sample lies in between.
    QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("labelFrame"))->text(), QStringLiteral("2.500s-7.250s"));

    // With samples the frame ends at the last sample walked, that of the last channel
    // holding points.
    chart->plot->xAxis->setRange(10, 20);
    // Range 10 s to 20 s takes in channel 0's two samples; channel 1's sample at 11 s is walked
    // last, so the frame ends at 11.000 s.
    bar.updateReport(chart.get(), true);
    QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("labelFrame"))->text(), QStringLiteral("10.000s-11.000s"));
    // Window of channel 0: 500 and 700, whose average is 600.
    QCOMPARE(row(bar, 0, QStringLiteral("_2")), (QStringList{"#0: " + QString(QChar(0x03bc)) + "A", "500.00", "700.00", "600.00"}));
}

void TestReportBar::colours()
{
    {
        // The saved report colours of channels 0 and 2 are read back by on_changeColors below.
        ColorsAgent dark(1);
        dark.color(ColorsAgent::Report, 0) = QColor("#123456");
        dark.color(ColorsAgent::Report, 2) = QColor("#abcdef");
        dark.save();
    }
    ReportBar bar;
    // The theme sets the label text colour for the whole bar: white when true, black when false.
    bar.on_changeColorTheme(true);
    QCOMPARE(bar.styleSheet(), QStringLiteral("QWidget QLabel { color: white; }"));
    bar.on_changeColors();
    // A report colour applies to every label of its channel in both halves.
    for (const char* name : {"labelCh0", "labelMin0_2", "labelAverage0"})
        QCOMPARE(bar.findChild<QLabel*>(name)->styleSheet(), QStringLiteral("QLabel { color: #123456; }"));
    QCOMPARE(bar.findChild<QLabel*>("labelMax2_2")->styleSheet(), QStringLiteral("QLabel { color: #abcdef; }"));
    bar.on_changeColorTheme(false);
    QCOMPARE(bar.styleSheet(), QStringLiteral("QWidget QLabel { color: black; }"));
}

// A language change writes the figures of the last refresh again, in the new language:
// the bar never reads 0 for a measurement that has values. Before any refresh the form's
// own texts stay.
void TestReportBar::translateKeepsTheFigures()
{
    ReportBar bar;
    // Before any refresh the labels keep their form texts, with a comma head and zeros.
    bar.on_translate();
    QCOMPARE(row(bar, 0, QString()), (QStringList{"#0, mA", "0", "0", "0"}));
    QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("labelFrame"))->text(), QStringLiteral("0.00-10.00,s"));

    std::unique_ptr<GLWidget> chart(makeChart(QStringLiteral("1:5000 2:7000")));
    chart->statistics = wholeRun(5000, 3000, 2000);
    bar.updateReport(chart.get(), true);
    const QStringList full = row(bar, 0, QString());
    const QStringList window = row(bar, 0, QStringLiteral("_2"));
    const QString frame = bar.findChild<QLabel*>(QStringLiteral("labelFrame"))->text();
    // The map's maximum of 5000 at time 2 shows as 5.00 in the whole-run maximum of channel 0.
    QCOMPARE(full.at(2), QStringLiteral("5.00"));
    bar.on_translate();
    QCOMPARE(row(bar, 0, QString()), full);
    QCOMPARE(row(bar, 0, QStringLiteral("_2")), window);
    // Channel 2's whole-run values 1000, 2000 and 1500 read in volts after the language change
    // too.
    QCOMPARE(row(bar, 2, QString()), (QStringList{"#2:  V", "1.00", "2.00", "1.50"}));
    QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("labelFrame"))->text(), frame);
}

// The window's frame is written in the time format of the moment: a change of format
// reaches it without a new refresh.
void TestReportBar::timeFormatReachesTheFrame()
{
    std::unique_ptr<GLWidget> chart(makeChart(QStringLiteral("61:5000 75.5:7000")));
    chart->plot->xAxis->setRange(61, 80);
    chart->statistics = wholeRun(5000, 3000, 2000);
    ReportBar bar;
    // timeFormatMode is a global: mode 1 writes seconds, mode 2 minutes and seconds, so 61 s
    // becomes 1:01.000.
    timeFormatMode = 1;
    bar.updateReport(chart.get(), true);
    auto* frame = bar.findChild<QLabel*>(QStringLiteral("labelFrame"));
    QCOMPARE(frame->text(), QStringLiteral("61.000s-75.500s"));
    timeFormatMode = 2;
    // refreshTexts redraws the frame from the stored range without a chart.
    bar.refreshTexts();
    QCOMPARE(frame->text(), QStringLiteral("1:01.000-1:15.500"));
    // Restores the global so that later cases see seconds again.
    timeFormatMode = 1;
}

void TestReportBar::visibilityStoredOnChange()
{
    std::unique_ptr<GLWidget> chart(makeChart(QStringLiteral("1:5000")));
    // The bar lives in a shown window so that it counts as visible.
    QWidget window;
    auto* bar = new ReportBar(&window);
    window.show();
    bar->updateReport(chart.get(), true);
    // The first refresh stores the visibility, here true.
    QCOMPARE(Settings().value(QStringLiteral("Main/report_bar")).toBool(), true);

    // Refreshes while the visibility stays do not write the settings file again.
    Settings().remove(QStringLiteral("Main/report_bar"));
    for (int i = 0; i < 20; ++i)
        bar->updateReport(chart.get(), true);
    QVERIFY(!Settings().contains(QStringLiteral("Main/report_bar")));

    // Hiding the bar changes its visibility, so the next refresh stores false.
    bar->hide();
    bar->updateReport(chart.get(), true);
    QCOMPARE(Settings().value(QStringLiteral("Main/report_bar")).toBool(), false);
}

void TestReportBar::withoutChart()
{
    std::unique_ptr<GLWidget> chart(makeChart(QStringLiteral("1:5000")));
    chart->statistics = wholeRun(5000, 3000, 2000);
    ReportBar bar;
    bar.updateReport(chart.get(), true);
    // The chart is destroyed before the null refresh, so the bar must not touch it.
    chart.reset();
    // The last tab went: the labels keep their values, the records start afresh.
    bar.updateReport(nullptr, true);
    QCOMPARE(row(bar, 0, QString()).at(2), QStringLiteral("5.00"));
    QVERIFY(!hasValues(bar.fullStatistics().channel[0]));
    // The handlers must also run when the bar has no chart.
    bar.on_changeColorTheme(true);
    bar.on_changeColors();
    bar.on_translate();
}

QTEST_MAIN(TestReportBar)
#include "tst_reportbar.moc"
