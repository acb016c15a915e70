/*
 * Tests that CWorkbook saves workbooks an outside checker can read. Each test builds sheets row by
 * row through NewWorksheet, OpenRow and PutCell, and saves once. It then runs a Python script
 * (openpyxl or zipfile) on the result and compares the script's JSON answer with what was written.
 * Progress callbacks and a Qt message handler record into file-level globals that init clears
 * before every test, so the recorded order is the order the save produced. Saves that compress on
 * workers are compared with saves that compress in turn, with threads refused in a child run of
 * this same executable. Every test ends by asserting that no xlsx_ entry is left in the TEMP
 * folder.
 */
#include "RefusedThreads.h"
#include "Workbook.h"
#include "XlsxTestUtil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Xlsx;

namespace {

// Filled by RecordProgress and CancelAtFirstProgress in call order; init clears it, so each test
// sees only the fractions of its own saves.
std::vector<double> g_progress;
void RecordProgress(double fraction)
{
    g_progress.push_back(fraction);
}

// The workbook that CancelAtFirstProgress cancels. It is set only around the first save in
// compressionOnWorkers and reset to null right after, so a later callback only records.
CWorkbook *g_cancelling = nullptr;
void CancelAtFirstProgress(double fraction)
{
    g_progress.push_back(fraction);
    if (g_cancelling)
        g_cancelling->CancelSave();
}

QStringList g_messages;
// Installed as the Qt message handler during the save in packageLayoutAndProgress, so the save's
// log lines can be counted and their order checked.
void RecordMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}

// Runs a checker script with the system Python and returns what it printed as JSON.
QJsonValue RunPython(const QString &script, const QStringList &arguments)
{
    QProcess python;
    // With -c, sys.argv[1] inside the script is the first element of arguments, here always the
    // workbook path.
    python.start("/usr/bin/python3", QStringList{"-c", script} + arguments);
    // A run longer than 60 seconds or a nonzero exit logs stderr and yields an undefined value, so
    // the caller's isEmpty or isNull check on the result fails.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return QJsonValue();
    }
    // Only the value under "result" is returned; output that is not a JSON object also gives an
    // undefined value.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object().value("result");
}

// Reports every cell of every sheet as a [value, data type] pair, the core properties, and the
// number format and font of the first sheet's A2, which is the first numeric cell.
const char *const kOpenpyxlScript = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for ws in book.worksheets:
    rows = []
    for row in ws.iter_rows():
        rows.append([[c.value, c.data_type] for c in row])
    sheets.append({"title": ws.title, "rows": rows})
cell = book.worksheets[0]["A2"]
print(json.dumps({"result": {
    "sheets": sheets,
    "creator": book.properties.creator,
    "lastModifiedBy": book.properties.lastModifiedBy,
    "created": book.properties.created.isoformat(),
    "modified": book.properties.modified.isoformat(),
    "numberFormat": cell.number_format,
    "font": [cell.font.name, cell.font.sz]}}))
)";

// Reports the entry names in archive order, the distinct entry times sorted, testzip's first bad
// entry (JSON null when every CRC checks) and the text of docProps/core.xml, which is empty when
// that entry is absent.
const char *const kZipScript = R"(
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    times = sorted({"%04d-%02d-%02d %02d:%02d:%02d" % i.date_time for i in z.infolist()})
    core = z.read("docProps/core.xml").decode() if "docProps/core.xml" in z.namelist() else ""
    print(json.dumps({"result": {"names": z.namelist(), "bad": z.testzip(), "times": times, "core": core}}))
)";

// What workbooks left in the temporary folder (the test's own output folders live there too).
QStringList TemporaryEntries()
{
    // Lists names starting with xlsx_ in the folder that TEMP names, hidden ones included; tests
    // compare the list with an empty one after their saves.
    return QDir(qEnvironmentVariable("TEMP")).entryList({"xlsx_*"}, QDir::AllEntries | QDir::Hidden);
}

// 2023-11-14 22:13:21 UTC, odd so that the entries' two-second steps show.
constexpr int64_t kSaveTime = 1700000001;

// The archive's date and time of kSaveTime: local time, seconds in two-second steps.
QString SaveTimeInZip()
{
    // Converted to local time, because the archive entries' times are compared in local time.
    QDateTime local = QDateTime::fromSecsSinceEpoch(kSaveTime, Qt::LocalTime);
    // Drops an odd second, so a time ending in 21 seconds becomes 20 and one ending in 20 stays.
    local = local.addSecs(-(local.time().second() % 2));
    return local.toString("yyyy-MM-dd hh:mm:ss");
}

