/*
 * Checks the XML part writer and the temporary folder tree against the bytes they leave on disk.
 * In elements, each data row pairs a Script of writer calls with the exact body expected after the
 * fixed declaration. The slot runs the script on a fresh file, closes it and compares the whole
 * file. The other slots cover output far larger than the writer's buffer, failure to open or to
 * flush, and how parts are created, recorded and removed under a temporary root.
 */
#include "TempTree.h"
#include "XmlStream.h"
#include "XlsxTestUtil.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Xlsx;
using XlsxTest::ReadFile;

namespace {

// elements expects this exact prefix, trailing newline included, before every body.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

using Script = std::function<void(CXmlStream &)>;

} // namespace

// Registering Script with the meta-type system is what lets addColumn and QFETCH store and fetch
// it.
Q_DECLARE_METATYPE(Script)

class TestXlsxStream : public QObject
{
    Q_OBJECT
private slots:
    void elements_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty element") << Script([](CXmlStream &x) {
            x.BeginElement("a");
            x.Attribute("x", int32_t(1));
            x.EndElement();
        }) << QByteArray("<a x=\"1\"/>");
        QTest::newRow("text child") << Script([](CXmlStream &x) {
            x.BeginElement("a");
            x.TextElement("b", "t");
            x.EndElement();
        }) << QByteArray("<a><b>t</b></a>");
        // There is no EndElement here, so Close must end both open elements, innermost first, and
        // the empty b still gets the short form.
        QTest::newRow("closed by Close") << Script([](CXmlStream &x) {
            x.BeginElement("a");
            x.BeginElement("b");
        }) << QByteArray("<a><b/></a>");
        // Every integer width keeps all its digits, up to the largest 32- and 64-bit unsigned
        // values, and IntElement writes its number as text content.
        QTest::newRow("number types") << Script([](CXmlStream &x) {
            x.BeginElement("n");
            x.Attribute("i", int32_t(-80000));
            x.Attribute("u", uint32_t(4294967295u));
            x.Attribute("w", uint64_t(18446744073709551615ull));
            x.Attribute("d", 0.25);
            x.IntElement("v", 42);
            x.EndElement();
        }) << QByteArray("<n i=\"-80000\" u=\"4294967295\" w=\"18446744073709551615\" d=\"0.25\"><v>42</v></n>");
        // The pending start tag of a is completed before the child. The tag of b is left for the
        // caller, who ends it through Raw, so EndElement closes only a.
        QTest::newRow("open tag completed by caller") << Script([](CXmlStream &x) {
            x.BeginElement("a");
            x.OpenTag("b");
            x.Raw("/>");
            x.EndElement();
        }) << QByteArray("<a><b/></a>");
        // Attribute escapes all five XML special characters, including both quote kinds, while
        // AttributeRaw copies its text unchanged.
        QTest::newRow("escaped and raw attributes") << Script([](CXmlStream &x) {
            x.BeginElement("a");
            x.Attribute("e", std::string("x&y<z\"'>"));
            x.AttributeRaw("r", "x&y");
            x.EndElement();
        }) << QByteArray("<a e=\"x&amp;y&lt;z&quot;&apos;&gt;\" r=\"x&y\"/>");
        QTest::newRow("text element escaped") << Script([](CXmlStream &x) {
            x.TextElement("dc:creator", "Tom & <Jerry>");
        }) << QByteArray("<dc:creator>Tom &amp; &lt;Jerry&gt;</dc:creator>");
        // Characters XML cannot carry take the spreadsheet's own form; a text that
        // already looks like that form keeps its underscore; line ends and tabs
        // survive attribute normalisation as character references.
        QTest::newRow("control characters") << Script([](CXmlStream &x) {
            // The explicit length of 13 keeps the embedded NUL, which would otherwise end the
            // literal early. The NUL comes out as _x0000_.
            x.WriteEscaped(std::string("a\x01" "b\x1f" "c\td\ne\rf\0g", 13));
        }) << QByteArray("a_x0001_b_x001F_c&#9;d&#10;e&#13;f_x0000_g");
        // In the first token the underscore becomes _x005F_, so a reader restores the literal
        // text. _x12_ has too few hex digits and a_b has no x, so both stay as written.
        QTest::newRow("literal escape form") << Script([](CXmlStream &x) {
            x.WriteEscaped("_x0041_ _x12_ a_b");
        }) << QByteArray("_x005F_x0041_ _x12_ a_b");
        // The two non-characters become _xFFFE_ and _xFFFF_; the other multi-byte sequences,
        // including the four-byte one, pass through unchanged.
        QTest::newRow("non-characters and utf8") << Script([](CXmlStream &x) {
            x.WriteEscaped("\xce\xbc\xef\xbf\xbe\xef\xbf\xbf\xef\xbf\xbd\xf0\x9f\x94\x8b");
        }) << QByteArray("\xce\xbc_xFFFE__xFFFF_\xef\xbf\xbd\xf0\x9f\x94\x8b");
    }
    void elements()
    {
        QFETCH(Script, script);
        QFETCH(QByteArray, body);
        QTemporaryDir dir;
        const std::string path = dir.filePath("part.xml").toStdString();
        {
            // The inner scope ends the stream's life before the file is read back and compared.
            CXmlStream xml(path);
            script(xml);
            QVERIFY(xml.Close());
        }
        QCOMPARE(ReadFile(path), kDeclaration + body);
    }

    void largePartIsComplete()
    {
        // Well beyond the stream's buffer, so that flushing in the middle is exercised.
        QTemporaryDir dir;
        const std::string path = dir.filePath("big.xml").toStdString();
        CXmlStream xml(path);
        xml.BeginElement("r");
        for (int i = 0; i < 20000; ++i)
            xml.IntElement("v", uint64_t(i));
        QVERIFY(xml.Close());
        const QByteArray data = ReadFile(path);
        // The tail proves that the last buffered bytes and the root's end tag were written at
        // Close. The child count proves that no flush dropped or repeated an element.
        QVERIFY(data.endsWith("<v>19998</v><v>19999</v></r>"));
        QVERIFY(XlsxTest::Parse(data).documentElement().childNodes().count() == 20000);
    }

    void failuresAreReported()
    {
        // The folder does not exist, so opening fails. Writing to the failed stream is still
        // permitted, and Close reports the failure.
        CXmlStream missing("/nonexistent-folder/part.xml");
        missing.BeginElement("a");
        QVERIFY(!missing.IsOpen());
        QVERIFY(!missing.Close());

        // A full disk: the data is lost at the flush, and Close says so.
        CXmlStream full("/dev/full");
        // Opening /dev/full succeeds; only the write at the flush fails, with no space left.
        QVERIFY(full.IsOpen());
        full.BeginElement("a");
        QVERIFY(!full.Close());
    }

    void tempTreeMakesAndRemovesEverything()
    {
        QTemporaryDir base;
        // The base ends in a slash, yet the root checked below has a single slash before xlsx_.
        CTempTree tree(base.path().toStdString() + "/");
        // The root stays empty until a part is registered, so the folder is made lazily.
        QVERIFY(tree.Root().empty());
        // RegisterPart creates the root and every folder on the part's path, then returns the full
        // file path.
        const std::string sheet = tree.RegisterPart("/xl/worksheets/sheet1.xml");
        const std::string root = tree.Root();
        QVERIFY(QString::fromStdString(root).startsWith(base.path() + "/xlsx_"));
        QCOMPARE(sheet, root + "/xl/worksheets/sheet1.xml");
        // The root is created for its owner only: read, write and search, with nothing for group
        // or others.
        QVERIFY(QFileInfo(QString::fromStdString(root)).permissions() == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));
        QVERIFY(QDir(QString::fromStdString(root + "/xl/worksheets")).exists());
        tree.RegisterPart("/xl/worksheets/sheet1.xml");
        tree.RegisterPart("/[Content_Types].xml");
        // Registering sheet1 twice records it once, and Parts keeps the order of first
        // registration.
        QCOMPARE(tree.Parts(), (std::vector<std::string>{"/xl/worksheets/sheet1.xml", "/[Content_Types].xml"}));

        // Folders that exist already are fine and recorded by nobody.
        QVERIFY(tree.MakeDirs(root + "/xl/worksheets/sheet2.xml"));

        // Creating each part as an empty file gives RemoveAll files as well as folders to delete.
        for (const std::string &part : tree.Parts())
            QVERIFY(QFile(QString::fromStdString(root + part)).open(QIODevice::WriteOnly));
        QVERIFY(QFile::exists(QString::fromStdString(root + "/[Content_Types].xml")));

        // A second tree under the same base gets a folder of its own.
        CTempTree other(base.path().toStdString());
        // This base has no trailing slash, yet it gets a distinct root.
        other.RegisterPart("/a.xml");
        QVERIFY(other.Root() != root);

        tree.RemoveAll();
        other.RemoveAll();
        QVERIFY(tree.Parts().empty());
        // No entry is left under the base, not even a hidden one, so RemoveAll deletes the files,
        // the folders and both roots, and empties Parts.
        QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void tempTreeWithoutBaseFolder()
    {
        CTempTree tree("/nonexistent-folder");
        // Without the base folder the root cannot be made, so RegisterPart returns an empty path
        // and records nothing.
        QCOMPARE(tree.RegisterPart("/xl/styles.xml"), std::string());
        QVERIFY(tree.Parts().empty());
    }
};

QTEST_APPLESS_MAIN(TestXlsxStream)
#include "tst_xlsxstream.moc"
