/*
 * Tests the unit and time formatting helpers. They cover scale and prefix choice for currents and
 * voltages, sample-rate text, splitting a second count into calendar parts, formatTime in two
 * modes, and time-axis tick labels. The global timeFormatMode chooses the time form: 1 is seconds
 * with a unit, 2 is a clock form. init resets it to 1 before each test because secondsAndTime and
 * bothFormsAgree change it.
 */
#include "UnitFormat.h"

#include <QTest>

class TestUnitFormat : public QObject
{
    Q_OBJECT
private slots:
    void init() { timeFormatMode = 1; }

    void unitScaleAndPrefixes_data()
    {
        QTest::addColumn<double>("magnitude");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("voltage");
        // The micro prefix is the Greek small mu, U+03BC.
        const QString micro(QChar(0x03bc));
        QTest::newRow("0") << 0.0 << 1 << micro << "m";
        QTest::newRow("999") << 999.0 << 1 << micro << "m";
        QTest::newRow("999.999") << 999.999 << 1 << micro << "m";
        // From a magnitude of 1000 the scale is 1000: currents take milli and voltages no prefix,
        // shown as a space.
        QTest::newRow("1000") << 1000.0 << 1000 << "m" << " ";
        QTest::newRow("999999") << 999999.0 << 1000 << "m" << " ";
        // From 1e6 the scale is 1000000 and neither quantity has a prefix.
        QTest::newRow("1e6") << 1e6 << 1000000 << " " << " ";
    }
    void unitScaleAndPrefixes()
    {
        QFETCH(double, magnitude);
        QFETCH(int, scale);
        QFETCH(QString, current);
        QFETCH(QString, voltage);
        QCOMPARE(unitScale(magnitude), scale);
        QCOMPARE(QString(currentPrefix(scale)), current);
        QCOMPARE(QString(voltagePrefix(scale)), voltage);
        QVERIFY(currentPrefix(1) != QChar(0x00b5)); // the Greek mu, never the micro sign
    }

    void sampleRate()
    {
        // The argument is the sample period in tenths of a millisecond: 1 gives 10 kHz, and 3
        // gives 10/3, shown as 3.333 kHz.
        QCOMPARE(sampleRateText(1), QStringLiteral("(10.000 kHz)"));
        QCOMPARE(sampleRateText(3), QStringLiteral("(3.333 kHz)"));
    }