// Set in the child process of refusedWorkersSaveTheSameWorkbook: the path it saves to.
const char *const kSaveOnWorkersVariable = "TALVO_SAVE_ON_WORKERS";

// Three sheets of numbers large enough to be compressed on workers, each finished as the
// next one fills.
bool SaveNumberBook(const std::string &path, unsigned workers)
{
    CWorkbook book;
    // With 1 every part is compressed in turn. refusedWorkersSaveTheSameWorkbook compares a
    // 1-worker file with a 4-worker file byte for byte, and the fixed save time below keeps the
    // two comparable.
    book.SetSaveWorkers(workers);
    book.SetSaveTime(kSaveTime);
    for (int s = 0; s < 3; ++s) {
        CWorksheet &sheet = book.NewWorksheet(CDualString());
        // 3000 rows of 4 numbers, 12000 cells per sheet; each value differs by row, column and
        // sheet.
        for (int row = 0; row < 3000; ++row) {
            sheet.OpenRow();
            for (int column = 0; column < 4; ++column)
                sheet.PutCell(row * 0.0001 + column * 1.5 + s);
        }
        book.CompleteWorksheet(sheet);
    }
    return book.Save(path);
}

// Keeps each element's text; elements that are not strings become empty strings.
QStringList ToStrings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &v : value.toArray())
        list << v.toString();
    return list;
}

} // namespace

