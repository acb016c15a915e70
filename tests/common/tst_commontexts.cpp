/*
 * Tests the shared user-facing texts: the message box helpers, the lines that name lost stretches
 * of a log, and the Ukrainian translation of these and of the time, unit and dialog texts.
 * answerBox puts a responder in place through setMessageBoxResponder that reads each box instead
 * of showing it, returns a chosen answer, and is then cleared, so no test waits for a user.
 * Translation tests load a QtLanguage_*.qm file from TALVO_BIN_DIR and install it only around the
 * calls under test. They remove it afterwards so that later checks see untranslated text.
 */
#include "LogDamageText.h"
#include "MessageBoxes.h"
#include "ProgressDialog.h"
#include "UnitFormat.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

namespace {
using BoxHelper = int (*)(QWidget*, const QString&, const QString&, QMessageBox::StandardButtons,
                          QMessageBox::StandardButton);

// What a box showed at the moment the responder saw it; icon holds the box's pixmap as an image so
// it can be compared pixel by pixel with a resource.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QImage icon;
    QStringList buttonTexts;
};

// Answers the next box with `answer` and records what it showed.
SeenBox answerBox(BoxHelper helper, QMessageBox::StandardButtons buttons,
                  QMessageBox::StandardButton defaultButton, int answer, int* result)
{
    SeenBox seen;
    // The lambda captures `seen` and `answer` by reference, so it may run only while this call is
    // under way.
    setMessageBoxResponder([&](QMessageBox& box) {
        seen.title = box.windowTitle();
        seen.text = box.text();
        seen.buttons = box.standardButtons();
        // The default QPushButton is mapped back to its standard button; a box without a default
        // leaves NoButton.
        seen.defaultButton = box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton;
        seen.icon = box.iconPixmap().toImage();
        for (QAbstractButton* button : box.buttons())
            seen.buttonTexts << button->text();
        return answer;
    });
    *result = helper(nullptr, QStringLiteral("Title"), QStringLiteral("Question?"), buttons, defaultButton);
    // Clearing the responder before returning keeps a later box from reaching a lambda whose
    // captured locals are gone.
    setMessageBoxResponder(nullptr);
    return seen;
}
} // namespace

// Lets a plain function pointer go into a QTest data column and come back out through QFETCH.
Q_DECLARE_METATYPE(BoxHelper)

class TestCommonTexts : public QObject
{
    Q_OBJECT
private slots:
    void messageBoxes_data()
    {
        QTest::addColumn<BoxHelper>("helper");
        QTest::addColumn<QString>("iconFile");
        // Each helper is paired with the resource icon its box is expected to show.
        QTest::newRow("alert") << BoxHelper(alertBox) << ":/res/alert.png";
        QTest::newRow("information") << BoxHelper(informationBox) << ":/res/information.png";
        QTest::newRow("warning") << BoxHelper(warningBox) << ":/res/warning.png";
    }
    void messageBoxes()
    {
        QFETCH(BoxHelper, helper);
        QFETCH(QString, iconFile);
        int result = 0;
        // Three buttons, with No as the default and Cancel as the answer, keep result, buttons and
        // default apart: a helper that swapped any two of them would fail a comparison.
        const SeenBox seen = answerBox(helper, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                       QMessageBox::No, QMessageBox::Cancel, &result);
        QCOMPARE(result, int(QMessageBox::Cancel));
        QCOMPARE(seen.title, QStringLiteral("Title"));
        QCOMPARE(seen.text, QStringLiteral("Question?"));
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(seen.defaultButton, QMessageBox::No);
        QCOMPARE(seen.icon.size(), QSize(32, 32));
        constexpr QImage::Format format = QImage::Format_ARGB32_Premultiplied;
        // The expected icon is the resource converted to premultiplied ARGB32 and smoothly scaled
        // to 32 by 32 keeping its aspect ratio; the comparison below is exact.
        const QImage own = QImage(iconFile).convertToFormat(format).scaled(32, 32, Qt::KeepAspectRatio,
                                                                          Qt::SmoothTransformation);
        // A null image means the resource path did not load; the message names it.
        QVERIFY2(!own.isNull(), qPrintable(iconFile));
        QCOMPARE(seen.icon.convertToFormat(format), own);
        // Untranslated, the buttons read as Qt labels them.
        QVERIFY(seen.buttonTexts.contains(QStringLiteral("&Yes")));
        QVERIFY(seen.buttonTexts.contains(QStringLiteral("Cancel")));
    }

