/*
 * Drives ChartAxis, ChartPlot and the AxisRules helpers. It covers clamping of the axis range to
 * its limits through every setter and through the library's own paths, zooming, number labels with
 * their divisor, and the axisUnitChanged hook through which a receiver rewrites ticks and labels.
 * It also covers sub-tick placement, thinning of the second label row, and the choice of start
 * arrow by what a font can draw. Most slots build a fresh AxisFixture, so each case starts from
 * the key axis of a new 600 by 400 plot. Data-driven slots read their rows through QFETCH in the
 * column order that their _data slot declares.
 */
#include "AxisRules.h"
#include "ChartAxis.h"
#include "ChartPlot.h"

#include <QSignalSpy>
#include <QTest>

using namespace AxisRules;

class TestChartAxis : public QObject
{
    Q_OBJECT
private slots:
    void rangeLimits_data();
    void rangeLimits();
    void libraryPathsStayInsideLimits();
    void zoom_data();
    void zoom();
    void numberLabels_data();
    void numberLabels();
    void divisorAndUnitSignal();
    void receiverRewritesTicksAndLabels();
    void subTicks_data();
    void subTicks();
    void labelRows();
    void secondRowIsDrawn();
    void startArrowTheFontHas_data();
    void startArrowTheFontHas();
};

namespace {

// Holds the plot by value and takes its key axis from plot.keyAxis(), so axis is used only while
// this fixture's plot lives.
struct AxisFixture
{
    AxisFixture()
    {
        plot.resize(600, 400);
        axis = plot.keyAxis();
    }
    ChartPlot plot;
    ChartAxis* axis;
};

} // namespace

// Each row gives the axis limits, the range set before the spies start, the requested range, the
// range expected after it, and how often each rangeChanged overload fires. With limits 0..1e7, a
// request of -5..100 has its lower end raised to 0 and emits once. The reversed request 100..-5 is
// taken as -5..100 and so also ends at 0..100. A request equal to the current range, or one lying
// wholly beyond the limits, leaves the range as it was and emits nothing.
void TestChartAxis::rangeLimits_data()
{
    QTest::addColumn<double>("rangeMin");
    QTest::addColumn<double>("rangeMax");
    QTest::addColumn<QCPRange>("current");
    QTest::addColumn<QCPRange>("request");
    QTest::addColumn<QCPRange>("expected");
    QTest::addColumn<int>("emissions");

    const QCPRange start(10, 100);
    QTest::newRow("below lower limit") << 0.0 << 1e7 << start << QCPRange(-5, 100) << QCPRange(0, 100) << 1;
    QTest::newRow("above upper limit") << 0.0 << 1e7 << start << QCPRange(10, 2e7) << QCPRange(10, 1e7) << 1;
    QTest::newRow("both ends beyond") << 0.0 << 1e7 << start << QCPRange(-1, 2e7) << QCPRange(0, 1e7) << 1;
    QTest::newRow("reversed request") << 0.0 << 1e7 << start << QCPRange(100, -5) << QCPRange(0, 100) << 1;
    // A negative lower limit: the requested -300 is raised to -100, while the upper end 50 is
    // inside the limits and stays.
    QTest::newRow("voltage axis") << -100.0 << 5500.0 << QCPRange(-100, 5500) << QCPRange(-300, 50)
                                  << QCPRange(-100, 50) << 1;
    QTest::newRow("inside") << 0.0 << 1e7 << start << QCPRange(20, 30) << QCPRange(20, 30) << 1;
    QTest::newRow("same range") << 0.0 << 1e7 << start << start << start << 0;
    QTest::newRow("wholly beyond") << 0.0 << 1e7 << start << QCPRange(2e7, 3e7) << start << 0;
}

void TestChartAxis::rangeLimits()
{
    QFETCH(double, rangeMin);
    QFETCH(double, rangeMax);
    QFETCH(QCPRange, current);
    QFETCH(QCPRange, request);
    QFETCH(QCPRange, expected);
    QFETCH(int, emissions);

    // Both setters follow the same rules.
    for (const bool asPair : {true, false}) {
        // A fresh fixture on each pass, so emissions from the pair setter cannot add to the counts
        // of the QCPRange setter.
        AxisFixture f;
        f.axis->setRangeMin(rangeMin);
        f.axis->setRangeMax(rangeMax);
        // The starting range is set before the spies attach, so only the emissions caused by the
        // request are counted.
        f.axis->setRange(current);
        QSignalSpy one(f.axis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged));
        QSignalSpy two(f.axis, qOverload<const QCPRange&, const QCPRange&>(&QCPAxis::rangeChanged));
        if (asPair)
            f.axis->setRange(request.lower, request.upper);
        else
            f.axis->setRange(request);
        QCOMPARE(f.axis->range(), expected);
        QCOMPARE(one.count(), emissions);
        QCOMPARE(two.count(), emissions);
        if (emissions) {
            // The two-argument signal carries the new range first and the old range second.
            QCOMPARE(two.first().at(0).value<QCPRange>(), expected);
            QCOMPARE(two.first().at(1).value<QCPRange>(), current);
        }
    }
}

