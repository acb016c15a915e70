// The firmware update dialog: images downloaded from a loopback server or read from a
// file, checked against the instrument on the simulated bus and flashed into its
// simulated bootloader.

#include "Downloader.h"
#include "HidTestSupport.h"
#include "MessageBoxes.h"
#include "UpdateDialog.h"
#include "UpdateServer.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

// Registering Reply and Mode as metatypes lets QTest::addColumn and QFETCH carry them as test-data
// columns; without it the data functions below would not compile.
Q_DECLARE_METATYPE(UpdateServer::Reply)
Q_DECLARE_METATYPE(UpdateServer::Mode)

namespace {

// Builds a firmware file: a 512-byte header whose first four bytes hold magic in little-endian
// order, followed by payload bytes. The tests compare what was flashed with image.mid(512), so
// only the payload is expected to reach the bootloader. A payload of 0 gives a header-only file,
// which the "header only" row expects to be refused as too short.
QByteArray firmwareImage(quint32 magic, int payload)
{
    // Zero-filled, so every header byte after the magic is 0.
    QByteArray bytes(512 + payload, '\0');
    qToLittleEndian(magic, bytes.data());
    // Each payload byte depends on its index, so a dropped, repeated or shifted byte changes the
    // comparison. For example, index 512 gives (6656 + 5) & 0xFF = 5, and index 513 gives 6674 &
    // 0xFF = 18.
    for (int i = 512; i < bytes.size(); ++i)
        bytes[i] = char((i * 13 + 5) & 0xFF);
    return bytes;
}

// The image the simulated bootloader holds, as a QByteArray that QCOMPARE can match against an
// expected payload. It is empty when nothing was flashed.
QByteArray flashed()
{
    return bytes(sim::flashedImage());
}

} // namespace

// init gives each test its own loopback server, downloader and simulated device, and cleanup tears
// them down. boxes records every message box that a test raised.
class TestUpdateDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<UpdateServer> server;
    std::unique_ptr<Downloader> downloader;
    // Created by freshDevice in init; cleanup stops it and then deletes it.
    HidDevice* hid = nullptr;
    // One "title: text" entry for each message box the responder answered. Tests compare it with
    // the single box they expect, or with none.
    QStringList boxes;

    // The firmware downloader after a check whose answer links to /files/fw.bin.
    void answerCheck(const UpdateServer::Reply& file)
    {
        // The check answer is XML whose LINK points back to this server, so the later file request
        // lands on the /files/fw.bin reply that is set up next.
        UpdateServer::Reply info;
        info.body = "<UPDATE><VERSION>1.6.0</VERSION><LINK>" + server->base().toString().toUtf8()
                    + "/files/fw.bin</LINK></UPDATE>";
        server->setReply("/getfirmware", info);
        server->setReply("/files/fw.bin", file);
        // The spy is created before the request is sent, so a completion that comes quickly is
        // still counted.
        QSignalSpy answered(downloader.get(), &Downloader::downloadInfoComplete);
        // The test requires downloadInfo to return 0, then waits for the answer. This way the
        // dialog built afterwards finds the link already in place.
        QCOMPARE(downloader->downloadInfo(server->base().resolved(QUrl("/getfirmware"))), 0);
        QVERIFY(answered.wait(30000));
    }

    // Both helpers read the dialog's widgets by object name, so renaming statusLabel or
    // progressBar in the dialog breaks these tests.
    static QString status(UpdateDialog& dialog) { return dialog.findChild<QLabel*>("statusLabel")->text(); }
    static int bar(UpdateDialog& dialog) { return dialog.findChild<QProgressBar*>("progressBar")->value(); }