    // Both programs name a log's stretches that hold no samples from which time to which:
    // the first five one by one, an unreadable one with its reason, the rest counted; in
    // Ukrainian too.
    void lostStretches()
    {
        // Seven stretches, each from 10.223 + i s to 10.48 + i s; only the second (i = 1) is
        // marked unreadable.
        std::vector<LogExtent::Hole> holes;
        for (int i = 0; i < 7; ++i) {
            LogExtent::Hole hole;
            hole.keyBefore = 10.223 + i;
            hole.keyAfter = 10.48 + i;
            hole.unreadable = i == 1;
            holes.push_back(hole);
        }
        const QStringList english = lostStretchLines(holes, QStringLiteral("Input/output error"), 5);
        // With a limit of 5, the first five stretches get a line each and the remaining two share
        // one count line, so there are 6 lines.
        QCOMPARE(english.size(), 6);
        QCOMPARE(english.at(0), QStringLiteral("A stretch of the log is lost: no samples between 10.2230 s and 10.4800 s."));
        // Only the unreadable stretch carries the reason text in its line.
        QCOMPARE(english.at(1), QStringLiteral("A stretch of the log could not be read (Input/output error): no samples "
                                               "between 11.2230 s and 11.4800 s."));
        QCOMPARE(english.at(4), QStringLiteral("A stretch of the log is lost: no samples between 14.2230 s and 14.4800 s."));
        QCOMPARE(english.at(5), QStringLiteral("2 more stretches of the log are lost."));
        // A limit equal to the number of stretches gives one line per stretch and no count line.
        QCOMPARE(lostStretchLines(holes, QString(), 7).size(), 7);
        // No stretches give no lines at all, not even a count of zero.
        QVERIFY(lostStretchLines({}, QString(), 5).isEmpty());

        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral("QtLanguage_uk"), QStringLiteral(TALVO_BIN_DIR)));
        QCoreApplication::installTranslator(&translator);
        // With a limit of 1, only the first stretch, which is readable, is named, so the reason
        // text does not appear; the other six are counted.
        const QStringList ukrainian = lostStretchLines(holes, QStringLiteral("помилка введення-виведення"), 1);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(ukrainian, (QStringList{QString::fromUtf8("Частину журналу втрачено: немає вибірок між 10.2230 с і 10.4800 с."),
                                         QString::fromUtf8("Втрачено ще 6 частин журналу.")}));
    }

    // The stretches counted are said in the plural forms of the language, as the
    // programs' translations give them.
    void lostStretchesCounted_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("more");
        QTest::addColumn<QString>("said");
        QTest::newRow("en 1") << "en" << 1 << "1 more stretch of the log is lost.";
        QTest::newRow("en 2") << "en" << 2 << "2 more stretches of the log are lost.";
        QTest::newRow("en 21") << "en" << 21 << "21 more stretches of the log are lost.";
        // Ukrainian picks its form from the number's last digits: 1 and 21 take one form, 3 and 22
        // another, 5 another; 11 and 14 check that the teens take the same form as 5.
        QTest::newRow("uk 1") << "uk" << 1 << "Втрачено ще 1 частину журналу.";
        QTest::newRow("uk 3") << "uk" << 3 << "Втрачено ще 3 частини журналу.";
        QTest::newRow("uk 5") << "uk" << 5 << "Втрачено ще 5 частин журналу.";
        QTest::newRow("uk 11") << "uk" << 11 << "Втрачено ще 11 частин журналу.";
        QTest::newRow("uk 14") << "uk" << 14 << "Втрачено ще 14 частин журналу.";
        QTest::newRow("uk 21") << "uk" << 21 << "Втрачено ще 21 частину журналу.";
        QTest::newRow("uk 22") << "uk" << 22 << "Втрачено ще 22 частини журналу.";
    }
    void lostStretchesCounted()
    {
        QFETCH(QString, language);
        QFETCH(int, more);
        QFETCH(QString, said);
        // more + 1 default stretches with a limit of 1 give one named line and a count line of
        // `more`.
        const std::vector<LogExtent::Hole> holes(size_t(more + 1));
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral("QtLanguage_") + language, QStringLiteral(TALVO_BIN_DIR)));
        QCoreApplication::installTranslator(&translator);
        const QStringList lines = lostStretchLines(holes, QString(), 1);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1), said);
    }

    // Every text of the common services shows in Ukrainian once the program's
    // Ukrainian translation is installed.
    void ukrainianTexts()
    {
        QTranslator translator;
        QVERIFY2(translator.load(QStringLiteral("QtLanguage_uk"), QStringLiteral(TALVO_BIN_DIR)),
                 "QtLanguage_uk.qm is built next to the programs");
        QCoreApplication::installTranslator(&translator);

        int result = 0;
        const SeenBox yesNo = answerBox(warningBox, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                        QMessageBox::Yes, QMessageBox::Yes, &result);
        // Compared as a set, so only the labels are checked and not the order the box lays them
        // out in.
        QCOMPARE(QSet<QString>(yesNo.buttonTexts.begin(), yesNo.buttonTexts.end()),
                 (QSet<QString>{QString::fromUtf8("&Так"), QString::fromUtf8("&Ні"),
                                QString::fromUtf8("Скасувати")}));
        const SeenBox ok = answerBox(informationBox, QMessageBox::Ok, QMessageBox::NoButton,
                                     QMessageBox::Ok, &result);
        QCOMPARE(ok.buttonTexts, QStringList{QString::fromUtf8("Гаразд")});

        timeFormatMode = 1;
        QCOMPARE(secondsText(0.5, true, 2), QString::fromUtf8("500.0мс"));
        QCOMPARE(formatTime(2.0, true, 2), QString::fromUtf8("2.00с"));
        QCOMPARE(secondsText(0.00005, true, 2), QString::fromUtf8("50мкс"));
        QCOMPARE(sampleRateText(1), QString::fromUtf8("(10.000 кГц)"));
        // Units take the language's micro prefix and keep the blank of a unit without prefix.
        QCOMPARE(QStringList({currentUnit(1), currentUnit(1000), currentUnit(1000000), voltageUnit(1), voltageUnit(1000)}),
                 QString::fromUtf8("мкА|мА| А|мВ| В").split(QLatin1Char('|')));
        QList<QString> labels;
        QMap<int, QString> anchors;
        // Ticks at 0 and 1 ms with a 1 ms step; the second tick's label is expected as a signed
        // offset in the language's millisecond unit.
        timeTickLabels(0.001, {0.0, 0.001}, labels, anchors, QStringLiteral("<"), 0.0);
        QCOMPARE(labels.value(1), QString::fromUtf8("+1мс"));

        ProgressDialog dialog(0, 10);
        // The language-change event is sent directly so the dialog sets its texts from the
        // translator installed above.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&dialog, &change);
        auto* close = dialog.findChild<QPushButton*>(QStringLiteral("closeButton"));
        // Stops the test before the missing button would be dereferenced.
        QVERIFY(close);
        QCOMPARE(close->text(), QString::fromUtf8("Закрити"));

        QCoreApplication::removeTranslator(&translator);
        // Once the translator is removed, the same calls give English texts again, and the micro
        // prefix becomes μ.
        QCOMPARE(secondsText(0.5, true, 2), QStringLiteral("500.0ms"));
        QCOMPARE(QStringList({currentUnit(1), currentUnit(1000), currentUnit(1000000), voltageUnit(1), voltageUnit(1000)}),
                 QString::fromUtf8("μA|mA| A|mV| V").split(QLatin1Char('|')));
    }
};

QTEST_MAIN(TestCommonTexts)
#include "tst_commontexts.moc"
