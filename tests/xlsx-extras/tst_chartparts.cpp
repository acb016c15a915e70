/*
 * Checks the XML that the chart and drawing writers put into a temporary package tree: each test
 * fills a CChartPart or CDrawing, saves it, reads the part back and parses it into a DOM, then
 * compares the order of child elements, attribute values and exact byte fragments. The helpers
 * give every chart the same titled sheet, series over rows 2 to 11 and four axes with ids 11 to
 * 14, so the expected formulas and ids stay fixed. pieces() drives the static writers (fill,
 * legend, data table, title, range reference) through a CXmlStream into a scratch file and
 * compares the bytes after the XML declaration. SaveAndRead warns on failure rather than aborting,
 * so the structural comparisons report the mismatch.
 */
#include "ChartPart.h"
#include "Drawing.h"
#include "TempTree.h"
#include "Worksheet.h"
#include "XmlStream.h"
#include "../xlsx/XlsxTestUtil.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Xlsx;
using namespace XlsxTest;

namespace {

// pieces() drops exactly this many leading bytes, so it has to match what CXmlStream writes first.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// A sheet that only has a title, as the series references need.
class TitledSheet : public CSheet
{
public:
    // Only GetTitle is given; the series formulas quote this title.
    explicit TitledSheet(const char *title) : m_title(std::string(title)) {}
    CDualString GetTitle() const override { return m_title; }

private:
    CDualString m_title;
};

// Ranges are {row, column} with a zero-based column: categories are column A, rows 2 to 11, and
// column 1 gives values in $B2:$B11.
CSeriesRecord Series(const CSheet &sheet, uint32_t column, const char *name)
{
    CSeriesRecord s;
    s.categorySheet = &sheet;
    s.categoryRange = {{2, 0}, {11, 0}};
    s.valueSheet = &sheet;
    s.valueRange = {{2, column}, {11, column}};
    s.name = CDualString(std::string(name));
    s.lineColor = "1F77B4";
    return s;
}

// Primary x is id 11, primary y id 12 as a left value axis; secondary x is id 13 and deleted,
// secondary y id 14 as a right value axis.
CChartPart &Prepare(CChartPart &chart, uint32_t kind)
{
    chart.kind = kind;
    chart.xAxis.id = 11;
    chart.yAxis.id = 12;
    chart.yAxis.valueAxis = true;
    chart.yAxis.position = AxisLeft;
    chart.secondaryXAxis.id = 13;
    chart.secondaryXAxis.position = AxisDeleted;
    chart.secondaryYAxis.id = 14;
    chart.secondaryYAxis.valueAxis = true;
    chart.secondaryYAxis.position = AxisRight;
    return chart;
}

// The index-th child with this name; past the last one the result is a null element.
QDomElement Child(const QDomElement &parent, const QString &name, int index = 0)
{
    QDomElement e = parent.firstChildElement(name);
    for (int i = 0; i < index; ++i)
        e = e.nextSiblingElement(name);
    return e;
}

// The val attribute of the first such child, or an empty string if there is none.
QString Val(const QDomElement &parent, const QString &name)
{
    return parent.firstChildElement(name).attribute("val");
}

// The ids of the axes in the plot area, and every id a chart group names.
void AxisIds(const QDomElement &plotArea, QStringList *axes, QStringList *named)
{
    for (QDomElement e = plotArea.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // catAx and valAx count as axes; every other child, chart groups and layout alike, is
        // scanned for the ids it names.
        if (e.tagName() == "c:catAx" || e.tagName() == "c:valAx")
            *axes << Val(e, "c:axId");
        else
            for (QDomElement id = e.firstChildElement("c:axId"); !id.isNull(); id = id.nextSiblingElement("c:axId"))
                *named << id.attribute("val");
    }
}

using PieceWriter = std::function<void(CXmlStream &)>;

} // namespace

// Lets a std::function be used as a QTest data column.
Q_DECLARE_METATYPE(PieceWriter)

