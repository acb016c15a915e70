/*
 * Qt Test cases for the converter's small widgets: a length field's validator, a label that
 * reports clicks and changes its cursor, a spinning busy indicator with its geometry helper, and
 * the settings dialog. Each slot builds its widget fresh, drives it with synthetic events or
 * direct calls, and checks what it shows or emits. The `_data` slots feed rows to their namesakes.
 * initTestCase sets the application version that the settings dialog's version label is checked
 * against.
 */
#include "BusyIndicator.h"
#include "ClickableLabel.h"
#include "LengthValidator.h"
#include "SettingsDialog.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestConverterWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Must run before settingsDialog, whose version label is expected to begin with this version.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("2.0.5")); }

    void lengthValidator_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        QTest::newRow("-1") << "-1" << int(QValidator::Acceptable);
        QTest::newRow("0") << "0" << int(QValidator::Acceptable);
        QTest::newRow("top") << "10000000" << int(QValidator::Acceptable);
        QTest::newRow("empty") << "" << int(QValidator::Intermediate);
        QTest::newRow("lone minus") << "-" << int(QValidator::Intermediate);
        QTest::newRow("-2") << "-2" << int(QValidator::Invalid);
        QTest::newRow("-5") << "-5" << int(QValidator::Invalid);
        QTest::newRow("above top") << "20000000" << int(QValidator::Invalid);
        QTest::newRow("letters") << "1a" << int(QValidator::Invalid);
    }
    void lengthValidator()
    {
        QFETCH(QString, input);
        QFETCH(int, state);
        // Bounds -1 and 10000000: "-" is Intermediate because typing can still reach "-1", while
        // "-2" can never become valid.
        LengthValidator validator(-1, 10000000);
        // The cursor sits after the last character, as typing would leave it.
        int position = int(input.size());
        QCOMPARE(int(validator.validate(input, position)), state);
    }

    void clickableLabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        // Only the green (finished output) text gives the pointing hand on enter; in every row the
        // click still reports the label's text.
        QTest::newRow("finished output") << "<font color='green'>/tmp/a.csv</font>" << int(Qt::PointingHandCursor);
        QTest::newRow("failure") << "<font color='red'>Oops</font>" << int(Qt::ArrowCursor);
        QTest::newRow("cancel") << "<font color='blue'>Canceled.</font>" << int(Qt::ArrowCursor);
    }
    void clickableLabel()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        ClickableLabel label;
        label.setText(text);
        label.show();
        QString clickedText;
        connect(&label, &ClickableLabel::clicked, this, [&](QString& t) { clickedText = t; });
        // The cursor changes on this enter event, and the leave event below puts the arrow back.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&label, &enter);
        QCOMPARE(int(label.cursor().shape()), cursor);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(clickedText, text);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
    }

    void busyIndicator()
    {
        BusyIndicator busy;
        busy.resize(busy.sizeHint());
        QCOMPARE(busy.sizeHint(), QSize(20, 20));
        QCOMPARE(busy.heightForWidth(33), 33);
        // Counts pixels with nonzero alpha after rendering onto a transparent image, so 0 means
        // nothing was drawn.
        auto painted = [&busy] {
            QImage image(busy.size(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            busy.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
            int coloured = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    coloured += qAlpha(image.pixel(x, y)) > 0;
            return coloured;
        };
        QCOMPARE(painted(), 0); // stopped and not displayed when stopped
        busy.setDisplayedWhenStopped(true);
        // More than 20 of the 400 pixels coloured shows the stopped indicator is now drawn.
        QVERIFY(painted() > 20);

        // Set while stopped, the delay is only stored; the animation starts only with
        // startAnimation.
        busy.setAnimationDelay(5);
        QVERIFY(!busy.isAnimated()); // a stopped indicator only stores the delay
        QCOMPARE(busy.property("delay").toInt(), 5);
        busy.startAnimation();
        QVERIFY(busy.isAnimated());
        // With a delay of 5 the angle should pass 60 well before the 30 s limit.
        QTRY_VERIFY_WITH_TIMEOUT(busy.angle() >= 60, 30000);
        busy.setAnimationDelay(10);
        QVERIFY(busy.isAnimated());
        busy.stopAnimation();
        QVERIFY(!busy.isAnimated());

        // Between sizes 32 and 33 the capsule width changes from 0.35 to 0.23 of the capsule
        // height.
        QCOMPARE(capsuleGeometry(32).capsuleWidth, int(capsuleGeometry(32).capsuleHeight * 0.35));
        QCOMPARE(capsuleGeometry(33).capsuleWidth, int(capsuleGeometry(33).capsuleHeight * 0.23));
        QCOMPARE(capsuleGeometry(33).outerRadius, 16);
        QCOMPARE(capsuleGeometry(33).innerRadius, 6);
    }

    void settingsDialog()
    {
        SettingsDialog dialog;
        QSignalSpy changes(&dialog, &SettingsDialog::languageChanged);
        dialog.setLanguages({QStringLiteral("English"), QStringLiteral("Українська")}, 1);
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("comboBoxLanguages"));
        QCOMPARE(combo->currentIndex(), 1);
        // setLanguages emits twice: once while filling the list and once on selecting index 1.
        QCOMPARE(changes.size(), 2); // filling the list and selecting the entry
        combo->setCurrentIndex(0);
        QCOMPARE(changes.last().first().toInt(), 0);

        auto* version = dialog.findChild<QLabel*>(QStringLiteral("label_VersionNumber"));
        auto* notice = dialog.findChild<QLabel*>(QStringLiteral("label_Copyright"));
        QVERIFY(version->text().startsWith(QStringLiteral("2.0.5 (")));
        QVERIFY(notice->text().contains(QChar(0x00A9)));
        QEvent languageChange(QEvent::LanguageChange);
        QApplication::sendEvent(&dialog, &languageChange);
        QVERIFY(version->text().startsWith(QStringLiteral("2.0.5 (")));
        QVERIFY(notice->text().contains(QChar(0x00A9)));
        // After a LanguageChange the notice is rebuilt with its placeholder filled, and the
        // version keeps its prefix.
        QVERIFY(!notice->text().contains(QStringLiteral("%1")));

        // exec() runs a nested event loop; this zero-delay shot fires inside it and clicks Close,
        // which must end the dialog as Accepted.
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>(QStringLiteral("pushButtonClose"))->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // versionText puts the build date in parentheses after the version, keeping the date
        // string's two spaces as given.
        QCOMPARE(versionText(QStringLiteral("2.0.5"), "Mar  1 2024"), QStringLiteral("2.0.5 (Mar  1 2024)"));
    }
};

QTEST_MAIN(TestConverterWidgets)
#include "tst_converter_widgets.moc"
