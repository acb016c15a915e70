/*
 * Tests the supply panel and the free functions that build and read the supply's command texts.
 * Each slot that needs a panel calls build, which resets the shared globals measuringActive and
 * power600Model, rebuilds the channel table and creates the panel. It then fills the defaults
 * while a refill hook points at that panel, and records every command the panel emits into
 * commands. Data-driven slots pair a _data table with a QFETCH body. cleanup destroys the panel
 * and clears both globals, so no logger state carries from one slot into the next.
 */
#include "ChannelInfo.h"
#include "DeviceDescriptions.h"
#include "LogFormat.h"
#include "LoggerState.h"
#include "PowerPackets.h"
#include "PowerPanel.h"
#include "Settings.h"
#include "SupplyCommands.h"
#include "ui_PowerPanel.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cstring>

// The supply panel and the supply's command texts: the start command it builds, the
// channel limit, its state across a log, and how it shows an opened log's settings.
class TestPowerPanel : public QObject
{
    Q_OBJECT
private:
    // Held in a unique_ptr so build can replace it with either model and cleanup can destroy it
    // between slots.
    std::unique_ptr<PowerPanel> panel;
    // Every text emitted by the start, stop and status signals, in emission order, so one list
    // shows how they interleave.
    QStringList commands;

    // Sets both globals before anything is built, so the construction and the defaults below see a
    // stopped logger of the chosen model.
    void build(bool secondModel)
    {
        measuringActive = false;
        power600Model = secondModel;
        ChannelInfo::clearTable();
        panel = secondModel ? std::make_unique<Power600Panel>(nullptr) : std::make_unique<PowerPanel>(nullptr);
        // The hook is installed only around createDefaultsPower and cleared right after, so no
        // later refill calls into a panel that cleanup has already destroyed.
        setPowerChannelsRefill([this] { panel->fillChannels(); });
        // createDefaultsPower prints a debug line; declaring it expected keeps it from showing up
        // as stray test output.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("createDefaultsPower"));
        createDefaultsPower();
        setPowerChannelsRefill(nullptr);
        // Drops commands left from an earlier slot; the connections below are made on the new
        // panel only.
        commands.clear();
        for (auto signal : {&PowerPanel::startPowerLog, &PowerPanel::stopPowerLog, &PowerPanel::requestPowerStatus})
            connect(panel.get(), signal, this, [this](const QString& command) { commands << command; });
    }
    Ui::PowerPanel& ui() { return *panel->form(); }
    // Each setCheckState emits itemChanged, so the panel's own reaction runs per row, as the
    // channel limit does in sixthChannelStaysUnchecked.
    void check(const QList<int>& rows)
    {
        for (int row : rows)
            ui().listWidget->item(row)->setCheckState(Qt::Checked);
    }
    // Reads the check states back in row order, so a change the panel has undone does not appear.
    QList<int> checkedRows()
    {
        QList<int> rows;
        for (int row = 0; row < ui().listWidget->count(); ++row)
            if (ui().listWidget->item(row)->checkState() == Qt::Checked)
                rows << row;
        return rows;
    }
    // Builds a header as an opened log would carry it. It is zeroed first, so unset fields and
    // unused channel slots read 0. channelCount is the full list size, while at most 8 numbers are
    // copied; appliedLogSettings overwrites the count to claim more than the slots hold.
    static SwapFileHeader supplyHeader(const QList<int>& channels, qint16 period, bool custom, bool fahrenheit)
    {
        SwapFileHeader header;
        std::memset(&header, 0, sizeof header);
        header.version = 4;
        header.recordLength = 76;
        header.channelCount = quint8(channels.size());
        header.samplePeriod = quint16(period);
        header.deviceKind = 1;
        for (int i = 0; i < channels.size() && i < 8; ++i)
            header.channelNumbers[i] = quint8(channels[i]);
        header.fahrenheit = fahrenheit ? 1 : 0;
        header.customRate = custom ? 1 : 0;
        return header;
    }

private slots:
    void initTestCase()
    {
        // Points paths resolved through QStandardPaths at test-mode locations, so settings the
        // panel writes stay out of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("PowerPanelTest"));
    }
    void cleanup()
    {
        // The panel goes first, so the next slot starts from a stopped logger on the first model.
        panel.reset();
        measuringActive = false;
        power600Model = false;
    }