// The limits must also hold when the axis is driven through its QCPAxis base pointer. With limits
// -100..5500, setRange(-500, 100) yields -100..100. After that, moveRange shifts the range and
// setRangeLower changes only its lower end, and both stop at the limits.
void TestChartAxis::libraryPathsStayInsideLimits()
{
    AxisFixture f;
    f.axis->setRangeMin(-100);
    f.axis->setRangeMax(5500);
    f.axis->setRange(0, 1000);
    QCPAxis* plain = f.axis;
    plain->setRange(-500, 100);
    QCOMPARE(f.axis->range(), QCPRange(-100, 100));
    // The 200-wide range keeps its width when shifted, so it ends pinned against the upper limit
    // at 5300..5500.
    plain->moveRange(10000);
    QCOMPARE(f.axis->range(), QCPRange(5300, 5500));
    plain->setRangeLower(-1000);
    QCOMPARE(f.axis->range().lower, -100.0);
    // Setting a limit leaves the current range alone.
    f.axis->setRangeMax(50);
    QCOMPARE(f.axis->range().upper, 5500.0);
}

// No limits are set here, and the rows expect a lower limit of 0 and an upper limit of 1e7.
// Halving a range 0.0015 wide would give 0.00075, narrower than 0.001, so that zoom is refused
// with no signal. Zooming 0..100 out by 2 around 50 would give -50..150; only the lower end is
// clamped, giving 0..150. A range already filling 0..1e7 stays the same but still emits once.
void TestChartAxis::zoom_data()
{
    QTest::addColumn<QCPRange>("current");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("center");
    QTest::addColumn<QCPRange>("expected");
    QTest::addColumn<int>("emissions");

    QTest::newRow("narrower than 0.001") << QCPRange(0, 0.0015) << 0.5 << 0.0 << QCPRange(0, 0.0015) << 0;
    QTest::newRow("clamped at lower limit") << QCPRange(0, 100) << 2.0 << 50.0 << QCPRange(0, 150) << 1;
    QTest::newRow("zoom in") << QCPRange(0, 100) << 0.5 << 50.0 << QCPRange(25, 75) << 1;
    QTest::newRow("limits leave it unchanged") << QCPRange(0, 1e7) << 2.0 << 5e6 << QCPRange(0, 1e7) << 1;
}

void TestChartAxis::zoom()
{
    QFETCH(QCPRange, current);
    QFETCH(double, factor);
    QFETCH(double, center);
    QFETCH(QCPRange, expected);
    QFETCH(int, emissions);

    AxisFixture f;
    f.axis->setRange(current);
    // Only the two-argument overload is spied on; its second argument confirms that the old range
    // was reported.
    QSignalSpy two(f.axis, qOverload<const QCPRange&, const QCPRange&>(&QCPAxis::rangeChanged));
    f.axis->scaleRange(factor, center);
    QCOMPARE(f.axis->range(), expected);
    QCOMPARE(two.count(), emissions);
    if (emissions)
        QCOMPARE(two.first().at(1).value<QCPRange>(), current);
}

// Expected labels under the C locale. Thousands are grouped with a space. The value is divided by
// the divisor first, so 1500 with 1000 gives 1.5. At most six significant digits are shown, so
// 999999.4 becomes 999 999. Very small values keep exponent form.
void TestChartAxis::numberLabels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<QString>("label");

    QTest::newRow("groups") << 1234.5 << 1 << "1 234.5";
    QTest::newRow("six digits") << 123456.0 << 1 << "123 456";
    QTest::newRow("negative") << -1234.0 << 1 << "-1 234";
    QTest::newRow("short negative") << -100.0 << 1 << "-100";
    QTest::newRow("divided") << 1500.0 << 1000 << "1.5";
    QTest::newRow("mega") << 2500000.0 << 1000000 << "2.5";
    QTest::newRow("six significant digits") << 999999.4 << 1 << "999 999";
    QTest::newRow("exponent form stays") << 0.00001 << 1 << "1e-05";
}