class TestChartParts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_base;

    // The part path is built from chart.number; raw is filled only when asked, for substring
    // checks on the exact bytes.
    QDomElement SaveAndRead(CChartPart &chart, CTempTree &tree, QByteArray *raw = nullptr)
    {
        const std::string part = "/xl/charts/chart" + std::to_string(chart.number) + ".xml";
        if (!chart.Save())
            qWarning("chart save failed");
        const QByteArray xml = ReadFile(tree.Root() + part);
        if (raw)
            *raw = xml;
        QString error;
        const QDomDocument document = Parse(xml, &error);
        // The parse error is only warned, so the comparisons that follow show the damage.
        if (!error.isEmpty())
            qWarning() << error;
        return document.documentElement();
    }

private slots:
    // A line group on the primary axes and a bar group on the secondary ones.
    void lineWithSecondaryBars()
    {
        CTempTree tree(m_base.path().toStdString());
        TitledSheet week("Week's");
        CChartPart chart(3, tree);
        Prepare(chart, ChartLine);
        chart.title = CDualString(std::string("Current & <power>"));
        chart.secondaryKind = ChartBar;
        chart.xAxis.minimum = "1";
        chart.xAxis.maximum = "10";
        chart.yAxis.minimum = "low";            // not a number: left automatic
        chart.yAxis.title = CDualString(std::string("mA"));
        chart.yAxis.sourceLinked = true;
        chart.xAxis.labelRotation = -45;
        chart.xAxis.labelSkip = 2;
        for (int i = 0; i < 3; ++i)
            chart.primarySeries.push_back(Series(week, uint32_t(i + 1), i == 0 ? "A&B" : "line"));
        chart.primarySeries[1].categorySheet = nullptr;      // no categories
        chart.primarySeries[2].categoryRange.last = {0, 0};  // no categories either
        chart.primarySeries[2].name = CDualString();
        for (int i = 0; i < 2; ++i) {
            CSeriesRecord bar = Series(week, 4, "bar");
            bar.invertIfNegative = true;
            bar.negativeFill = "FF0000";
            bar.barFillKind = uint32_t(i);
            chart.secondarySeries.push_back(bar);
        }

        QByteArray raw;
        const QDomElement space = SaveAndRead(chart, tree, &raw);
        // The root's children must appear in this order, with AlternateContent before the chart.
        QCOMPARE(ChildNames(space), QStringList({"c:date1904", "c:lang", "c:roundedCorners",
                                                 "mc:AlternateContent", "c:chart"}));
        const QDomElement c = space.firstChildElement("c:chart");
        QCOMPARE(ChildNames(c), QStringList({"c:title", "c:autoTitleDeleted", "c:plotArea", "c:legend",
                                             "c:plotVisOnly", "c:dispBlanksAs", "c:showDLblsOverMax"}));
        // The & and < of the title are escaped when written and read back unchanged.
        QCOMPARE(c.firstChildElement("c:title").elementsByTagName("a:t").at(0).toElement().text(),
                 QString("Current & <power>"));
        const QDomElement plot = c.firstChildElement("c:plotArea");
        QCOMPARE(ChildNames(plot), QStringList({"c:layout", "c:lineChart", "c:barChart", "c:catAx", "c:valAx",
                                                "c:catAx", "c:valAx"}));

        const QDomElement line = plot.firstChildElement("c:lineChart");
        QCOMPARE(ChildNames(line), QStringList({"c:grouping", "c:varyColors", "c:ser", "c:ser", "c:ser",
                                                "c:dLbls", "c:marker", "c:smooth", "c:axId", "c:axId"}));
        const QDomElement first = Child(line, "c:ser");
        QCOMPARE(ChildNames(first), QStringList({"c:idx", "c:order", "c:tx", "c:spPr", "c:marker", "c:cat",
                                                 "c:val", "c:smooth"}));
        QCOMPARE(first.firstChildElement("c:tx").firstChildElement("c:v").text(), QString("A&B"));
        // A sheet name with an apostrophe is quoted, with the apostrophe doubled; column 0 gives
        // $A and column 1 gives $B.
        QCOMPARE(first.firstChildElement("c:cat").firstChildElement("c:numRef").firstChildElement("c:f").text(),
                 QString("'Week''s'!$A2:$A11"));
        QCOMPARE(first.firstChildElement("c:val").firstChildElement("c:numRef").firstChildElement("c:f").text(),
                 QString("'Week''s'!$B2:$B11"));
        QVERIFY(!ChildNames(Child(line, "c:ser", 1)).contains("c:cat"));
        // The unnamed series has no c:tx, and its empty category range drops c:cat.
        QCOMPARE(ChildNames(Child(line, "c:ser", 2)), QStringList({"c:idx", "c:order", "c:spPr", "c:marker",
                                                                   "c:val", "c:smooth"}));

        const QDomElement bars = plot.firstChildElement("c:barChart");
        QCOMPARE(ChildNames(bars), QStringList({"c:barDir", "c:grouping", "c:varyColors", "c:ser", "c:ser",
                                                "c:dLbls", "c:axId", "c:axId"}));
        QCOMPARE(ChildNames(Child(bars, "c:ser")), QStringList({"c:idx", "c:order", "c:tx", "c:spPr",
                                                               "c:invertIfNegative", "c:cat", "c:val"}));
        // Only the bar with barFillKind 1 gets a c:extLst.
        QCOMPARE(ChildNames(Child(bars, "c:ser", 1)), QStringList({"c:idx", "c:order", "c:tx", "c:spPr",
                                                                  "c:invertIfNegative", "c:cat", "c:val",
                                                                  "c:extLst"}));
        // Bar series numbering goes on after the three line series: idx 3, then order 4.
        QCOMPARE(Val(Child(bars, "c:ser"), "c:idx"), QString("3"));
        QCOMPARE(Val(Child(bars, "c:ser", 1), "c:order"), QString("4"));
        // One bar's shape properties are only a noFill, directly followed by its invertIfNegative.
        QVERIFY(raw.contains("<c:spPr><a:noFill/></c:spPr><c:invertIfNegative val=\"1\"/>"));

        QStringList axes, named;
        AxisIds(plot, &axes, &named);
        QCOMPARE(axes, QStringList({"11", "12", "13", "14"}));
        // Each id appears once as an axis and once in a group: the line group names 11 and 12, the
        // bar group 13 and 14.
        QCOMPARE(named, QStringList({"11", "12", "13", "14"}));

        const QDomElement xAxis = plot.firstChildElement("c:catAx");
        QCOMPARE(ChildNames(xAxis), QStringList({"c:axId", "c:scaling", "c:delete", "c:axPos", "c:majorTickMark",
                                                 "c:minorTickMark", "c:tickLblPos", "c:txPr", "c:crossAx",
                                                 "c:crosses", "c:auto", "c:lblAlgn", "c:lblOffset",
                                                 "c:tickLblSkip", "c:noMultiLvlLbl"}));
        // max is written before min, although minimum was set first.
        QCOMPARE(ChildNames(xAxis.firstChildElement("c:scaling")),
                 QStringList({"c:orientation", "c:max", "c:min"}));
        // labelRotation -45 becomes -2700000, 60000 units per degree.
        QVERIFY(raw.contains("<a:bodyPr rot=\"-2700000\"/>"));
        const QDomElement yAxis = plot.firstChildElement("c:valAx");
        QCOMPARE(ChildNames(yAxis), QStringList({"c:axId", "c:scaling", "c:delete", "c:axPos", "c:title",
                                                 "c:numFmt", "c:majorTickMark", "c:minorTickMark",
                                                 "c:tickLblPos", "c:crossAx", "c:crosses", "c:crossBetween"}));
        // The non-numeric minimum leaves only the orientation in the y axis scaling.
        QCOMPARE(ChildNames(yAxis.firstChildElement("c:scaling")), QStringList({"c:orientation"}));
        // The primary y axis crosses the x axis, id 11.
        QCOMPARE(Val(yAxis, "c:crossAx"), QString("11"));
        // The secondary x axis, set to AxisDeleted, is written with delete 1; the secondary y,
        // AxisRight, gets position r.
        QCOMPARE(Val(Child(plot, "c:catAx", 1), "c:delete"), QString("1"));
        QCOMPARE(Val(Child(plot, "c:valAx", 1), "c:axPos"), QString("r"));
    }

    void scatterAndPie()
    {
        CTempTree tree(m_base.path().toStdString());
        TitledSheet data("Data");
        CChartPart scatter(1, tree);
        Prepare(scatter, ChartScatter);
        scatter.xAxis.valueAxis = true;
        scatter.scatterStyle = 7;               // out of range: straight lines with markers
        CSeriesRecord s = Series(data, 1, "xy");
        s.markerSymbol = MarkerTriangle;
        s.markerSize = 100;
        s.markerFill = "00FF00";
        scatter.primarySeries = {s, s};
        scatter.primarySeries[1].markerSize = 0;
        scatter.primarySeries[1].markerFill = "12345";   // not a colour: no shape properties

        QByteArray raw;
        QDomElement plot = SaveAndRead(scatter, tree, &raw).firstChildElement("c:chart").firstChildElement("c:plotArea");
        // With xAxis.valueAxis set, both axes come out as valAx.
        QCOMPARE(ChildNames(plot), QStringList({"c:layout", "c:scatterChart", "c:valAx", "c:valAx"}));
        const QDomElement group = plot.firstChildElement("c:scatterChart");
        QCOMPARE(ChildNames(group), QStringList({"c:scatterStyle", "c:varyColors", "c:ser", "c:ser", "c:dLbls",
                                                 "c:axId", "c:axId"}));
        QCOMPARE(Val(group, "c:scatterStyle"), QString("lineMarker"));
        // Scatter series use xVal and yVal in place of cat and val.
        QCOMPARE(ChildNames(Child(group, "c:ser")), QStringList({"c:idx", "c:order", "c:tx", "c:spPr", "c:marker",
                                                                "c:xVal", "c:yVal", "c:smooth"}));
        // Marker size 100 is written as 72.
        QVERIFY(raw.contains("<c:marker><c:symbol val=\"triangle\"/><c:size val=\"72\"/><c:spPr><a:solidFill>"
                             "<a:srgbClr val=\"00FF00\"/></a:solidFill></c:spPr></c:marker>"));
        // Marker size 0 is written as 2.
        QVERIFY(raw.contains("<c:marker><c:symbol val=\"triangle\"/><c:size val=\"2\"/></c:marker>"));
        // A value axis on the category side carries no category-axis elements.
        QCOMPARE(ChildNames(plot.firstChildElement("c:valAx")),
                 QStringList({"c:axId", "c:scaling", "c:delete", "c:axPos", "c:majorTickMark", "c:minorTickMark",
                              "c:tickLblPos", "c:crossAx", "c:crosses"}));

        CChartPart pie(2, tree);
        Prepare(pie, ChartPie);
        // 500 degrees is written as 360.
        pie.firstSliceAngle = 500;
        pie.secondaryKind = ChartLine;
        pie.primarySeries = {Series(data, 1, "share")};
        pie.secondarySeries = {Series(data, 2, "trend")};
        plot = SaveAndRead(pie, tree).firstChildElement("c:chart").firstChildElement("c:plotArea");
        QCOMPARE(ChildNames(plot), QStringList({"c:layout", "c:pieChart", "c:lineChart", "c:catAx", "c:valAx"}));
        const QDomElement pieGroup = plot.firstChildElement("c:pieChart");
        QCOMPARE(ChildNames(pieGroup), QStringList({"c:varyColors", "c:ser", "c:dLbls", "c:firstSliceAng"}));
        QCOMPARE(Val(pieGroup, "c:firstSliceAng"), QString("360"));
        // Pie series get their own dLbls and no spPr or marker.
        QCOMPARE(ChildNames(Child(pieGroup, "c:ser")), QStringList({"c:idx", "c:order", "c:tx", "c:dLbls",
                                                                   "c:cat", "c:val"}));
        QVERIFY(ChildNames(pieGroup.firstChildElement("c:dLbls")).endsWith("c:showLeaderLines"));
        QStringList axes, named;
        AxisIds(plot, &axes, &named);
        // The pie group names no axes; only the secondary line group's axes 13 and 14 are written.
        QCOMPARE(axes, QStringList({"13", "14"}));
        QCOMPARE(named, axes);
    }

    void unsavableCharts()
    {
        CTempTree tree(m_base.path().toStdString());
        TitledSheet data("Data");
        CChartPart empty(1, tree);
        // A chart with no kind and no series refuses to save and registers no part.
        QVERIFY(!empty.Save());
        QVERIFY(tree.Parts().empty());

        CChartPart none(2, tree);
        Prepare(none, ChartNone);
        none.primarySeries = {Series(data, 1, "s")};
        // Save reports failure for ChartNone, yet the file is still written with an empty plot
        // area and stays well-formed XML.
        QVERIFY(!none.Save());
        QByteArray raw = ReadFile(tree.Root() + "/xl/charts/chart2.xml");
        QVERIFY(raw.endsWith("<c:autoTitleDeleted val=\"0\"/><c:plotArea><c:layout/></c:plotArea></c:chart>"
                             "</c:chartSpace>"));
        QVERIFY(!Parse(raw).isNull());
    }

    void pieces_data()
    {
        QTest::addColumn<PieceWriter>("write");
        QTest::addColumn<QByteArray>("expected");

        // Wraps a set-up step into a PieceWriter that writes a fresh CFillRecord through
        // WriteFill.
        auto fill = [](std::function<void(CFillRecord &)> setUp) {
            return PieceWriter([setUp](CXmlStream &xml) {
                CFillRecord record;
                setUp(record);
                CChartPart::WriteFill(xml, record);
            });
        };
        // A default record writes nothing, not even c:spPr.
        QTest::newRow("no fill") << fill([](CFillRecord &) {}) << QByteArray();
        QTest::newRow("solid") << fill([](CFillRecord &f) { f.kind = FillSolid; f.solidColor = "C0C0C0"; })
                               << QByteArray("<c:spPr><a:solidFill><a:srgbClr val=\"C0C0C0\"/></a:solidFill></c:spPr>");
        // A solid colour must be exactly six characters; otherwise nothing at all is written.
        QTest::newRow("solid of 5 characters") << fill([](CFillRecord &f) { f.kind = FillSolid; f.solidColor = "C0C0C"; })
                                               << QByteArray();
        QTest::newRow("solid of 7 characters") << fill([](CFillRecord &f) { f.kind = FillSolid; f.solidColor = "C0C0C0C"; })
                                               << QByteArray();
        // Stops are written sorted by position, scaled by 1000: 100 becomes 100000.
        QTest::newRow("linear gradient at 0 degrees")
            << fill([](CFillRecord &f) { f.kind = FillGradient; f.stops = {{100, "FFFFFF"}, {0, "000000"}}; })
            << QByteArray("<c:spPr><a:gradFill flip=\"none\" rotWithShape=\"1\"><a:gsLst>"
                          "<a:gs pos=\"0\"><a:srgbClr val=\"000000\"/></a:gs>"
                          "<a:gs pos=\"100000\"><a:srgbClr val=\"FFFFFF\"/></a:gs></a:gsLst></a:gradFill></c:spPr>");
        // 450 degrees wraps to 90, written as 5400000; with no stops there is no gsLst.
        QTest::newRow("linear gradient past a full turn")
            << fill([](CFillRecord &f) { f.kind = FillGradient; f.linearAngle = 450; f.scaled = true; })
            << QByteArray("<c:spPr><a:gradFill flip=\"none\" rotWithShape=\"1\">"
                          "<a:lin ang=\"5400000\" scaled=\"1\"/></a:gradFill></c:spPr>");
        // Focus 1 gives t and r of 100000 and a tile rect with l and b of -100000.
        QTest::newRow("circle path focus 1")
            << fill([](CFillRecord &f) { f.kind = FillGradient; f.gradientKind = GradientCircle; f.pathFocus = 1; })
            << QByteArray("<c:spPr><a:gradFill flip=\"none\" rotWithShape=\"1\"><a:path path=\"circle\">"
                          "<a:fillToRect t=\"100000\" r=\"100000\"/></a:path>"
                          "<a:tileRect l=\"-100000\" b=\"-100000\"/></a:gradFill></c:spPr>");
        QTest::newRow("shape path is always centred")
            << fill([](CFillRecord &f) { f.kind = FillGradient; f.gradientKind = GradientShape; f.pathFocus = 4; })
            << QByteArray("<c:spPr><a:gradFill flip=\"none\" rotWithShape=\"1\"><a:path path=\"shape\">"
                          "<a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" b=\"50000\"/></a:path><a:tileRect/>"
                          "</a:gradFill></c:spPr>");
        // Pattern 0 is written as pct5 with both colours.
        QTest::newRow("pattern 0")
            << fill([](CFillRecord &f) { f.kind = FillPattern; f.patternForeground = "FF0000"; f.patternBackground = "00FF00"; })
            << QByteArray("<c:spPr><a:pattFill prst=\"pct5\"><a:fgClr><a:srgbClr val=\"FF0000\"/></a:fgClr>"
                          "<a:bgClr><a:srgbClr val=\"00FF00\"/></a:bgClr></a:pattFill></c:spPr>");
        // "red" is not a six-character colour and no background is set, so the pattern has no
        // colour children.
        QTest::newRow("pattern 47")
            << fill([](CFillRecord &f) { f.kind = FillPattern; f.pattern = 47; f.patternForeground = "red"; })
            << QByteArray("<c:spPr><a:pattFill prst=\"solidDmnd\"/></c:spPr>");
        // Pattern 48 gets no prst.
        QTest::newRow("pattern 48") << fill([](CFillRecord &f) { f.kind = FillPattern; f.pattern = 48; })
                                    << QByteArray("<c:spPr><a:pattFill/></c:spPr>");

        // Legend 0 writes nothing; 5 and 4 differ in position and overlay.
        QTest::newRow("legend 0") << PieceWriter([](CXmlStream &xml) { CChartPart::WriteLegend(xml, 0); }) << QByteArray();
        QTest::newRow("legend 5") << PieceWriter([](CXmlStream &xml) { CChartPart::WriteLegend(xml, 5); })
                                  << QByteArray("<c:legend><c:legendPos val=\"l\"/><c:layout/><c:overlay val=\"0\"/></c:legend>");
        QTest::newRow("legend 4") << PieceWriter([](CXmlStream &xml) { CChartPart::WriteLegend(xml, 4); })
                                  << QByteArray("<c:legend><c:legendPos val=\"b\"/><c:layout/><c:overlay val=\"1\"/></c:legend>");
        // Data table value 2 shows keys as well as every border.
        QTest::newRow("data table with keys") << PieceWriter([](CXmlStream &xml) { CChartPart::WriteDataTable(xml, 2); })
            << QByteArray("<c:dTable><c:showHorzBorder val=\"1\"/><c:showVertBorder val=\"1\"/>"
                          "<c:showOutline val=\"1\"/><c:showKeys val=\"1\"/></c:dTable>");
        // Size 0 is still written as sz 100; vertical turns the text by -5400000, minus 90
        // degrees.
        QTest::newRow("vertical title of size 0")
            << PieceWriter([](CXmlStream &xml) { CChartPart::WriteTitle(xml, "V<", 0, true); })
            << QByteArray("<c:title><c:tx><c:rich><a:bodyPr rot=\"-5400000\" vert=\"horz\"/><a:lstStyle/><a:p><a:pPr>"
                          "<a:defRPr lang=\"en-US\" sz=\"100\"/></a:pPr><a:r><a:rPr lang=\"en-US\" sz=\"100\"/>"
                          "<a:t>V&lt;</a:t></a:r><a:endParaRPr lang=\"en-US\"/></a:p></c:rich></c:tx><c:layout/>"
                          "<c:overlay val=\"0\"/></c:title>");
        QTest::newRow("range reference") << PieceWriter([](CXmlStream &xml) {
            // The quoted sheet name is escaped as &apos; in text; zero-based column 27 becomes AB,
            // and rows are kept as given.
            xml.TextElement("c:f", RangeReference("Week's", {1, 0}, {5, 27}));
        }) << QByteArray("<c:f>&apos;Week&apos;&apos;s&apos;!$A1:$AB5</c:f>");
    }

    void pieces()
    {
        QFETCH(PieceWriter, write);
        QTemporaryDir dir;
        const std::string path = dir.filePath("piece.xml").toStdString();
        {
            // Scoped so the stream is gone before the file is read; Close must succeed first.
            CXmlStream xml(path);
            write(xml);
            QVERIFY(xml.Close());
        }
        // Compares with the "expected" column after the declaration is cut off.
        QTEST(ReadFile(path).mid(kDeclaration.size()), "expected");
    }

    void drawingParts()
    {
        CTempTree tree(m_base.path().toStdString());
        CDrawing bare(1, tree);
        // A drawing without anchors saves successfully but adds no parts.
        QVERIFY(bare.Save());
        QVERIFY(tree.Parts().empty());

        CChartPart chart(4, tree);
        chart.frameName = CDualString(std::string("Chart \"A\" & B"));
        CPicture picture{"image1.png", ImagePng, 20, 10, {}};
        CDrawing drawing(2, tree);
        QVERIFY(!drawing.AddAnchor(CDrawingAnchor{}));                    // a chart anchor without its chart
        QVERIFY(drawing.AddAnchor(ChartAnchor(chart, {{2, 1}, {16, 8}})));
        QVERIFY(drawing.AddAnchor(PictureAnchor(picture, {3, 10})));
        CDrawingAnchor absolute;
        absolute.chart = &chart;
        absolute.kind = AnchorChartAbsolute;
        absolute.fromColumn = 7;
        QVERIFY(drawing.AddAnchor(absolute));
        QVERIFY(drawing.Save());
        QCOMPARE(tree.Parts(), (std::vector<std::string>{"/xl/drawings/_rels/drawing2.xml.rels",
                                                         "/xl/drawings/drawing2.xml"}));

        const QDomElement rels = Parse(ReadFile(tree.Root() + tree.Parts()[0])).documentElement();
        // Relationship ids follow the anchor order, and the chart used twice gets two
        // relationships.
        QCOMPARE(AttributeValues(rels, "Relationship", "Id"), QStringList({"rId1", "rId2", "rId3"}));
        QCOMPARE(AttributeValues(rels, "Relationship", "Target"),
                 QStringList({"../charts/chart4.xml", "../media/image1.png", "../charts/chart4.xml"}));
        QVERIFY(AttributeValues(rels, "Relationship", "Type")[1].endsWith("/relationships/image"));

        const QByteArray raw = ReadFile(tree.Root() + tree.Parts()[1]);
        const QDomElement root = Parse(raw).documentElement();
        QCOMPARE(ChildNames(root), QStringList({"xdr:twoCellAnchor", "xdr:oneCellAnchor", "xdr:absoluteAnchor"}));
        // The range {2,1} to {16,8} comes out as from column 1, row 1 to column 9, row 16.
        QVERIFY(raw.contains("<xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>"
                             "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>9</xdr:col>"
                             "<xdr:colOff>0</xdr:colOff><xdr:row>16</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"));
        // Quotes and ampersand in the frame name are escaped in the attribute.
        QVERIFY(raw.contains("<xdr:cNvPr id=\"1\" name=\"Chart &quot;A&quot; &amp; B\"/>"));
        QVERIFY(raw.contains("r:id=\"rId1\"/>"));
        // 20 by 10 pixels becomes 190500 by 95250 EMU, 9525 per pixel; cNvPr ids count the anchors
        // 1, 2.
        QVERIFY(raw.contains("<xdr:ext cx=\"190500\" cy=\"95250\"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"2\" "
                             "name=\"image1.png\"/>"));
        QVERIFY(raw.contains("r:embed=\"rId2\"/>"));
        // fromColumn 7 has no effect on an absolute anchor: its position stays 0,0.
        QVERIFY(raw.contains("<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"9312088\" "
                             "cy=\"6084794\"/><xdr:graphicFrame macro=\"\">"));
        const QDomElement one = root.firstChildElement("xdr:oneCellAnchor");
        QCOMPARE(ChildNames(one), QStringList({"xdr:from", "xdr:ext", "xdr:pic", "xdr:clientData"}));
    }
};

// No application object is created; the tests only write and read files.
QTEST_APPLESS_MAIN(TestChartParts)
#include "tst_chartparts.moc"