    // The rate follows LOG and the channels follow C, one character each, with A to D standing for
    // 10 to 13. Each channel sets its mask bit: C013 gives 1+2+8 = 0x000B and CABCD gives bits 10
    // to 13 = 0x3C00. The period is 10000 / rate, so 10 Hz gives 1000. A rejected command still
    // reports the rate it read, 3 in "LOGSC1"-style drifting input and 100 when the channels are
    // bad.
    void logCommandParse_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("period");
        QTest::newRow("10 Hz, channels 0 1 3") << "LOG10C013\n" << true << 10 << 0x000B << 1000;
        QTest::newRow("1000 Hz") << "LOG1000C0\n" << true << 1000 << 0x0001 << 10;
        QTest::newRow("custom 10000 Hz") << "LOG10000C7\n" << true << 10000 << 0x0080 << 1;
        QTest::newRow("custom 1 Hz") << "LOG1C2\n" << true << 1 << 0x0004 << 10000;
        QTest::newRow("channels 10 to 13") << "LOG100CABCD\n" << true << 100 << 0x3C00 << 100;
        QTest::newRow("rate 0") << "LOG0C1\n" << false << 0 << 0 << 0;
        QTest::newRow("rate that drifts") << "LOG3C1\n" << false << 3 << 0 << 0;
        QTest::newRow("rate above 10000") << "LOG20000C1\n" << false << 20000 << 0 << 0;
        QTest::newRow("no rate") << "LOGC1\n" << false << 0 << 0 << 0;
        QTest::newRow("no channel") << "LOG100C\n" << false << 100 << 0 << 0;
        QTest::newRow("not a digit") << "LOG100C1G\n" << false << 100 << 0 << 0;
        QTest::newRow("channel twice") << "LOG100C11\n" << false << 100 << 0 << 0;
        QTest::newRow("other command") << "LOGSTOP\n" << false << 0 << 0 << 0;
    }
    void logCommandParse()
    {
        QFETCH(QString, command);
        QFETCH(bool, valid);
        QFETCH(int, rate);
        QFETCH(int, mask);
        QFETCH(int, period);
        const PowerLogRequest request = parsePowerLogCommand(command);
        QCOMPARE(request.valid, valid);
        QCOMPARE(request.rate, rate);
        // For rejected input only the rate is specified; the mask and the period are not checked.
        if (!valid)
            return;
        QCOMPARE(int(request.mask), mask);
        QCOMPARE(int(supplySamplePeriod(request.rate)), period);
        // One channel entry per set mask bit; the "channel twice" row shows that a repeat is
        // refused rather than merged.
        QCOMPARE(request.channels.size(), qPopulationCount(quint16(mask)));
        // Every supported rate's period dates its samples exactly.
        QCOMPARE(supplySamplePeriod(request.rate) * request.rate, 10000);
    }

    // Snaps a typed rate to a supported one. 3 lies equally far from 2 and 4 and takes 2. 300 is
    // 50 from 250 and 100 from 400, so it takes 250. Values outside the range clamp to 1 or 10000.
    void nearestRate_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("rate");
        QTest::newRow("supported") << 250 << 250;
        QTest::newRow("tie takes the lower") << 3 << 2;
        QTest::newRow("between 250 and 400") << 300 << 250;
        QTest::newRow("just below the top") << 9999 << 10000;
        QTest::newRow("below the range") << 0 << 1;
        QTest::newRow("above the range") << 20000 << 10000;
    }
    void nearestRate()
    {
        QFETCH(int, typed);
        QFETCH(int, rate);
        QCOMPARE(nearestSupplyRate(typed), rate);
    }

    // The kind is On or Off only when the text ends in CR LF; blanks are trimmed. "OFF" without CR
    // LF is Other, yet its text still reads OFF.
    void replyTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("on") << QByteArray("ON\r\n") << int(PowerReply::On) << "ON";
        QTest::newRow("off") << QByteArray("OFF\r\n") << int(PowerReply::Off) << "OFF";
        QTest::newRow("blanks around") << QByteArray(" ON \r\n") << int(PowerReply::On) << "ON";
        QTest::newRow("off without CR LF") << QByteArray("OFF") << int(PowerReply::Other) << "OFF";
        QTest::newRow("refusal") << QByteArray("LOG ERROR\r\n") << int(PowerReply::Other) << "LOG ERROR";
    }
    void replyTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QString, text);
        // Zeroed 64-byte report: a fixed first byte, then the reply's length, then the reply bytes
        // from offset 2.
        QByteArray report(64, '\0');
        report[0] = 0x07;
        report[1] = char(bytes.size());
        report.replace(2, bytes.size(), bytes);
        const PowerReply reply = parsePowerReply(PowerPacket(report.constData(), 64));
        QCOMPARE(int(reply.kind), kind);
        QCOMPARE(reply.text, text);
    }

    // The second model offers 14 rows, and rows 10 to 13 are written as A to D: combo index 3 with
    // rows 0, 2 and 10 gives "LOG100C02A\n". A custom 300 Hz is snapped to 250 before the command
    // is built. With no channel nothing is sent.
    void startCommand_data()
    {
        QTest::addColumn<bool>("secondModel");
        QTest::addColumn<int>("comboIndex"); // -1: custom rate
        QTest::addColumn<int>("customRate");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("command");
        QTest::newRow("100 Hz, 0 2 and 10") << true << 3 << 0 << QList<int>{0, 2, 10} << "LOG100C02A\n";
        QTest::newRow("channels A to D") << true << 0 << 0 << QList<int>{0, 10, 11, 12, 13} << "LOG10C0ABCD\n";
        QTest::newRow("custom 10000 Hz") << false << -1 << 10000 << QList<int>{0} << "LOG10000C0\n";
        QTest::newRow("custom rate corrected") << false << -1 << 300 << QList<int>{1, 3} << "LOG250C13\n";
        QTest::newRow("no channel") << false << 0 << 0 << QList<int>{} << QString();
    }
    void startCommand()
    {
        QFETCH(bool, secondModel);
        QFETCH(int, comboIndex);
        QFETCH(int, customRate);
        QFETCH(QList<int>, rows);
        QFETCH(QString, command);
        build(secondModel);
        QCOMPARE(ui().listWidget->count(), secondModel ? 14 : 8);
        QCOMPARE(ui().listWidget->item(4)->text(), QStringLiteral("#4: Temperature outside"));
        QCOMPARE(ui().comboBoxSampleRate->itemText(0), QStringLiteral(" 10 Hz"));
        if (comboIndex < 0) {
            ui().checkBoxCustom->setChecked(true);
            ui().spinBoxSampleRate->setValue(customRate);
        } else {
            ui().comboBoxSampleRate->setCurrentIndex(comboIndex);
        }
        check(rows);
        // Start only takes effect once the supply has reported power on, as stateAcrossALog shows.
        panel->setPowerState(true);
        ui().btnStart->click();
        // An empty expected command means a refused start: nothing is sent, the logger stays
        // stopped and start stays enabled.
        if (command.isEmpty()) {
            QVERIFY(commands.isEmpty());
            QVERIFY(!measuringActive);
            QVERIFY(ui().btnStart->isEnabled());
            return;
        }
        QCOMPARE(commands, QStringList{command});
        QVERIFY(measuringActive);
        QCOMPARE(panel->logChannels, rows);
        // logRate is the text between LOG and C, e.g. "100" from "LOG100C02A\n", and "250" rather
        // than the typed 300 for the corrected custom row.
        QCOMPARE(panel->logRate, command.mid(3, command.indexOf('C') - 3));
        QVERIFY(!ui().btnStart->isEnabled());
        QVERIFY(!ui().btnCheckPower->isEnabled());
        QVERIFY(!ui().checkBoxTemperature->isEnabled());
    }

    // On the second model at most five channels stay checked. A sixth is unchecked again without a
    // further itemChanged, so the spy counts only the user's change. Once a row is freed, row 5
    // can be taken.
    void sixthChannelStaysUnchecked()
    {
        build(true);
        check({0, 1, 2, 3, 4});
        QSignalSpy changes(ui().listWidget, &QListWidget::itemChanged);
        ui().listWidget->item(5)->setCheckState(Qt::Checked);
        QCOMPARE(checkedRows(), (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(changes.count(), 1); // the user's change; undoing it says nothing
        ui().listWidget->item(0)->setCheckState(Qt::Unchecked);
        ui().listWidget->item(5)->setCheckState(Qt::Checked);
        QCOMPARE(panel->selectedChannels(), (QList<int>{1, 2, 3, 4, 5}));
    }

    // Across one log: the poll falls silent, a late "ON" offers no second start, the
    // temperature scale stays fixed until the run has ended.
    void stateAcrossALog()
    {
        // A fresh panel keeps start and check-power disabled until the supply state is known. It
        // polls every 2000 ms with "POWER\n".
        build(false);
        QVERIFY(!ui().btnStart->isEnabled());
        QVERIFY(!ui().btnCheckPower->isEnabled());
        QCOMPARE(panel->pollTimer()->interval(), 2000);
        // Fires the poll at once instead of waiting two seconds.
        QMetaObject::invokeMethod(panel->pollTimer(), "timeout");
        QCOMPARE(commands, QStringList{"POWER\n"});

        panel->setPowerState(false);
        QVERIFY(!ui().btnStart->isEnabled());
        QVERIFY(ui().btnCheckPower->isEnabled());
        panel->setPowerState(true);
        QVERIFY(ui().btnStart->isEnabled());

        check({0});
        ui().btnStart->click();
        // Clears the LOG command sent by start, so the list shows that the poll sends nothing
        // while measuring. A late "ON" does not re-enable start.
        commands.clear();
        QMetaObject::invokeMethod(panel->pollTimer(), "timeout");
        QVERIFY(commands.isEmpty());
        panel->setPowerState(true);
        QVERIFY(!ui().btnStart->isEnabled());

        // Stop sends LOGSTOP, but the temperature scale stays locked until runFinished.
        // enableButtons alone restores start and check-power.
        ui().btnStop->click();
        QCOMPARE(commands, QStringList{"LOGSTOP\n"});
        QVERIFY(!ui().checkBoxTemperature->isEnabled());
        panel->enableButtons();
        QVERIFY(ui().btnStart->isEnabled());
        QVERIFY(ui().btnCheckPower->isEnabled());
        panel->runFinished();
        QVERIFY(ui().checkBoxTemperature->isEnabled());

        // logFailed prints the refusal as a debug line, clears measuringActive and offers start
        // again.
        measuringActive = true;
        QTest::ignoreMessage(QtDebugMsg, "PowerPanel::logFailed: LOG ERROR");
        panel->logFailed(QStringLiteral("LOG ERROR"));
        QVERIFY(!measuringActive);
        QVERIFY(ui().btnStart->isEnabled());
    }

    // The custom box chooses which rate control is enabled, one at a time. The theme switch must
    // leave both run buttons with an icon.
    void rateModeAndTheme()
    {
        build(false);
        ui().checkBoxCustom->setChecked(true);
        QVERIFY(!ui().comboBoxSampleRate->isEnabled());
        QVERIFY(ui().spinBoxSampleRate->isEnabled());
        ui().checkBoxCustom->setChecked(false);
        QVERIFY(ui().comboBoxSampleRate->isEnabled());
        QVERIFY(!ui().spinBoxSampleRate->isEnabled());
        QVERIFY(ui().checkBoxTemperature->text().startsWith(QStringLiteral("\u00B0, ")));
        panel->on_changeColorTheme(true);
        QVERIFY(!ui().btnStart->icon().isNull());
        QVERIFY(!ui().btnStop->icon().isNull());
    }

    // The header's period sets the rate as 10000 / period: 100 selects " 100 Hz" and 10 selects "
    // 1000 Hz". A custom 40 puts 250 in the spin box. A non-custom 40 matches no list entry, so
    // the combo stays at " 10 Hz". A channel beyond the list is skipped, and only 8 slots are read
    // whatever the count says. A period of 0 or below applies no custom rate.
    void appliedLogSettings_data()
    {
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QString>("comboText");
        QTest::addColumn<int>("spinValue");
        QTest::newRow("100 Hz from the list") << QList<int>{0, 3} << 2 << 100 << false << false << QList<int>{0, 3}
                                              << " 100 Hz" << 10;
        QTest::newRow("custom 250 Hz in °F") << QList<int>{4} << 1 << 40 << true << true << QList<int>{4} << " 10 Hz"
                                             << 250;
        QTest::newRow("rate not in the list") << QList<int>{1} << 1 << 40 << false << false << QList<int>{1}
                                              << " 10 Hz" << 10;
        QTest::newRow("channel beyond the list") << QList<int>{2, 20} << 2 << 10 << false << false << QList<int>{2}
                                                 << " 1000 Hz" << 10;
        QTest::newRow("count beyond the header") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << 200 << 1000 << false
                                                 << false << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << " 10 Hz" << 10;
        QTest::newRow("period 0") << QList<int>{5} << 1 << 0 << true << false << QList<int>{5} << " 10 Hz" << 10;
        QTest::newRow("negative period") << QList<int>{5} << 1 << -5 << true << false << QList<int>{5} << " 10 Hz"
                                         << 10;
    }
    void appliedLogSettings()
    {
        QFETCH(QList<int>, channels);
        QFETCH(int, count);
        QFETCH(int, period);
        QFETCH(bool, custom);
        QFETCH(bool, fahrenheit);
        QFETCH(QList<int>, checked);
        QFETCH(QString, comboText);
        QFETCH(int, spinValue);
        build(false);
        SwapFileHeader header = supplyHeader(channels, qint16(period), custom, fahrenheit);
        // Overwritten after building, so the header can claim more channels than it has slots.
        header.channelCount = quint8(count);
        panel->applyLogSettings(header);
        QCOMPARE(checkedRows(), checked);
        QCOMPARE(panel->isFahrenheit(), fahrenheit);
        QCOMPARE(ui().comboBoxSampleRate->currentText(), comboText);
        QCOMPARE(ui().spinBoxSampleRate->value(), spinValue);
        QCOMPARE(panel->isCustomRate(), custom && period > 0);
    }
};

QTEST_MAIN(TestPowerPanel)
#include "tst_powerpanel.moc"