class TestXlsxWorkbook : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The globals outlive each test function, so one test's callbacks and log lines must not
        // reach the next.
        g_progress.clear();
        g_messages.clear();
    }

    void spreadsheetReadsTheWorkbook()
    {
        QTemporaryDir out;
        const QString path = out.filePath("book.xlsx");
        // A character outside the Basic Multilingual Plane, which takes four bytes in UTF-8.
        const std::wstring emoji = L"\U0001F50B battery";
        qint64 before = 0;
        qint64 after = 0;
        {
            // A creator with XML-special characters, which must come back unescaped as both
            // creator and lastModifiedBy.
            CWorkbook book(CDualString(std::wstring(L"Tom & <Jerry>")));
            CWorksheet &first = book.NewWorksheet(CDualString(std::string("0s-60s")));
            first.OpenRow();
            // One encoding case per text: XML escapes, a non-Latin letter, a control character,
            // the non-BMP emoji, leading and trailing spaces, and a literal that looks like the
            // _xHHHH_ escape.
            for (const std::wstring &text : {std::wstring(L"A & B"), std::wstring(L"x<y"),
                                             std::wstring(L"#0, \u03bcA"), std::wstring(L"bell\u0007!"),
                                             emoji, std::wstring(L" padded "), std::wstring(L"_x0041_")})
                first.PutCell(ToUtf8(text));
            first.OpenRow();
            // Doubles that must survive the round trip: 1/3 needs full precision, -2.5e-300 a tiny
            // exponent, 1e21 a large one; the NaN must become an empty cell.
            first.PutCell(0.1);
            first.PutCell(1.0 / 3);
            first.PutCell(-2.5e-300);
            first.PutCell(1e21);
            first.PutCell(std::nan(""));
            first.PutCell(7.0);
            CWorksheet &second = book.NewWorksheet(CDualString(std::wstring(L"\u0427\u0430\u0441 & <t>")));
            second.OpenRow();
            second.PutCell(std::string("A & B"));
            // Whole seconds before and after the save; the created property must fall between
            // them.
            before = QDateTime::currentSecsSinceEpoch();
            QVERIFY(book.Save(path.toStdString()));
            after = QDateTime::currentSecsSinceEpoch();
        }
        const QJsonObject result = RunPython(kOpenpyxlScript, {path}).toObject();
        QVERIFY(!result.isEmpty());
        const QJsonArray sheets = result.value("sheets").toArray();
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets[0].toObject().value("title").toString(), QString("0s-60s"));
        QCOMPARE(sheets[1].toObject().value("title").toString(), QString::fromWCharArray(L"\u0427\u0430\u0441 & <t>"));

        const QJsonArray rows = sheets[0].toObject().value("rows").toArray();
        QCOMPARE(rows.size(), 2);
        // The checker hands a control character back in the spreadsheet's "_xHHHH_"
        // form, and a text that merely looks like that form unchanged.
        const QJsonArray texts = rows[0].toArray();
        const QStringList expectedTexts{"A & B", "x<y", QString::fromWCharArray(L"#0, \u03bcA"),
                                        "bell_x0007_!", QString::fromStdWString(emoji), " padded ",
                                        "_x0041_"};
        QCOMPARE(texts.size(), expectedTexts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(texts[i].toArray()[0].toString(), expectedTexts[i]);
            QCOMPARE(texts[i].toArray()[1].toString(), QString("s"));
        }
        const QJsonArray numbers = rows[1].toArray();
        const double expectedNumbers[] = {0.1, 1.0 / 3, -2.5e-300, 1e21};
        // The four finite values compare exactly, each with the numeric type "n"; the NaN and 7.0
        // cells are checked after.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(numbers[i].toArray()[0].toDouble(), expectedNumbers[i]);
            QCOMPARE(numbers[i].toArray()[1].toString(), QString("n"));
        }
        QVERIFY(numbers[4].toArray()[0].isNull()); // not a number: an empty cell
        QCOMPARE(numbers[5].toArray()[0].toDouble(), 7.0);

        QCOMPARE(result.value("creator").toString(), QString("Tom & <Jerry>"));
        QCOMPARE(result.value("lastModifiedBy").toString(), QString("Tom & <Jerry>"));
        // Without a time given, the save's own moment.
        QDateTime created = QDateTime::fromString(result.value("created").toString(), Qt::ISODate);
        // The checker's string has no zone; marking it UTC lets it be compared with the epoch
        // seconds taken around the save.
        created.setTimeSpec(Qt::UTC);
        QVERIFY2(created.toSecsSinceEpoch() >= before && created.toSecsSinceEpoch() <= after,
                 qPrintable(result.value("created").toString()));
        // Created and modified are the same moment.
        QCOMPARE(result.value("modified").toString(), result.value("created").toString());
        // A2 holds 0.1, and its style must carry the 0.00 format and an 11-point Calibri font.
        QCOMPARE(result.value("numberFormat").toString(), QString("0.00"));
        QCOMPARE(result.value("font").toArray()[0].toString(), QString("Calibri"));
        QCOMPARE(result.value("font").toArray()[1].toDouble(), 11.0);
        QCOMPARE(TemporaryEntries(), QStringList());
    }

    void packageLayoutAndProgress()
    {
        QTemporaryDir out;
        const QString path = out.filePath("book.xlsx");
        // Captures log lines only while this save runs; the earlier handler comes back right after
        // it.
        const QtMessageHandler previous = qInstallMessageHandler(RecordMessage);
        {
            CWorkbook book;
            book.SetProgressCallback(RecordProgress);
            book.SetSaveTime(kSaveTime);
            for (const char *title : {"0s-60s", "60s-120s"}) {
                CWorksheet &sheet = book.NewWorksheet(CDualString(std::string(title)));
                sheet.OpenRow();
                sheet.PutCell(std::string("Time, sec"));
                sheet.OpenRow();
                sheet.PutCell(1.0);
            }
            QVERIFY(book.Save(path.toStdString()));
        }
        qInstallMessageHandler(previous);

        const QJsonObject zip = RunPython(kZipScript, {path}).toObject();
        QVERIFY(zip.value("bad").isNull());
        // The exact order of all eleven entries is checked, with the sheets first and
        // xl/workbook.xml last.
        QCOMPARE(ToStrings(zip.value("names")),
                 QStringList({"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "docProps/core.xml",
                              "_rels/.rels", "docProps/app.xml", "[Content_Types].xml", "xl/theme/theme1.xml",
                              "xl/sharedStrings.xml", "xl/styles.xml", "xl/_rels/workbook.xml.rels",
                              "xl/workbook.xml"}));
        // Only one distinct time across all entries: each entry carries the given save time.
        QCOMPARE(ToStrings(zip.value("times")), QStringList(SaveTimeInZip()));
        // core.xml holds the moment in UTC with a Z suffix, while the zip entry times are local.
        QVERIFY(zip.value("core").toString().contains(
            "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2023-11-14T22:13:21Z</dcterms:created>"
            "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2023-11-14T22:13:21Z</dcterms:modified>"));
        // One progress call per entry, so 11 calls rising by 1/11 (the third is 3/11), and the
        // last is compared with == so that it is exactly 1.0.
        QCOMPARE(g_progress.size(), size_t(11));
        for (size_t i = 0; i < g_progress.size(); ++i)
            QCOMPARE(g_progress[i], double(i + 1) / 11);
        QVERIFY(g_progress.back() == 1.0);

        // Eleven ZipAdd lines carry two numbers and one carries a single number; only the counts
        // of each form are checked, not the numbers.
        QCOMPARE(g_messages.filter(QRegularExpression("^CWorkbook::Save ZipAdd \\d+ \\d+$")).size(), 11);
        QCOMPARE(g_messages.filter(QRegularExpression("^CWorkbook::Save ZipAdd \\d+$")).size(), 1);
        QStringList steps;
        // Every other log line contributes its second word, and those words must come in exactly
        // this order.
        for (const QString &message : g_messages)
            if (!message.startsWith("CWorkbook::Save ZipAdd"))
                steps << message.section(' ', 1, 1);
        QCOMPARE(steps, QStringList({"start", "core", "m_worksheets", "other", "CreateZip", "CloseZip"}));
        QCOMPARE(TemporaryEntries(), QStringList());
    }

    // Large parts compressed on worker threads: the finished sheets while others fill,
    // the rest during the save. A worker whose scratch file cannot be written fails the
    // save; a cancel from the progress callback stops the
    // workers; nothing is left behind either way.
    void compressionOnWorkers_data()
    {
        QTest::addColumn<unsigned>("workers");
        QTest::addColumn<bool>("scratchFails");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("saved");
        // One worker compresses every part in turn and four compress on threads; only the last two
        // rows expect the save to fail.
        QTest::newRow("in turn") << 1u << false << false << true;
        QTest::newRow("workers") << 4u << false << false << true;
        QTest::newRow("worker cannot write") << 4u << true << false << false;
        QTest::newRow("cancelled") << 4u << false << true << false;
    }

    void compressionOnWorkers()
    {
        QFETCH(unsigned, workers);
        QFETCH(bool, scratchFails);
        QFETCH(bool, cancel);
        QFETCH(bool, saved);
        // /dev/full accepts writes only to fail them for lack of space, which is how a worker's
        // scratch write is made to fail.
        if (scratchFails && !QFile::exists("/dev/full"))
            QSKIP("no /dev/full here");
        QTemporaryDir out;
        const QString path = out.filePath("book.xlsx");
        {
            CWorkbook book;
            book.SetSaveWorkers(workers);
            book.SetSaveTime(kSaveTime);
            // Only the cancel row lets the callback cancel this workbook.
            g_cancelling = cancel ? &book : nullptr;
            book.SetProgressCallback(cancel ? CancelAtFirstProgress : RecordProgress);
            std::vector<CWorksheet *> sheets;
            for (int s = 0; s < 3; ++s)
                sheets.push_back(&book.NewWorksheet(CDualString()));
            // A link planted at the path of sheet2's compressed scratch data before the sheet
            // fills, so the worker compressing it writes into /dev/full.
            if (scratchFails)
                QVERIFY(QFile::link("/dev/full", QString::fromStdString(book.TempTree().Root()
                                                                        + "/xl/worksheets/sheet2.xml.deflate")));
            for (int s = 0; s < 3; ++s) {
                for (int row = 0; row < 3000; ++row) {
                    sheets[size_t(s)]->OpenRow();
                    for (int column = 0; column < 4; ++column)
                        sheets[size_t(s)]->PutCell(row * 0.0001 + column * 1.5 + s);
                }
                // The last sheet is left to Save where the save is to fail.
                if (s < 2 || saved)
                    book.CompleteWorksheet(*sheets[size_t(s)]);
            }
            // True only for the first two rows.
            QCOMPARE(book.Save(path.toStdString()), saved);
            // Cleared so the callback cannot cancel again; the second Save must fail whether the
            // first one succeeded or failed.
            g_cancelling = nullptr;
            QVERIFY(!book.Save(out.filePath("again.xlsx").toStdString()));
        }
        // A failed save leaves no target file.
        QCOMPARE(QFile::exists(path), saved);
        QCOMPARE(TemporaryEntries(), QStringList());
        if (!saved)
            return;
        const QJsonObject zip = RunPython(kZipScript, {path}).toObject();
        QVERIFY(zip.value("bad").isNull());
        // Only the first three names are checked: the sheets stay in order even when they were
        // compressed ahead on workers.
        QCOMPARE(ToStrings(zip.value("names")).mid(0, 3),
                 QStringList({"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml"}));
        // Entries compressed ahead carry the save's moment as those added in turn do.
        QCOMPARE(ToStrings(zip.value("times")), QStringList(SaveTimeInZip()));
        // Progress never goes back and ends exactly at 1.
        QVERIFY(g_progress.size() >= 10);
        QVERIFY(std::is_sorted(g_progress.begin(), g_progress.end()));
        QVERIFY(g_progress.back() == 1.0);
        // The value before the last is below 1, so 1.0 is reached only by the final call.
        QVERIFY(g_progress[g_progress.size() - 2] < 1.0);
    }

    // Where the system will not start a worker (a container's process limit), the save goes
    // on with the workers it has, or compresses every part in turn: the same workbook.
    void refusedWorkersSaveTheSameWorkbook_data()
    {
        // Given to threadsRefusedFrom: per the row names, 1 lets no worker start and 3 lets two
        // start before the third is refused.
        QTest::addColumn<int>("refusedFrom");
        QTest::newRow("no worker starts") << 1;
        QTest::newRow("the third worker does not start") << 3;
    }

    void refusedWorkersSaveTheSameWorkbook()
    {
        QFETCH(int, refusedFrom);
        QTemporaryDir out;
        const QString inTurn = out.filePath("in-turn.xlsx");
        const QString onWorkers = out.filePath("on-workers.xlsx");
        // The reference file, saved in this process with one worker.
        QVERIFY(SaveNumberBook(inTurn.toStdString(), 1));
        // The child gets an environment that refuses threads from the given one on; the variable
        // added next makes main save a four-worker book to onWorkers instead of running the tests.
        QProcessEnvironment environment = threadsRefusedFrom(refusedFrom);
        environment.insert(kSaveOnWorkersVariable, onWorkers);
        QProcess child;
        child.setProcessEnvironment(environment);
        // /proc/self/exe runs this same test executable again.
        child.start("/proc/self/exe", {});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // Refused workers must change nothing in the output, down to the last byte.
        QVERIFY(XlsxTest::ReadFile(onWorkers) == XlsxTest::ReadFile(inTurn));
        QCOMPARE(TemporaryEntries(), QStringList());
    }

    void failedSavesLeaveNothingBehind()
    {
        QTemporaryDir out;
        const QString existing = out.filePath("existing.xlsx");
        {
            // Content that each failed save below must leave untouched, as the final checks
            // confirm.
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("previous workbook");
        }

        {
            // The target folder does not exist.
            CWorkbook book;
            book.NewWorksheet(CDualString()).PutCell(1.0);
            // The folder does not exist, so Save fails before anything is created.
            QVERIFY(!book.Save(out.filePath("missing/book.xlsx").toStdString()));
            QCOMPARE(TemporaryEntries(), QStringList());
        }
        {
            // A part that cannot be written completely: the disk is full (or, where
            // there is no full device, the part's name is taken by a folder).
            CWorkbook book;
            book.NewWorksheet(CDualString()).PutCell(1.0);
            const QString styles = QString::fromStdString(book.TempTree().Root() + "/xl/styles.xml");
            QVERIFY(QFile::exists("/dev/full") ? QFile::link("/dev/full", styles) : QDir().mkdir(styles));
            QVERIFY(!book.Save(existing.toStdString()));
            QCOMPARE(TemporaryEntries(), QStringList());
        }
        {
            // A part file vanishes before it is packed: the second add fails.
            CWorkbook book;
            book.SetProgressCallback(RecordProgress);
            book.NewWorksheet(CDualString()).PutCell(1.0);
            book.NewWorksheet(CDualString()).PutCell(2.0);
            QVERIFY(QFile::remove(QString::fromStdString(book.TempTree().Root() + "/xl/worksheets/sheet2.xml")));
            QVERIFY(!book.Save(existing.toStdString()));
            QCOMPARE(g_progress, std::vector<double>{1.0 / 10}); // two sheets without texts: 10 parts
            QCOMPARE(TemporaryEntries(), QStringList());
        }
        {
            // No sheet at all, and a second save of a saved workbook.
            CWorkbook empty;
            // A workbook with no sheet refuses to save.
            QVERIFY(!empty.Save(out.filePath("empty.xlsx").toStdString()));
            CWorkbook book;
            book.NewWorksheet(CDualString()).PutCell(1.0);
            QVERIFY(book.Save(out.filePath("once.xlsx").toStdString()));
            // A workbook saves at most once; the second target must not appear.
            QVERIFY(!book.Save(out.filePath("twice.xlsx").toStdString()));
            QCOMPARE(TemporaryEntries(), QStringList());
        }
        QCOMPARE(XlsxTest::ReadFile(existing), QByteArray("previous workbook"));
        // Only once.xlsx was written besides the prepared file; every failed target, including
        // twice.xlsx, is absent.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList({"existing.xlsx", "once.xlsx"}));
    }
};

int main(int argc, char **argv)
{
    // Child mode for refusedWorkersSaveTheSameWorkbook: it saves with four workers and reports
    // success through the exit code, without running any test.
    if (qEnvironmentVariableIsSet(kSaveOnWorkersVariable))
        return SaveNumberBook(qEnvironmentVariable(kSaveOnWorkersVariable).toStdString(), 4) ? 0 : 1;
    TestXlsxWorkbook test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_xlsxworkbook.moc"