    void duration_data()
    {
        QTest::addColumn<quint64>("seconds");
        QTest::addColumn<QList<int>>("parts");
        QTest::newRow("zero") << quint64(0) << QList<int>{0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("364 days") << quint64(31449600) << QList<int>{1, 0, 0, 4, 0, 0, 0};
        QTest::newRow("10 days") << quint64(10 * 86400) << QList<int>{0, 0, 1, 10, 0, 0, 0};
        QTest::newRow("1y 1mo 1w 1d 1h 1m 1s")
            << quint64(31536000 + 2592000 + 604800 + 86400 + 3661) << QList<int>{1, 1, 1, 8, 1, 1, 1};
        // A count past 32 bits, 100 years of 31536000 s, still splits into whole years.
        QTest::newRow("beyond 32 bits") << quint64(100) * 31536000 << QList<int>{100, 0, 0, 0, 0, 0, 0};
        // 18446744073709551615 s: the years are capped, the smaller parts stay exact.
        QTest::newRow("largest count") << std::numeric_limits<quint64>::max()
                                       << QList<int>{std::numeric_limits<int>::max(), 0, 3, 26, 7, 0, 15};
    }
    void duration()
    {
        QFETCH(quint64, seconds);
        QFETCH(QList<int>, parts);
        const DurationParts p = durationParts(seconds);
        QCOMPARE((QList<int>{p.years, p.months, p.weeks, p.days, p.hours, p.minutes, p.seconds}), parts);
    }

    void secondsAndTime_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("withUnit");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("text");
        const QString mu(QChar(0x03bc));
        // For non-negative values in mode 1, anything under a millisecond is shown in μs and
        // anything under a second in ms with one decimal. From one second up, seconds are shown
        // with the requested precision.
        QTest::newRow("50us") << 1 << 0.00005 << true << 2 << QString("50" + mu + "s");
        QTest::newRow("0 s") << 1 << 0.0 << true << 2 << QString("0" + mu + "s");
        QTest::newRow("0.5ms") << 1 << 0.0005 << true << 2 << "0.5ms";
        QTest::newRow("500.0ms") << 1 << 0.5 << true << 2 << "500.0ms";
        QTest::newRow("2.00s") << 1 << 2.0 << true << 2 << "2.00s";
        QTest::newRow("no unit") << 1 << 2.0 << false << 1 << "2.0";
        QTest::newRow("negative") << 1 << -1.5 << true << 3 << "-1500.0ms";
        // Without a unit, mode 2 prints the plain number rather than the clock form.
        QTest::newRow("negative no unit") << 2 << -90000.0 << false << 1 << "-90000.0";
        // Mode 2 switches to the clock form only from 60 s; below that it reads like the seconds
        // form.
        QTest::newRow("59.9 below a minute") << 2 << 59.9 << true << 3 << "59.900s";
        QTest::newRow("mode 2, 60 s") << 2 << 60.0 << true << 3 << "1:00.000";
        QTest::newRow("mode 2, 3725.5 s") << 2 << 3725.5 << true << 3 << "1:02:05.500";
        // From a day up, the day count leads, separated by a space, followed by hours.
        QTest::newRow("mode 2, 90000 s") << 2 << 90000.0 << true << 3 << "1 1:00:00.000";
        QTest::newRow("mode 1, 90000 s") << 1 << 90000.0 << true << 3 << "90000.000s";
        // 30 days: a 32-bit millisecond count would have overflowed past 24.9 days.
        QTest::newRow("mode 2, 30 days") << 2 << 30 * 86400.0 + 0.25 << true << 3 << "30 0:00:00.250";
        QTest::newRow("mode 2, 400 days") << 2 << 400 * 86400.0 + 3723.125 << true << 3 << "400 1:02:03.125";
        // Sample times are sums of sample periods and carry their rounding: the sample at
        // 100.007 s of a 1 kHz run is the double 100.00699999999999.
        QTest::newRow("mode 2, sample at 100.007 s") << 2 << 100.00699999999999 << true << 3 << "1:40.007";
        QTest::newRow("mode 1, sample at 100.007 s") << 1 << 100.00699999999999 << true << 3 << "100.007s";
        // Rounding to the shown milliseconds comes before the split, so 120 − 1e-9 reads 2:00.000
        // rather than 1:60.000.
        QTest::newRow("mode 2, a hair below two minutes") << 2 << 120.0 - 1e-9 << true << 3 << "2:00.000";
        QTest::newRow("mode 1, a hair below two minutes") << 1 << 120.0 - 1e-9 << true << 3 << "120.000s";
    }
    void secondsAndTime()
    {
        QFETCH(int, mode);
        QFETCH(double, x);
        QFETCH(bool, withUnit);
        QFETCH(int, precision);
        QFETCH(QString, text);
        timeFormatMode = mode;
        QCOMPARE(formatTime(x, withUnit, precision), text);
    }

