// The over-current detector: a run of samples at or above the threshold, its length
// from the settings.
#include "OverCurrent.h"
#include "Settings.h"

#include <QStandardPaths>
#include <QTest>

#include <cmath>

class TestOverCurrent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode sends QStandardPaths to a test location, so the settings file that the tests
        // delete and write is never the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("OverCurrent"));
    }
    // Each row starts with no stored length, so rows with an invalid "stored" see the detector
    // fall back to 20 and write that back.
    void init() { QFile::remove(Settings::filePath()); }

    void overCurrent_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: not in the settings
        QTest::addColumn<int>("length");      // the length used, and written back
        QTest::addColumn<QList<QList<double>>>("packets");
        QTest::addColumn<QList<bool>>("trips");
        const double hi = 1500000.0, lo = 1000.0;
        const QList<double> twenty(20, hi);
        // Twenty samples make a run of 20, which is not above the length; the lone sample in
        // packet two makes 21 and trips; the longer run after it is not reported again.
        QTest::newRow("21st sample trips at its packet, once")
            << QVariant() << 20 << QList<QList<double>>{twenty, {hi}, {hi, hi}, QList<double>(30, hi)}
            << QList<bool>{false, true, false, false};
        QList<double> broken(25, hi);
        broken << lo;
        // The run passes 21 inside the first packet, but the low sample ends it before the check,
        // so nothing is reported.
        QTest::newRow("a run broken inside the packet is not reported")
            << QVariant() << 20 << QList<QList<double>>{broken, {hi}} << QList<bool>{false, false};
        // Twenty-one samples equal to the threshold trip, so a sample equal to the threshold
        // counts toward the run.
        QList<double> exact(21, OverCurrent::threshold);
        QTest::newRow("the threshold itself counts")
            << QVariant() << 20 << QList<QList<double>>{exact} << QList<bool>{true};
        QList<double> withNan(20, hi);
        withNan << std::nan("") << hi;
        QTest::newRow("NaN breaks the run") << QVariant() << 20 << QList<QList<double>>{withNan} << QList<bool>{false};
        // Length 5: five samples do not trip, the sixth does.
        QTest::newRow("length from the settings") << QVariant(5) << 5
            << QList<QList<double>>{QList<double>(5, hi), {hi}} << QList<bool>{false, true};
        // With length 0 the empty packet cannot trip, and one sample at the threshold trips at
        // once.
        QTest::newRow("length 0: the first sample at the threshold")
            << QVariant(0) << 0 << QList<QList<double>>{{}, {hi}} << QList<bool>{false, true};
        // An edited file: no false alarm at the start of every run, the usual length.
        QTest::newRow("negative length") << QVariant(-5) << 20
            << QList<QList<double>>{{}, {lo}, twenty, {hi}} << QList<bool>{false, false, false, true};
        // A stored value that is not a number falls back to 20, and the run trips only when it
        // reaches 21 samples.
        QTest::newRow("length that is no number") << QVariant(QStringLiteral("abc")) << 20
            << QList<QList<double>>{{}, {hi}, QList<double>(20, hi)} << QList<bool>{false, false, true};
    }
    void overCurrent()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, length);
        QFETCH(QList<QList<double>>, packets);
        QFETCH(QList<bool>, trips);
        if (stored.isValid()) {
            Settings s;
            s.setValue("Main/overcurrent_length", stored);
        }
        OverCurrent detector;
        // The constructor works out the length and writes it back; comparing as strings covers
        // both int and string values in the file.
        QCOMPARE(detector.length(), length);
        QCOMPARE(Settings().value("Main/overcurrent_length").toString(), QString::number(length));
        for (int i = 0; i < packets.size(); ++i) {
            for (double v : packets[i])
                detector.feed(v);
            QCOMPARE(detector.isTripped(), trips[i]);
        }
        // After a reset a new run of length + 1 trips again.
        detector.reset();
        // The loop runs length + 1 times, so with length 0 a single sample must trip.
        for (int i = 0; i <= detector.length(); ++i)
            detector.feed(2000000.0);
        QVERIFY(detector.isTripped());
    }
};

QTEST_GUILESS_MAIN(TestOverCurrent)
#include "tst_overcurrent.moc"