void TestChartAxis::numberLabels()
{
    QFETCH(double, value);
    QFETCH(int, divisor);
    QFETCH(QString, label);
    QCOMPARE(numberTickLabel(value, divisor, QLocale::c()), label);
}

void TestChartAxis::divisorAndUnitSignal()
{
    QCOMPARE(labelDivisor(999), 1);
    QCOMPARE(labelDivisor(2500), 1000);
    QCOMPARE(labelDivisor(2.5e6), 1000000);

    AxisFixture f;
    f.axis->setRange(0, 2600);
    QList<int> divisors;
    QList<QString> labels;
    QList<double> ticks;
    // The receiver copies the lists it is handed. Only divisors.last() is checked, so several
    // emissions during one replot do not change the outcome.
    connect(f.axis, &ChartAxis::axisUnitChanged, this,
            [&](QCPAxis* axis, int upper, QList<double>& t, QList<QString>& l) {
                QCOMPARE(axis, f.axis);
                divisors.append(upper);
                ticks = t;
                labels = l;
            });
    f.plot.replot();
    QVERIFY(!divisors.isEmpty());
    QCOMPARE(divisors.last(), 1000);
    // indexOf gives -1 when 1500 is not a tick; the next check catches that before labels is
    // indexed.
    const int at1500 = int(ticks.indexOf(1500.0));
    QVERIFY(at1500 >= 0);
    QCOMPARE(labels[at1500], QStringLiteral("1.5"));
    QCOMPARE(f.axis->tickVectorLabels().at(f.axis->tickVector().indexOf(1500.0)), QStringLiteral("1.5"));
}

// The receiver replaces the ticks with 0..4 and supplies four labels. Over the range 0.5..3.5,
// only ticks 1, 2 and 3 remain after the replot, together with their labels "b", "" and "d". This
// shows that the axis keeps only the visible part of what the receiver wrote.
void TestChartAxis::receiverRewritesTicksAndLabels()
{
    AxisFixture f;
    f.axis->setRange(0.5, 3.5);
    f.axis->setUseTickLabelMap(true);
    connect(f.axis, &ChartAxis::axisUnitChanged, this,
            [&](QCPAxis*, int, QList<double>& t, QList<QString>& l) {
                // A receiver may replace the ticks (even ones outside the range) and labels.
                t = {0, 1, 2, 3, 4};
                l = {"a", "b", "", "d"};
                // Called inside the receiver, this sets the sub-tick count that subTickCount
                // reports once the replot is done.
                f.axis->generateSubTicks(1);
                f.axis->tickLabelMap = {{2, "anchor"}, {-1, "start"}};
                QCOMPARE(f.axis->visibleTickRange(), qMakePair(1, 3));
            });
    f.plot.replot();
    QCOMPARE(f.axis->tickVector(), QList<double>({1, 2, 3}));
    QCOMPARE(f.axis->tickVectorLabels(), QList<QString>({"b", "", "d"}));
    QCOMPARE(f.axis->subTickCount(), 1);
}

// Each gap between ticks is split evenly by count sub-ticks, and only positions inside the range
// are kept, including positions from gaps whose end ticks lie outside it. For ticks 0, 10, 20 with
// count 4 the step is 2; inside 3..14 that leaves 4, 6, 8, 12 and 14, while 10 is a tick and not a
// sub-tick. The range 11..16 holds no tick, yet the gap 10..20 still yields 15. A count of 0
// yields nothing.
void TestChartAxis::subTicks_data()
{
    QTest::addColumn<QList<double>>("ticks");
    QTest::addColumn<int>("count");
    QTest::addColumn<QCPRange>("range");
    QTest::addColumn<QList<double>>("expected");

    QTest::newRow("between and beyond visible ticks")
        << QList<double>{0, 10, 20, 30} << 1 << QCPRange(2, 22) << QList<double>{5, 15};
    QTest::newRow("edges of the range")
        << QList<double>{0, 10, 20} << 4 << QCPRange(3, 14) << QList<double>{4, 6, 8, 12, 14};
    QTest::newRow("no tick inside") << QList<double>{0, 10, 20} << 1 << QCPRange(11, 16)
                                    << QList<double>{15};
    QTest::newRow("count zero") << QList<double>{0, 10} << 0 << QCPRange(0, 10) << QList<double>{};
}

