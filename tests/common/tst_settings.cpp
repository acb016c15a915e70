/*
 * Tests the INI settings layer and its readers against real files in Qt's test-mode config folder.
 * initTestCase enables test mode and sets the application name, which the folder and file name are
 * built from. init deletes the file before each test, so each test starts with nothing stored. The
 * tests cover the file's location, the language table, the colour themes ColorsAgent stores, and
 * the readers boundedValue, boolValue, placeValue and colorValue fed hand-edited or malformed
 * values.
 */
#include "ColorsAgent.h"
#include "Languages.h"
#include "Settings.h"
#include "SettingsFile.h"

#include <QStandardPaths>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode sends the standard locations to a separate test folder, so init never removes
        // the user's real settings file.
        QStandardPaths::setTestModeEnabled(true);
        // The application name appears twice in the path: once as the folder and once as the file
        // name.
        QCoreApplication::setApplicationName(QStringLiteral("A"));
    }
    void init() { QFile::remove(Settings::filePath()); }

    void pathAndFolder()
    {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QCOMPARE(Settings::folder(), base + "/Korvanite/A/");
        QCOMPARE(Settings::filePath(), base + "/Korvanite/A/A.ini");
        {
            // The inner scope destroys this Settings object, which writes the value to disk before
            // the file's existence is checked.
            Settings s;
            QCOMPARE(s.fileName(), Settings::filePath());
            QCOMPARE(s.format(), QSettings::IniFormat);
            QCOMPARE(s.value("Main/missing", 42).toInt(), 42); // missing file → defaults
            s.setValue("Main/save-path", "x");
        }
        QVERIFY(QFile::exists(Settings::filePath()));
        Settings again;
        QCOMPARE(again.value("Main/save-path").toString(), QStringLiteral("x"));
    }

    void languageTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("English") << 0 << "English" << "en";
        QTest::newRow("Ukrainian") << 1 << QString::fromUtf8("Українська") << "uk";
        // Indices outside the table, above or below it, fall back to English.
        QTest::newRow("stored index too large") << 7 << "English" << "en";
        QTest::newRow("stored index negative") << -1 << "English" << "en";
    }
    void languageTable()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(languageName(index), name);
        QCOMPARE(languageCode(index), code);
    }

    void colourDefaultsAndKeys_data()
    {
        QTest::addColumn<int>("dark");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void colourDefaultsAndKeys()
    {
        QFETCH(int, dark);
        const QString group = QStringLiteral("Options/") + (dark ? "Dark" : "Light");
        {
            // The test expects red, blue and green for each of the three kinds and a white
            // background. Leaving this scope must store them, because the Settings below reads
            // them from the file.
            ColorsAgent agent(dark);
            for (int kind = 0; kind < 3; ++kind)
                QCOMPARE(agent.colorSet(kind), (QList<QColor>{Qt::red, Qt::blue, Qt::green}));
            QCOMPARE(agent.background(), QColor(Qt::white));
        }
        // A fresh file gets the ten keys of the theme, nothing of the other theme.
        Settings s;
        s.beginGroup(group);
        // Ten keys: three channel, three report and three mouse colours, plus the background.
        QCOMPARE(s.childKeys().size(), 10);
        for (const char* key : {"channel_0", "channel_1", "channel_2", "report_0", "report_1", "report_2",
                                "mouse_0", "mouse_1", "mouse_2", "background"})
            QVERIFY2(s.contains(key), key);
        // Colours are stored as lowercase #rrggbb text.
        QCOMPARE(s.value("channel_1").toString(), QStringLiteral("#0000ff"));
        QCOMPARE(s.value("background").toString(), QStringLiteral("#ffffff"));
        s.endGroup();
        // Only the chosen theme's group exists under Options.
        QCOMPARE(s.childGroups(), QStringList{"Options"});
        s.beginGroup("Options");
        QCOMPARE(s.childGroups(), QStringList{dark ? "Dark" : "Light"});
    }

    void colourEditsPersistAndUnchangedAgentsWriteNothing()
    {
        { ColorsAgent first(0); } // stores the defaults
        {
            // Heap allocation lets the test choose the destruction order. The bystander loaded the
            // same defaults and is deleted after the editor, yet must not overwrite the editor's
            // saved edits.
            auto* editor = new ColorsAgent(0);
            auto* bystander = new ColorsAgent(0);
            editor->color(ColorsAgent::Report, 2) = QColor("#123456");
            editor->background() = QColor("#202020");
            delete editor;
            // The bystander goes last but changed nothing, so the edit survives.
            delete bystander;
        }
        ColorsAgent reader(0);
        QCOMPARE(reader.color(ColorsAgent::Report, 2), QColor("#123456"));
        QCOMPARE(reader.background(), QColor("#202020"));

        // The contents and modification time are captured, with a 20 ms wait first, so any rewrite
        // would show a later time.
        const QDateTime before = QFileInfo(Settings::filePath()).lastModified();
        QTest::qWait(20);
        QFile f(Settings::filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray contents = f.readAll();
        f.close();
        { ColorsAgent unchanged(0); }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contents);
        QCOMPARE(QFileInfo(Settings::filePath()).lastModified(), before);
    }

    // A hand-edited, cut-off or foreign file: every value read through the two helpers
    // is one the program can use, else the caller's fallback.
    void editedValues_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: the key is missing
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("read");     // the fallback is 20
        QTest::newRow("missing") << QVariant() << qint64(0) << qint64(100) << qint64(20);
        QTest::newRow("in range") << QVariant(QStringLiteral("42")) << qint64(0) << qint64(100) << qint64(42);
        // Both bounds are inclusive: 100 with a maximum of 100 is kept.
        QTest::newRow("the bounds themselves") << QVariant(QStringLiteral("100")) << qint64(0) << qint64(100)
                                               << qint64(100);
        QTest::newRow("negative") << QVariant(QStringLiteral("-5")) << qint64(0) << qint64(100) << qint64(20);
        QTest::newRow("huge") << QVariant(QStringLiteral("1000000000")) << qint64(0) << qint64(100) << qint64(20);
        // A number too large for 64 bits gives the fallback rather than a wrapped or clamped
        // value.
        QTest::newRow("past 64 bits") << QVariant(QStringLiteral("99999999999999999999")) << qint64(0)
                                      << qint64(100) << qint64(20);
        QTest::newRow("text") << QVariant(QStringLiteral("abc")) << qint64(0) << qint64(100) << qint64(20);
        // A number followed by text is rejected as a whole, not read up to the first letter.
        QTest::newRow("number then text") << QVariant(QStringLiteral("12abc")) << qint64(0) << qint64(100)
                                          << qint64(20);
        QTest::newRow("empty") << QVariant(QString()) << qint64(0) << qint64(100) << qint64(20);
        QTest::newRow("fraction") << QVariant(QStringLiteral("2.5")) << qint64(0) << qint64(100) << qint64(20);
        // A value that is not a single string, here a list, also gives the fallback.
        QTest::newRow("list") << QVariant(QStringList{"1", "2"}) << qint64(0) << qint64(100) << qint64(20);
        // The bounds can exceed 32 bits, as a millisecond timestamp does.
        QTest::newRow("64-bit time") << QVariant(QStringLiteral("1700000000000")) << qint64(0)
                                     << qint64(1800000000000) << qint64(1700000000000);
    }
    void editedValues()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, minimum);
        QFETCH(qint64, maximum);
        {
            Settings s;
            // An invalid QVariant leaves the key absent, which is the missing case.
            if (stored.isValid())
                s.setValue("Main/value", stored);
        }
        // A fresh Settings reads the value back from the file written by the scope above.
        const Settings s;
        QTEST(boundedValue(s, QStringLiteral("Main/value"), 20, minimum, maximum), "read");
    }

    // Switches and window places as a hand-edited or hostile file holds them: only what
    // the program writes ("true", "false", a place a widget can have) is taken.
    void editedSwitchesAndPlaces_data()
    {
        QTest::addColumn<QByteArray>("line"); // the value's text in the file
        QTest::addColumn<int>("on");          // -1: the fallback
        QTest::addColumn<QRect>("place");
        QTest::newRow("true") << QByteArray("true") << 1 << QRect();
        QTest::newRow("false") << QByteArray("false") << 0 << QRect();
        QTest::newRow("a word") << QByteArray("banana") << -1 << QRect();
        // Only the exact lowercase words true and false count; a 1, capitals or a list give the
        // caller's fallback.
        QTest::newRow("a number") << QByteArray("1") << -1 << QRect();
        QTest::newRow("capitals") << QByteArray("TRUE") << -1 << QRect();
        QTest::newRow("empty") << QByteArray("") << -1 << QRect();
        QTest::newRow("a list") << QByteArray("true, false") << -1 << QRect();
        // @Rect(x y width height) is QSettings' INI text for a QRect.
        QTest::newRow("a place") << QByteArray("@Rect(10 20 300 400)") << -1 << QRect(10, 20, 300, 400);
        // Negative coordinates are kept, as for a screen left of or above the primary one.
        QTest::newRow("a place left of the primary screen") << QByteArray("@Rect(-1900 -50 300 400)") << -1
                                                             << QRect(-1900, -50, 300, 400);
        // Rectangles with an edge at the limits of int are refused, even when the rest of the
        // rectangle is ordinary.
        QTest::newRow("left edge at the least int") << QByteArray("@Rect(-2147483648 0 100 100)") << -1 << QRect();
        QTest::newRow("width past int") << QByteArray("@Rect(-2147483648 0 2147483647 100)") << -1 << QRect();
        QTest::newRow("top at the largest int") << QByteArray("@Rect(0 2147483647 100 100)") << -1 << QRect();
        // Empty and negative sizes are refused.
        QTest::newRow("no size") << QByteArray("@Rect(10 10 0 0)") << -1 << QRect();
        QTest::newRow("negative size") << QByteArray("@Rect(10 10 -5 -5)") << -1 << QRect();
        // A width of 16777216, one more than QWIDGETSIZE_MAX, is refused.
        QTest::newRow("wider than a widget") << QByteArray("@Rect(0 0 16777216 10)") << -1 << QRect();
        // A stored QSize is not accepted as a place.
        QTest::newRow("a size") << QByteArray("@Size(10 10)") << -1 << QRect();
    }
    void editedSwitchesAndPlaces()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, on);
        QFETCH(QRect, place);
        // The file is written as raw INI text, so the readers see the value exactly as typed, with
        // no quoting added by QSettings.
        QVERIFY(writeSettingsFile("[Main]\nvalue=" + line + "\n"));
        const Settings s;
        // Checking with both fallbacks tells a fallback apart from a parsed value that happens to
        // equal it.
        for (bool fallback : {false, true})
            QCOMPARE(boolValue(s, QStringLiteral("Main/value"), fallback), on < 0 ? fallback : on == 1);
        QCOMPARE(boolValue(s, QStringLiteral("Main/missing"), true), true);
        QCOMPARE(placeValue(s, QStringLiteral("Main/value")), place);
        QCOMPARE(placeValue(s, QStringLiteral("Main/missing")), QRect());
    }

    void editedColours_data()
    {
        QTest::addColumn<QString>("stored"); // null: the key is missing
        QTest::addColumn<QColor>("read");    // the fallback is red
        QTest::newRow("missing") << QString() << QColor(Qt::red);
        QTest::newRow("hex") << "#123456" << QColor("#123456");
        // SVG colour names are accepted as QColor parses them.
        QTest::newRow("SVG name") << "navy" << QColor("navy");
        QTest::newRow("no colour") << "banana" << QColor(Qt::red);
        QTest::newRow("cut-off hex") << "#12" << QColor(Qt::red);
        QTest::newRow("empty") << "" << QColor(Qt::red);
    }
    void editedColours()
    {
        QFETCH(QString, stored);
        {
            Settings s;
            // A null string leaves the key absent, while an empty string is stored as an empty
            // value.
            if (!stored.isNull())
                s.setValue("Main/colour", stored);
        }
        const Settings s;
        QTEST(colorValue(s, QStringLiteral("Main/colour"), Qt::red), "read");
    }

    // A stored text that names no colour gives that entry's default, which is also what
    // the theme writes back: not an invalid colour that draws and is stored as black.
    void colourInvalidStoredText()
    {
        {
            Settings s;
            s.setValue("Options/Light/mouse_0", "not a colour");
            s.setValue("Options/Light/channel_1", "#12");
            s.setValue("Options/Light/background", "banana");
        }
        {
            // MouseHint 0 defaults to red, Chart 1 to blue and the background to white, matching
            // the defaults checked in colourDefaultsAndKeys.
            ColorsAgent agent(0);
            QCOMPARE(agent.color(ColorsAgent::MouseHint, 0), QColor(Qt::red));
            QCOMPARE(agent.color(ColorsAgent::Chart, 1), QColor(Qt::blue));
            QCOMPARE(agent.background(), QColor(Qt::white));
            // save() writes the defaults back in place of the unreadable text, as the reads below
            // confirm.
            agent.save();
        }
        Settings s;
        QCOMPARE(s.value("Options/Light/mouse_0").toString(), QStringLiteral("#ff0000"));
        QCOMPARE(s.value("Options/Light/channel_1").toString(), QStringLiteral("#0000ff"));
        QCOMPARE(s.value("Options/Light/background").toString(), QStringLiteral("#ffffff"));
    }

    void colourChannelRule_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("column");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        // Channels wrap modulo three onto the set's columns; any negative channel takes the first
        // column.
        QTest::newRow("3 wraps to first") << 3 << 0;
        QTest::newRow("4 is 4 mod 3") << 4 << 1;
        QTest::newRow("negative → first") << -1 << 0;
        QTest::newRow("-2 → first") << -2 << 0;
    }
    void colourChannelRule()
    {
        QFETCH(int, channel);
        QFETCH(int, column);
        ColorsAgent agent(1);
        // Distinct colours fill the set. The comparison below uses addresses, so color() must
        // return a reference into colorSet's list.
        agent.colorSet(0) = {QColor("#000001"), QColor("#000002"), QColor("#000003")};
        QCOMPARE(&agent.color(0, channel), &agent.colorSet(0)[column]);
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