    // One instant reads the same in the seconds form and the clock form: both round once,
    // to the milliseconds shown, before the clock splits the time into its parts.
    void bothFormsAgree_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("clock");
        QTest::newRow("94.0006 rounds up") << 94.0006 << "94.001s" << "1:34.001";
        QTest::newRow("94.0005, just above the half") << 94.0005 << "94.001s" << "1:34.001";
        QTest::newRow("61.9995, just below the half") << 61.9995 << "61.999s" << "1:01.999";
        QTest::newRow("61.9996 carries into the minute") << 61.9996 << "62.000s" << "1:02.000";
        // 60.0625 is exact in binary, and this exact half rounds up to .063 in both forms.
        QTest::newRow("an exact half") << 60.0625 << "60.063s" << "1:00.063";
        QTest::newRow("carries into the hour") << 3599.9996 << "3600.000s" << "1:00:00.000";
        QTest::newRow("carries into the day") << 86399.9999 << "86400.000s" << "1 0:00:00.000";
        QTest::newRow("sample at 100.007 s") << 100.00699999999999 << "100.007s" << "1:40.007";
    }
    void bothFormsAgree()
    {
        QFETCH(double, x);
        QFETCH(QString, seconds);
        QFETCH(QString, clock);
        timeFormatMode = 1;
        QCOMPARE(formatTime(x, true, 3), seconds);
        timeFormatMode = 2;
        QCOMPARE(formatTime(x, true, 3), clock);
        // clockTimeText must give the same text as formatTime in mode 2.
        QCOMPARE(clockTimeText(x), clock);
    }

    void tickLabels_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("anchorIndices");
        QTest::addColumn<QStringList>("someLabels"); // index:label pairs
        QTest::addColumn<double>("axisStart");
        QTest::newRow("1 ms, anchors every 10") << 0.001 << 0.0 << 11 << QList<int>{-1, 0, 10}
                                                << QStringList{"1:+1ms", "9:+9ms", "10:"} << 0.0;
        // With 0.1 s steps from 2 s, tick 13 is 0.3 s past the anchor at tick 10, so offsets
        // restart at each anchor.
        QTest::newRow("0.1 s, anchors every 1 s") << 0.1 << 2.0 << 21 << QList<int>{-1, 0, 10, 20}
                                                  << QStringList{"1:+0.1s", "3:+0.3s", "13:+0.3s"} << 2.0;
        // Sub-millisecond offsets are shown in ms with two decimals.
        QTest::newRow("100 us") << 0.0001 << 0.0 << 3 << QList<int>{-1, 0}
                                << QStringList{"1:+0.10ms", "2:+0.20ms"} << 0.0;
        QTest::newRow("odd step") << 20.0 << 0.0 << 3 << QList<int>{-1, 0} << QStringList{"1:+20s"} << 0.0;
        // The ticks begin at a round time before the axis; the start label reads the axis's.
        QTest::newRow("axis starts after the first tick")
            << 1.0 << 40.0 << 19 << QList<int>{-1, 0, 10} << QStringList{"7:+7s", "10:", "17:+7s"} << 47.3;
        // With no ticks there are no labels and no anchors, not even the -1 entry.
        QTest::newRow("no ticks") << 1.0 << 0.0 << 0 << QList<int>{} << QStringList{} << 0.0;
    }
    void tickLabels()
    {
        QFETCH(double, step);
        QFETCH(double, start);
        QFETCH(int, count);
        QFETCH(QList<int>, anchorIndices);
        QFETCH(QStringList, someLabels);
        QFETCH(double, axisStart);
        QList<double> ticks;
        for (int i = 0; i < count; ++i)
            ticks.append(start + i * step);
        QList<QString> labels;
        QMap<int, QString> anchors;
        // Every tenth tick is an anchor whose label stays empty, with its text kept in anchors
        // instead. Entry -1 holds the given marker followed by the axis start time.
        timeTickLabels(step, ticks, labels, anchors, QString(QChar(0x2B9C)), axisStart);
        QCOMPARE(labels.size(), count);
        QCOMPARE(anchors.keys(), anchorIndices);
        for (const QString& pair : someLabels) {
            const int colon = pair.indexOf(':');
            QCOMPARE(labels.at(pair.left(colon).toInt()), pair.mid(colon + 1));
        }
        for (int i : anchorIndices)
            if (i >= 0)
                QVERIFY(labels.at(i).isEmpty());
        // The -1 entry is checked only when ticks exist; it must be the marker followed by the
        // axis start in seconds form with three decimals.
        if (count > 0)
            QCOMPARE(anchors.value(-1), QString(QChar(0x2B9C)) + formatTime(axisStart, true, 3));
    }
};

QTEST_GUILESS_MAIN(TestUnitFormat)
#include "tst_unitformat.moc"