void TestChartAxis::subTicks()
{
    QFETCH(QList<double>, ticks);
    QFETCH(int, count);
    QFETCH(QCPRange, range);
    QFETCH(QList<double>, expected);
    QCOMPARE(subTickPositions(ticks, count, range, visibleTickBounds(ticks, range)), expected);
}

// Two accepted labels must not overlap. A label at 30 is refused after one at 0 with width 40, and
// one at 60 is accepted.
void TestChartAxis::labelRows()
{
    LabelThinning thinning;
    QVERIFY(thinning.accept(0, 40));
    QVERIFY(!thinning.accept(30, 40));
    QVERIFY(thinning.accept(60, 40));

    const auto width = [](const QString& text) { return int(text.size()) * 10; };
    // "start" takes 5..55. "near" lies on it; "centred" has its tick right of the start
    // label's end, but its text (30..90) reaches back over it; "far" begins at 105.
    const QMap<int, QString> map{{-1, "start"}, {0, "near"}, {1, "centred"}, {2, "far"}, {7, "missing tick"}};
    // Map keys index the tick positions 10, 60 and 120. Key -1 is the start label, placed at the
    // left edge 5. Key 7 has no tick and is dropped. "far" is 30 wide and centred on 120, so its
    // left edge is 105.
    const QList<RowLabel> row = secondRowLabels(map, {10, 60, 120}, 5, width);
    QCOMPARE(row.size(), 2);
    QCOMPARE(row[0].text, QStringLiteral("start"));
    QVERIFY(row[0].atLeftEdge);
    QCOMPARE(row[0].left, 5.0);
    QCOMPARE(row[1].text, QStringLiteral("far"));
    QCOMPARE(row[1].position, 120.0);
    QCOMPARE(row[1].left, 105.0);
}

// Renders the same axis twice, differing only in whether the receiver fills tickLabelMap. Any
// difference between the two images therefore comes from drawing the map's second row.
void TestChartAxis::secondRowIsDrawn()
{
    const auto render = [](bool withMap) {
        AxisFixture f;
        f.axis->setRange(0, 10);
        f.axis->setUseTickLabelMap(true);
        connect(f.axis, &ChartAxis::axisUnitChanged, f.axis,
                [&f, withMap](QCPAxis*, int, QList<double>& t, QList<QString>& l) {
                    // One empty string per tick keeps the first-row labels identical, and blank,
                    // in both images.
                    l = QList<QString>(t.size());
                    if (withMap)
                        f.axis->tickLabelMap = {{-1, "WWWWWW"}, {5, "MMMMMM"}};
                });
        return f.plot.toPixmap(600, 400).toImage();
    };
    QVERIFY(render(true) != render(false));
}

// glyphs lists the code points that the predicate reports as drawable. The heavy arrow is
// preferred, then the plain left arrow, and with neither the ASCII "<" is used.
void TestChartAxis::startArrowTheFontHas_data()
{
    QTest::addColumn<QList<uint>>("glyphs");
    QTest::addColumn<QString>("arrow");
    QTest::newRow("every arrow") << QList<uint>{0x2B9C, 0x2190} << QString(QChar(0x2B9C));
    QTest::newRow("no heavy arrow") << QList<uint>{0x2190} << QString(QChar(0x2190));
    QTest::newRow("no arrow at all") << QList<uint>{} << QStringLiteral("<");
}

// The start label's arrow is one the font can draw; with the fonts of this machine too.
void TestChartAxis::startArrowTheFontHas()
{
    QFETCH(QList<uint>, glyphs);
    QFETCH(QString, arrow);
    // The predicate takes the place of a font, so the order of preference is checked without
    // depending on which fonts are installed. The lines below then check the arrow chosen with the
    // axis's real label font.
    QCOMPARE(startArrow([&glyphs](char32_t c) { return glyphs.contains(uint(c)); }), arrow);

    AxisFixture f;
    const QString drawn = f.axis->startArrow();
    const QFontMetrics metrics(f.axis->labelFont());
    // On failure, the message prints the chosen code point in hex.
    QVERIFY2(drawn == QStringLiteral("<") || metrics.inFontUcs4(drawn.toUcs4().value(0)),
             qPrintable(QString::number(drawn.toUcs4().value(0), 16)));
}

QTEST_MAIN(TestChartAxis)
#include "tst_chartaxis.moc"
