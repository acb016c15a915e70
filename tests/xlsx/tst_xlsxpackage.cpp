/*
 * Builds workbooks with CWorkbook and CWorksheet, saves single package parts into the workbook's
 * temporary tree, then reads those parts back as XML and checks what they contain. ReadPart loads
 * and parses a saved part, and can also return the raw bytes so exact serialization can be
 * matched. RelationshipIds and ContentTypeEntries flatten relationship and content-type lists into
 * comparable strings. The tests cover which parts and relationships appear depending on texts and
 * formulas, shared-string order and escaping, document properties, unique sheet titles, the author
 * fallback from the environment, and the fixed theme part.
 */
#include "Workbook.h"
#include "XlsxTestUtil.h"

#include <QTest>

using namespace Xlsx;
using namespace XlsxTest;

namespace {

// A parse error is only logged, not failed here, so a broken part shows up in the caller's later
// comparisons.
QDomElement ReadPart(const CWorkbook &book, const std::string &part, QByteArray *raw = nullptr)
{
    const QByteArray xml = ReadFile(book.TempTree().Root() + part);
    if (raw != nullptr)
        *raw = xml;
    QString error;
    const QDomDocument document = Parse(xml, &error);
    if (!error.isEmpty())
        qWarning() << QString::fromStdString(part) << error;
    return document.documentElement();
}

void AddTextSheet(CWorkbook &book, const char *title, const char *text)
{
    // Writes one row on a new sheet: a text cell followed by a number cell.
    CWorksheet &sheet = book.NewWorksheet(CDualString(std::string(title)));
    sheet.OpenRow();
    sheet.PutCell(std::string(text));
    sheet.PutCell(1.5);
    sheet.CloseRow();
}

QStringList RelationshipIds(const QDomElement &relationships)
{
    QStringList ids;
    for (QDomElement e = relationships.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ids << e.attribute("Id") + " " + e.attribute("Target");
    return ids;
}

QStringList ContentTypeEntries(const QDomElement &types)
{
    QStringList entries;
    for (QDomElement e = types.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        entries << e.tagName() + " " + e.attribute(e.tagName() == "Default" ? "Extension" : "PartName");
    return entries;
}

} // namespace

class TestXlsxPackage : public QObject
{
    Q_OBJECT
private slots:
    // Two sheets sharing one text. Expected: one content-type Override per part, relationships
    // numbered with the sheets first, then shared strings, styles and theme. No calculation chain
    // is written, because no cell holds a formula.
    void converterWorkbook()
    {
        CWorkbook book;
        AddTextSheet(book, "0s-60s", "Time, sec");
        AddTextSheet(book, "60s-120s", "Time, sec");
        QVERIFY(book.SaveContentTypes());
        QVERIFY(book.SaveSharedStrings());
        QVERIFY(book.SaveWorkbook());

        QCOMPARE(ContentTypeEntries(ReadPart(book, "/[Content_Types].xml")),
                 QStringList({"Default rels", "Default xml", "Override /xl/workbook.xml",
                              "Override /xl/worksheets/sheet1.xml", "Override /xl/worksheets/sheet2.xml",
                              "Override /xl/theme/theme1.xml", "Override /xl/styles.xml",
                              "Override /xl/sharedStrings.xml", "Override /docProps/core.xml",
                              "Override /docProps/app.xml"}));
        QCOMPARE(RelationshipIds(ReadPart(book, "/xl/_rels/workbook.xml.rels")),
                 QStringList({"rId1 worksheets/sheet1.xml", "rId2 worksheets/sheet2.xml",
                              "rId3 sharedStrings.xml", "rId4 styles.xml", "rId5 theme/theme1.xml"}));
        QVERIFY(!QFile::exists(QString::fromStdString(book.TempTree().Root() + "/xl/calcChain.xml")));

        QByteArray raw;
        const QDomElement workbook = ReadPart(book, "/xl/workbook.xml", &raw);
        QCOMPARE(ChildNames(workbook), QStringList({"fileVersion", "workbookPr", "bookViews", "sheets", "calcPr"}));
        // Sheet ids and relationship ids both follow creation order, and the titles appear
        // unescaped because they contain no markup characters.
        QVERIFY(raw.contains("<sheets><sheet name=\"0s-60s\" sheetId=\"1\" r:id=\"rId1\"/>"
                             "<sheet name=\"60s-120s\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"));
        QVERIFY(raw.contains("<workbookView xWindow=\"270\" yWindow=\"630\" windowWidth=\"24615\" "
                             "windowHeight=\"11445\" activeTab=\"0\"/>"));

        const QDomElement sst = ReadPart(book, "/xl/sharedStrings.xml");
        // The text used on both sheets is stored as a single entry.
        QCOMPARE(sst.attribute("count"), QString("1"));
        QCOMPARE(sst.attribute("uniqueCount"), QString("1"));
        QCOMPARE(sst.elementsByTagName("si").count(), 1);
    }

    // Without any text cell, SaveSharedStrings still succeeds but adds no part. The shared-strings
    // Override and relationship disappear, so styles and theme move up to rId2 and rId3.
    void workbookWithoutTexts()
    {
        CWorkbook book;
        CWorksheet &sheet = book.NewWorksheet(CDualString());
        sheet.OpenRow();
        sheet.PutCell(1.0);
        // The part count is taken before saving, to show that saving shared strings writes nothing
        // here.
        const size_t before = book.TempTree().Parts().size();
        QVERIFY(book.SaveSharedStrings());
        QCOMPARE(book.TempTree().Parts().size(), before);
        QVERIFY(book.SaveContentTypes());
        QVERIFY(book.SaveWorkbook());
        QVERIFY(!ContentTypeEntries(ReadPart(book, "/[Content_Types].xml")).contains("Override /xl/sharedStrings.xml"));
        QCOMPARE(RelationshipIds(ReadPart(book, "/xl/_rels/workbook.xml.rels")),
                 QStringList({"rId1 worksheets/sheet1.xml", "rId2 styles.xml", "rId3 theme/theme1.xml"}));
    }

    // Formulas appear only on the middle of three sheets. The two empty texts in row 3 leave A3
    // and B3 blank, so the second formula lands in C3.
    void formulasMakeACalculationChain()
    {
        CWorkbook book;
        book.NewWorksheet(CDualString());
        CWorksheet &second = book.NewWorksheet(CDualString());
        book.NewWorksheet(CDualString());
        second.OpenRow();
        second.OpenRow();
        second.PutCell(1.0);
        second.PutCell(std::string("=A2"));
        second.OpenRow();
        second.PutCell(std::string());
        second.PutCell(std::string());
        second.PutCell(std::string("=B2+1"));
        QVERIFY(book.SaveContentTypes());
        QVERIFY(book.SaveWorkbook());
        const QStringList entries = ContentTypeEntries(ReadPart(book, "/[Content_Types].xml"));
        // The chain's Override must come directly after the last sheet's Override.
        QCOMPARE(entries.indexOf("Override /xl/calcChain.xml"), entries.indexOf("Override /xl/worksheets/sheet3.xml") + 1);
        QByteArray chain;
        ReadPart(book, "/xl/calcChain.xml", &chain);
        // B2 carries i="2", the second sheet's position. C3, on the same sheet, is written without
        // i.
        QVERIFY(chain.endsWith("<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                               "<c r=\"B2\" i=\"2\"/><c r=\"C3\"/></calcChain>"));
        // mid(3) skips the three sheet relationships, so the chain takes rId4 and styles and theme
        // shift to rId5 and rId6.
        QCOMPARE(RelationshipIds(ReadPart(book, "/xl/_rels/workbook.xml.rels")).mid(3),
                 QStringList({"rId4 calcChain.xml", "rId5 styles.xml", "rId6 theme/theme1.xml"}));
    }

    // A thousand uses of "zeta" give one entry, listed first because it was used first. Markup
    // characters are escaped, leading or trailing spaces get xml:space="preserve", and the control
    // byte 0x07 becomes _x0007_.
    void sharedStringsInOrderOfFirstUse()
    {
        CWorkbook book;
        CWorksheet &sheet = book.NewWorksheet(CDualString());
        sheet.OpenRow();
        for (int i = 0; i < 1000; ++i)
            sheet.PutCell(std::string("zeta"));
        sheet.PutCell(std::string("alpha & <beta>"));
        sheet.PutCell(std::string("  padded "));
        sheet.PutCell(std::string("bell\x07"));
        QVERIFY(book.SaveSharedStrings());
        QByteArray raw;
        const QDomElement sst = ReadPart(book, "/xl/sharedStrings.xml", &raw);
        QCOMPARE(sst.attribute("count"), QString("4"));
        QCOMPARE(sst.attribute("uniqueCount"), QString("4"));
        QVERIFY(raw.contains("<si><t>zeta</t></si><si><t>alpha &amp; &lt;beta&gt;</t></si>"
                             "<si><t xml:space=\"preserve\">  padded </t></si><si><t>bell_x0007_</t></si></sst>"));
    }

    // Author and sheet titles with markup characters must be escaped in the core, app and workbook
    // parts. The untitled second sheet becomes "Sheet 2" by position. "a&b<c" clashes with "A&B<C"
    // when case is ignored, so it gets " (2)".
    void propertiesAndTitles()
    {
        CWorkbook book(CDualString(std::wstring(L"Tom & <Jerry>")));
        book.NewWorksheet(CDualString(std::string("A&B<C")));
        book.NewWorksheet(CDualString());
        book.NewWorksheet(CDualString(std::string("a&b<c")));
        // Both the created and modified timestamps come from this single value.
        book.SetSaveTime(1700000001);
        QVERIFY(book.SaveCore());
        QVERIFY(book.SaveApp());
        QVERIFY(book.SaveWorkbook());

        QByteArray core;
        const QDomElement props = ReadPart(book, "/docProps/core.xml", &core);
        QCOMPARE(ChildNames(props), QStringList({"dc:creator", "cp:lastModifiedBy", "dcterms:created", "dcterms:modified"}));
        QCOMPARE(props.firstChildElement("dc:creator").text(), QString("Tom & <Jerry>"));
        QVERIFY(core.contains("<dcterms:created xsi:type=\"dcterms:W3CDTF\">2023-11-14T22:13:21Z</dcterms:created>"
                              "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2023-11-14T22:13:21Z</dcterms:modified>"));

        // The package relationships are written in descending id order.
        QCOMPARE(RelationshipIds(ReadPart(book, "/_rels/.rels")),
                 QStringList({"rId3 docProps/app.xml", "rId2 docProps/core.xml", "rId1 xl/workbook.xml"}));

        QByteArray app;
        const QDomElement properties = ReadPart(book, "/docProps/app.xml", &app);
        QCOMPARE(ChildNames(properties), QStringList({"Application", "DocSecurity", "ScaleCrop", "HeadingPairs",
                                                      "TitlesOfParts", "Company", "LinksUpToDate", "SharedDoc",
                                                      "HyperlinksChanged", "AppVersion"}));
        // The heading pair counts all three worksheets, and TitlesOfParts lists the final,
        // de-duplicated titles in sheet order.
        QVERIFY(app.contains("<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets"
                             "</vt:lpstr></vt:variant><vt:variant><vt:i4>3</vt:i4></vt:variant></vt:vector></HeadingPairs>"
                             "<TitlesOfParts><vt:vector size=\"3\" baseType=\"lpstr\"><vt:lpstr>A&amp;B&lt;C</vt:lpstr>"
                             "<vt:lpstr>Sheet 2</vt:lpstr><vt:lpstr>a&amp;b&lt;c (2)</vt:lpstr></vt:vector></TitlesOfParts>"
                             "<Company></Company>"));
        QVERIFY(app.endsWith("<AppVersion>14.03</AppVersion></Properties>"));

        const QDomElement sheets = ReadPart(book, "/xl/workbook.xml").firstChildElement("sheets");
        QCOMPARE(AttributeValues(sheets, "sheet", "name"), QStringList({"A&B<C", "Sheet 2", "a&b<c (2)"}));
    }

    // Columns: titles already in use, the wanted title, and the expected result. Clashes ignore
    // case and take the lowest free " (n)" from 2 upward. The base is trimmed so the whole title
    // stays within 31 characters: 31 'a' becomes 27 'a' + " (2)", 27 + 4 = 31. Non-ASCII text is
    // cut by characters, not by UTF-8 bytes.
    void uniqueTitles_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("title");
        QTest::newRow("free") << QStringList{"Sheet 1"} << "Data" << "Data";
        QTest::newRow("taken in another case") << QStringList{"data"} << "Data" << "Data (2)";
        // "x (2)" is taken, and so is "X (3)" despite its case, so 4 is the next free number.
        QTest::newRow("next free number") << QStringList{"x", "x (2)", "X (3)"} << "x" << "x (4)";
        QTest::newRow("kept to 31 characters") << QStringList{QString(31, 'a')} << QString(31, 'a')
                                               << QString(27, 'a') + " (2)";
        QTest::newRow("non-ascii cut by characters") << QStringList{QString(31, QChar(0x0447))}
            << QString(31, QChar(0x0447)) << QString(27, QChar(0x0447)) + " (2)";
    }
    void uniqueTitles()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, wanted);
        QFETCH(QString, title);
        std::vector<CDualString> titles;
        for (const QString &t : taken)
            titles.emplace_back(t.toStdWString());
        // The narrow and wide forms of the result must both match the expected title.
        const CDualString result = UniqueSheetTitle(CDualString(wanted.toStdWString()), titles);
        QCOMPARE(QString::fromStdString(result.narrow), title);
        QCOMPARE(QString::fromStdWString(result.wide), title);
    }

    // With no sheets SaveWorkbook fails, yet the part is still written up to bookViews, without
    // sheets or calcPr.
    void noSheetsNoWorkbook()
    {
        CWorkbook book;
        QVERIFY(!book.SaveWorkbook());
        QCOMPARE(ChildNames(ReadPart(book, "/xl/workbook.xml")), QStringList({"fileVersion", "workbookPr", "bookViews"}));
    }

    // The author is the given name if it is non-empty, otherwise USERNAME, otherwise USER,
    // otherwise "Unknown". LOGNAME is unset in every row.
    void author_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("author");
        QTest::newRow("given") << "Олена" << QByteArray("jdoe") << QByteArray("root") << "Олена";
        QTest::newRow("USERNAME") << "" << QByteArray("jdoe") << QByteArray("root") << "jdoe";
        QTest::newRow("USER") << "" << QByteArray() << QByteArray("root") << "root";
        QTest::newRow("unknown") << "" << QByteArray() << QByteArray() << "Unknown";
    }
    void author()
    {
        QFETCH(QString, given);
        QFETCH(QByteArray, username);
        QFETCH(QByteArray, user);
        QFETCH(QString, author);
        // The variables are restored before Author() is read, so the expected value proves the
        // author is fixed when the workbook is constructed. Restoring them keeps later tests in
        // this process unaffected.
        const QByteArray savedUser = qgetenv("USER"), savedLogname = qgetenv("LOGNAME"),
                         savedUsername = qgetenv("USERNAME");
        qputenv("USERNAME", username);
        qputenv("USER", user);
        qunsetenv("LOGNAME");
        CWorkbook book(CDualString(given.toStdWString()));
        qputenv("USERNAME", savedUsername);
        qputenv("USER", savedUser);
        qputenv("LOGNAME", savedLogname);
        QCOMPARE(QString::fromStdString(book.Author().narrow), author);
        QCOMPARE(QString::fromStdWString(book.Author().wide), author);
    }

    // The theme is fixed content. Two workbooks write byte-identical parts, and both match the
    // golden file in the test data.
    void themeIsTheGoldenPart()
    {
        CWorkbook first, second;
        QVERIFY(first.SaveTheme());
        QVERIFY(second.SaveTheme());
        const QByteArray theme = ReadFile(first.TempTree().Root() + "/xl/theme/theme1.xml");
        QCOMPARE(theme, ReadFile(QString(TALVO_TEST_DATA_DIR "/xlsx/theme1.xml")));
        QCOMPARE(theme, ReadFile(second.TempTree().Root() + "/xl/theme/theme1.xml"));
        QString error;
        const QDomElement root = Parse(theme, &error).documentElement();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(ChildNames(root), QStringList({"a:themeElements", "a:objectDefaults", "a:extraClrSchemeLst"}));
        const QDomElement fonts = root.firstChildElement("a:themeElements").firstChildElement("a:fontScheme");
        QCOMPARE(fonts.firstChildElement("a:majorFont").elementsByTagName("a:font").count(), 26);
        QVERIFY(theme.contains("<a:fillToRect l=\"50000\" t=\"-80000\" r=\"50000\" b=\"180000\"/>"));
        QVERIFY(theme.endsWith("</a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>"));
    }
};

QTEST_APPLESS_MAIN(TestXlsxPackage)
#include "tst_xlsxpackage.moc"