private slots:
    // The responder answers every message box with Ok and records it, so no modal box waits for a
    // user. firmwareUpdateActive is a shared flag that is reset here so one test cannot leak it
    // into the next.
    void init()
    {
        server = std::make_unique<UpdateServer>();
        downloader = std::make_unique<Downloader>();
        hid = freshDevice();
        firmwareUpdateActive = false;
        boxes.clear();
        setMessageBoxResponder([this](QMessageBox& box) {
            boxes << box.windowTitle() + ": " + box.text();
            return int(QMessageBox::Ok);
        });
    }
    // The responder is removed first, and the device is stopped before it is deleted.
    void cleanup()
    {
        setMessageBoxResponder(nullptr);
        hid->stop();
        delete hid;
        downloader.reset();
        server.reset();
    }

    void downloadedImageIsFlashed_data()
    {
        // Mode decides how the server sends the body: all at once (Answer) or in timed pieces
        // (Slow).
        QTest::addColumn<UpdateServer::Mode>("mode");
        QTest::newRow("at once") << UpdateServer::Mode::Answer;
        // Each piece comes well within the stall time, the whole takes longer than it.
        QTest::newRow("slowly") << UpdateServer::Mode::Slow;
    }
    void downloadedImageIsFlashed()
    {
        QFETCH(UpdateServer::Mode, mode);
        sim::plug(sim::Kind::Analyzer);
        hid->checkTimerTick();
        // This magic is the one the rows of fileIsCheckedAgainstTheInstrument accept for an
        // analyzer.
        const QByteArray image = firmwareImage(0xA9BACBDC, 1000);
        answerCheck({200, "application/octet-stream", image, mode});
        // Only the slow reply needs a stall time shorter than its whole (two thirds of it,
        // still many times the time between its pieces); a reply that comes at once keeps
        // the stall time a busy machine may need to deliver it.
        if (mode == UpdateServer::Mode::Slow)
            downloader->setTimeout(UpdateServer::slowPieceMs * UpdateServer::slowPieces * 2 / 3);
        // Records every progress value the device reports while it flashes.
        QSignalSpy percent(hid, &HidDevice::updatePercentChanged);

        // The dialog built with a downloader starts the download by itself. Its update button
        // stays hidden and its status reads "Downloading" from the start.
        UpdateDialog dialog(downloader.get(), true, nullptr);
        QVERIFY(!dialog.findChild<QPushButton*>("updateBtn")->isVisibleTo(&dialog));
        QCOMPARE(status(dialog), QString("Downloading, please wait..."));
        QSignalSpy downloaded(downloader.get(), &Downloader::downloadFileComplete);
        // downloadFileComplete is the point after which the checks below expect flashing to be
        // finished and reported.
        QVERIFY(downloaded.wait(30000));

        // The status line says why when nothing was flashed.
        QCOMPARE(status(dialog), QString("Successfully updated"));
        // The 512-byte header is stripped; only the payload reaches the flash.
        QCOMPARE(flashed(), image.mid(512));
        QCOMPARE(bar(dialog), 100);
        // More than three steps with a final 100 shows the progress rose in stages rather than
        // jumping straight to its end.
        QVERIFY(percent.count() > 3);
        QCOMPARE(percent.last().at(0).toInt(), 100);
        QVERIFY(!firmwareUpdateActive);
        QVERIFY(boxes.isEmpty());
    }

    // An empty shown means any final status other than the downloading text will do. An empty box
    // means no message box is expected.
    void badDownloadsAreNotFlashed_data()
    {
        QTest::addColumn<UpdateServer::Reply>("file");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("box");

        const QByteArray good = firmwareImage(0xA9BACBDC, 1000);
        QTest::newRow("truncated") << UpdateServer::Reply{200, "application/octet-stream", good,
                                                          UpdateServer::Mode::Truncated}
                                   << "" << "";
        QTest::newRow("stalled") << UpdateServer::Reply{200, "application/octet-stream", good,
                                                        UpdateServer::Mode::Silent}
                                 << "The update server stopped answering." << "";
        QTest::newRow("web page") << UpdateServer::Reply{200, "text/html", "<html><body>No file</body></html>",
                                                         UpdateServer::Mode::Answer}
                                  << "Server does not have firmware file." << "";
        QTest::newRow("not found") << UpdateServer::Reply{404, "text/plain", "gone", UpdateServer::Mode::Answer}
                                   << "" << "";
        QTest::newRow("header only") << UpdateServer::Reply{200, "application/octet-stream",
                                                            firmwareImage(0xA9BACBDC, 0), UpdateServer::Mode::Answer}
                                     << "Firmware file too short." << "";
        // 0x20230710 is the magic that the supply rows of fileIsCheckedAgainstTheInstrument
        // accept. Offered to an analyzer, it raises a warning box while the status line keeps its
        // downloading text.
        QTest::newRow("image of a supply") << UpdateServer::Reply{200, "application/octet-stream",
                                                                  firmwareImage(0x20230710, 1000),
                                                                  UpdateServer::Mode::Answer}
                                           << "Downloading, please wait..."
                                           << "Warning: Firmware file has wrong format";
    }
    void badDownloadsAreNotFlashed()
    {
        QFETCH(UpdateServer::Reply, file);
        QFETCH(QString, shown);
        QFETCH(QString, box);
        // plug returns an id that clearWritten and written use to look at what was sent to this
        // instrument.
        const int analyzer = sim::plug(sim::Kind::Analyzer);
        hid->checkTimerTick();
        answerCheck(file);
        // Only the silent server is to time out; every other reply keeps the stall time a
        // busy machine needs to deliver it.
        if (file.mode == UpdateServer::Mode::Silent)
            downloader->setTimeout(300);
        // Clears what was written so far, so the check below sees only what the dialog itself
        // sent.
        sim::clearWritten(analyzer);

        UpdateDialog dialog(downloader.get(), true, nullptr);
        QSignalSpy downloaded(downloader.get(), &Downloader::downloadFileComplete);
        QVERIFY(downloaded.wait(30000));

        // A refused download must leave the bus untouched: no bootloader command, no write, the
        // device still open and the update flag off.
        QVERIFY(sim::bootloaderCommands().empty());
        QVERIFY(sim::written(analyzer).empty());
        QVERIFY(hid->isOpen());
        QVERIFY(!firmwareUpdateActive);
        QCOMPARE(boxes, box.isEmpty() ? QStringList() : QStringList{box});
        if (shown.isEmpty())
            QVERIFY(!status(dialog).isEmpty() && status(dialog) != "Downloading, please wait...");
        else
            QCOMPARE(status(dialog), shown);
    }

    void fileIsCheckedAgainstTheInstrument_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<bool>("supplyLogLoaded");
        // A magic of 0 means no file is written at all; the "missing file" row expects "Can't read
        // firmware file".
        QTest::addColumn<quint32>("magic");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("box");

        QTest::newRow("analyzer image, analyzer") << "analyzer" << false << 0xA9BACBDCu << "Successfully updated"
                                                  << "";
        // A supply log being open sets powerSupplyConnected, yet the analyzer image is still
        // accepted when an analyzer is plugged.
        QTest::newRow("analyzer image, supply log open")
            << "analyzer" << true << 0xA9BACBDCu << "Successfully updated" << "";
        QTest::newRow("analyzer image, supply") << "supply" << false << 0xA9BACBDCu << ""
                                                << "Warning: Firmware file has wrong format";
        QTest::newRow("supply image, supply") << "supply" << false << 0x20230710u << "Successfully updated" << "";
        QTest::newRow("analyzer image, its bootloader") << "bootloader" << false << 0xA9BACBDCu
                                                        << "Successfully updated" << "";
        QTest::newRow("no instrument") << "none" << false << 0xA9BACBDCu << "No instrument is connected." << "";
        QTest::newRow("missing file") << "analyzer" << false << 0u << "Can't read firmware file" << "";
    }
    void fileIsCheckedAgainstTheInstrument()
    {
        QFETCH(QString, instrument);
        QFETCH(bool, supplyLogLoaded);
        QFETCH(quint32, magic);
        QFETCH(QString, shown);
        QFETCH(QString, box);
        // Rows other than "none" map to the simulated kind; "bootloader" plugs an instrument that
        // is already in its bootloader.
        if (instrument != "none")
            sim::plug(instrument == "analyzer" ? sim::Kind::Analyzer
                      : instrument == "supply" ? sim::Kind::Supply
                                               : sim::Kind::Bootloader);
        hid->checkTimerTick();
        // powerSupplyConnected is a shared flag; it is set here just as a plugged supply or a
        // loaded supply log would leave it.
        powerSupplyConnected = instrument == "supply" || supplyLogLoaded;
        QTemporaryDir dir;
        const QString path = dir.filePath("fw.bin");
        const QByteArray image = firmwareImage(magic, 200);
        if (magic != 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(image);
        }

        UpdateDialog dialog(path, true, nullptr);
        // Right after construction the status is still empty, so the check against the instrument
        // runs only once events are processed.
        QCOMPARE(status(dialog), QString());
        // The test waits for either outcome, a status text or a message box, since a refusal may
        // show just the box.
        QTRY_VERIFY_WITH_TIMEOUT(!status(dialog).isEmpty() || !boxes.isEmpty(), 30000);

        QCOMPARE(status(dialog), shown);
        QCOMPARE(boxes, box.isEmpty() ? QStringList() : QStringList{box});
        // Only a successful update flashes the payload; every other row expects the bootloader to
        // stay empty.
        QCOMPARE(flashed(), shown == "Successfully updated" ? image.mid(512) : QByteArray());
    }

    // An answer without a file to download never reaches the network: the dialog says so
    // in the program's words, not the network's ("Protocol "" is unknown").
    void answersWithoutAFileAreNotDownloaded_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("garbage") << QByteArray("\x01\x02 not XML at all");
        QTest::newRow("no link") << QByteArray("<UPDATE><VERSION>1.6.0</VERSION></UPDATE>");
        QTest::newRow("empty link") << QByteArray("<UPDATE><VERSION>1.6.0</VERSION><LINK></LINK></UPDATE>");
        QTest::newRow("link without a scheme") << QByteArray("<UPDATE><LINK>files/fw.bin</LINK></UPDATE>");
        QTest::newRow("link to another protocol") << QByteArray("<UPDATE><LINK>ftp://127.0.0.1/fw.bin</LINK></UPDATE>");
    }
    void answersWithoutAFileAreNotDownloaded()
    {
        QFETCH(QByteArray, body);
        sim::plug(sim::Kind::Analyzer);
        hid->checkTimerTick();
        server->setReply("/getfirmware", {200, "text/xml", body, UpdateServer::Mode::Answer});
        // Only the garbage row starts with 0x01; its parse failure logs a warning that must be
        // declared, or QTest fails the test.
        if (body.startsWith('\x01'))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Wrong XML content: "));
        QSignalSpy answered(downloader.get(), &Downloader::downloadInfoComplete);
        QCOMPARE(downloader->downloadInfo(server->base().resolved(QUrl("/getfirmware"))), 0);
        QVERIFY(answered.wait(30000));
        QVERIFY(!downloader->hasFileLink());

        QSignalSpy downloaded(downloader.get(), &Downloader::downloadFileComplete);
        UpdateDialog dialog(downloader.get(), true, nullptr);
        QVERIFY(downloaded.wait(30000));
        QCOMPARE(status(dialog), QString("The update server gave no firmware to download."));
        // The one request is the check itself, so the dialog never asked the server for a file.
        QCOMPARE(server->requests.size(), 1);
        QVERIFY(sim::bootloaderCommands().empty());
        QVERIFY(boxes.isEmpty());
    }

    void closeWhileDownloading()
    {
        sim::plug(sim::Kind::Analyzer);
        hid->checkTimerTick();
        // Hold keeps the file reply open until release is called, so the download is still running
        // when the dialog is cancelled.
        answerCheck({200, "application/octet-stream", firmwareImage(0xA9BACBDC, 100), UpdateServer::Mode::Hold});
        auto dialog = std::make_unique<UpdateDialog>(downloader.get(), true, nullptr);
        dialog->show();
        QSignalSpy terminated(dialog.get(), &UpdateDialog::updateFirmwareTerminated);
        // Two requests, the check and the file, mean the download has reached the server.
        QTRY_COMPARE_WITH_TIMEOUT(server->requests.size(), 2, 30000);

        // Cancelling emits updateFirmwareTerminated once and hides the dialog, while the download
        // itself is still held.
        QTest::mouseClick(dialog->findChild<QPushButton*>("cancelBtn"), Qt::LeftButton);
        QCOMPARE(terminated.count(), 1);
        QVERIFY(!dialog->isVisible());

        QSignalSpy downloaded(downloader.get(), &Downloader::downloadFileComplete);
        // Releasing the held reply lets the download finish after the dialog has closed; even so,
        // nothing may be flashed.
        server->release("/files/fw.bin");
        QVERIFY(downloaded.wait(30000));
        QVERIFY(sim::bootloaderCommands().empty());
    }
};

// QTEST_MAIN builds the application and runs every private slot. The .moc include supplies the
// meta-object that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(TestUpdateDialog)
#include "tst_updatedialog.moc"
