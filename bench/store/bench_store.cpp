// Swap-file figures on a generated 1 GiB log (3 channels, 10 kHz) in the page cache, each
// against a reference measured in the same run:
//   overview of the whole file    vs  a plain mapped scan of the same bytes   (target <= 1.5)
//   10 s window at the end of it   vs  the same window of a 10 MiB log         (target <= 1.2)
//   append of 10 minutes of data   vs  one plain buffered write of its bytes   (target <= 2)
//   open of the 1 GiB log cut off before its report block  vs  open of it whole (target <= 1.3)
//   10 s window at the end of the cut-off log  vs  the same window of it whole  (target <= 1.2)
//   open of a 1 GiB supply log, whole  vs  a plain mapped scan of it          (target <= 1.5)
//   a save's copy of the 1 GiB log cut off (the kernel's copy on a worker thread under the
//   progress dialog, on the disk before it takes the target's name), best of five copies
//   that each start with the disk idle, against the same copy made in the same process:
//     by cp, then an fsync of its copy: the same work                          (target <= 1.2)
//     by cp alone (its copy left unsynced, for the record)
//     by reads and writes of 1 MiB, then an fsync (how saves copied before)
// The logs are written into a temporary folder and removed at the end.

#include "ChannelMaps.h"
#include "LogFileMove.h"
#include "LogFormat.h"
#include "ProgressDialog.h"
#include "SaveProgress.h"
#include "SwapFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int channels = 3;
constexpr qint64 recordBytes = (channels + 1) * 8;
constexpr quint16 period10kHz = 1;
constexpr double samplePeriod = 0.0001;

// Channel 0 in µA: idle at 5 mA with a 40 mA burst of 0.2 s every 3 s; 3.3 V and 1.8 V.
double sampleValue(qint64 k, int channel)
{
    if (channel == 0)
        return (k % 30000) < 2000 ? 40000.0 + (k % 7) : 5000.0 + (k % 11);
    return channel == 1 ? 3300.0 + (k % 5) : 1800.0 - (k % 3);
}

SwapFileHeader header(quint8 kind = LogFormat::Analyzer)
{
    SwapFileHeader h = defaultSwapFileHeader(kind);
    h.channelCount = channels;
    h.channelMask = 0x07;
    h.channelNumbers[1] = 1;
    h.channelNumbers[2] = 2;
    h.samplePeriod = period10kHz;
    return h;
}

// An analyzer's log closes with its run's statistics, a supply's with the fresh record.
bool generateLog(const QString& path, qint64 records, quint8 kind = LogFormat::Analyzer)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (file.write(encodeHeaderBlock(header(kind), 0)) != LogFormat::headerBlockSize)
        return false;
    std::vector<char> buffer(size_t(recordBytes) * 65536);
    for (qint64 k = 0; k < records;) {
        const qint64 n = std::min<qint64>(65536, records - k);
        char* out = buffer.data();
        for (qint64 r = 0; r < n; ++r, ++k) {
            writeDoubleLE(out, k * samplePeriod);
            for (int c = 0; c < channels; ++c)
                writeDoubleLE(out + 8 * (c + 1), sampleValue(k, c));
            out += recordBytes;
        }
        if (file.write(buffer.data(), n * recordBytes) != n * recordBytes)
            return false;
    }
    ChannelStatistics report = freshStatistics();
    if (kind == LogFormat::Analyzer) {
        report.latestKey = (records - 1) * samplePeriod;
        report.count = records;
    }
    char block[LogFormat::reportSize];
    encodeStatistics(report, block);
    return file.write(block, sizeof block) == qint64(sizeof block);
}

// Best of `rounds` runs, in milliseconds; `prepare` runs untimed before each.
double bestMs(int rounds, const std::function<void()>& work,
              const std::function<void()>& prepare = [] {})
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

// The reference of the overview: map the records in the same 100 MiB windows and read each
// record's key and channel-0 value, nothing else.
double plainScan(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 records = (file.size() - LogFormat::headerAndReportSize) / recordBytes;
    const qint64 perWindow = SwapFile::mapWindowBytes / recordBytes;
    double sum = 0;
    for (qint64 at = 0; at < records; at += perWindow) {
        const qint64 n = std::min(perWindow, records - at);
        uchar* view = file.map(LogFormat::headerBlockSize + at * recordBytes, n * recordBytes);
        if (!view)
            return 0;
        const char* p = reinterpret_cast<const char*>(view);
        for (qint64 r = 0; r < n; ++r, p += recordBytes)
            sum += readDoubleLE(p) + readDoubleLE(p + 8);
        file.unmap(view);
    }
    return sum;
}

// A target of 0: the reference is there for the record.
void report(const char* what, double measured, const char* reference, double referenceMs,
            double target)
{
    const double ratio = measured / referenceMs;
    std::printf("%-34s %9.2f ms | %-34s %9.2f ms | ratio %5.2f", what, measured, reference, referenceMs, ratio);
    if (target > 0)
        std::printf(" (target <= %.1f) %s", target, ratio <= target ? "ok" : "MISSED");
    std::printf("\n");
}

bool fsyncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool readWriteCopy(const QString& from, const QString& to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    std::vector<char> piece(size_t(1) << 20);
    for (;;) {
        const qint64 got = in.read(piece.data(), qint64(piece.size()));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (out.write(piece.data(), got) != got)
            return false;
    }
    return ::fsync(out.handle()) == 0;
}

// A save's copy of `log` against copies of it by other means, each best of five to a
// target beside it; false when a copy fails.
bool reportSaveCopy(const QString& log)
{
    const QString target = log + QStringLiteral(".saved");
    bool copied = true;
    // The copy before leaves its bytes to write: the disk is synced, untimed, first.
    const auto idle = [&] {
        QFile::remove(target);
        ::sync();
    };
    const auto cp = [&] { copied = QProcess::execute(QStringLiteral("cp"), {log, target}) == 0 && copied; };
    QWidget window;
    window.show();
    const double saveMs = bestMs(5, [&] {
        SaveProgress progress(&window);
        copied = LogFileMove::copy(log, target, {}, progress.copyProgress()).done && copied;
    }, idle);
    const double cpSyncMs = bestMs(5, [&] {
        cp();
        copied = fsyncFile(target) && copied;
    }, idle);
    const double cpMs = bestMs(5, cp, idle);
    const double readWriteMs = bestMs(5, [&] { copied = readWriteCopy(log, target) && copied; }, idle);
    idle();
    report("save's copy of 1 GiB", saveMs, "cp, then fsync of its copy", cpSyncMs, 1.2);
    report("save's copy of 1 GiB", saveMs, "cp alone, its copy unsynced", cpMs, 0);
    report("save's copy of 1 GiB", saveMs, "read/write 1 MiB, then fsync", readWriteMs, 0);
    return copied;
}

ChannelMaps freshMaps()
{
    ChannelMaps maps;
    for (int c = 0; c < channels; ++c)
        maps.append(ChannelMap(new QCPGraphDataContainer));
    return maps;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const qint64 bigRecords = (qint64(1) << 30) / recordBytes;
    if (!dir.isValid() || QStorageInfo(dir.path()).bytesAvailable() < 3 * (qint64(1) << 30)) {
        std::printf("bench_store: needs 3 GiB free in the temporary folder; skipped\n");
        return 1;
    }
    const QString big = dir.filePath("big.talvo");
    const QString small = dir.filePath("small.talvo");
    if (!generateLog(big, bigRecords) || !generateLog(small, (qint64(10) << 20) / recordBytes)) {
        std::printf("bench_store: cannot write the logs\n");
        return 1;
    }
    std::printf("logs: %lld records (%.2f GiB, %.0f s at 10 kHz) and a 10 MiB one\n",
                static_cast<long long>(bigRecords), bigRecords * recordBytes / double(1 << 30),
                bigRecords * samplePeriod);
    plainScan(big); // into the page cache

    // Threshold overview, with the progress dialog and its event processing.
    SwapFile overviewFile;
    ProgressDialog dialog(0, 100);
    dialog.show();
    double scanSum = 0;
    const double scanMs = bestMs(3, [&] { scanSum += plainScan(big); });
    const double overviewMs = bestMs(3, [&] { overviewFile.decimate(big, 0, 0, 25, &dialog); });
    dialog.hide();
    std::printf("overview points: %d (scan checksum %.0f)\n", overviewFile.overview->size(), scanSum);
    report("overview of 1 GiB", overviewMs, "plain mapped scan", scanMs, 1.5);

    // A 10 s window at the end, against the same window of a small log.
    SwapFile bigFile;
    SwapFile smallFile;
    ChannelMaps maps = freshMaps();
    bigFile.load(big, 0, maps);
    smallFile.load(small, 0, maps);
    const double width = 10.0;
    const double smallCentre = smallFile.endTime() - width / 2;
    const double bigCentre = bigFile.endTime() - width / 2;
    const auto clearMaps = [&] { maps = freshMaps(); };
    const double smallMs =
        bestMs(7, [&] { smallFile.readWindow(smallCentre, width, maps); }, clearMaps);
    const double bigMs = bestMs(7, [&] { bigFile.readWindow(bigCentre, width, maps); }, clearMaps);
    std::printf("window points: %d\n", maps[0]->size());
    report("10 s window at the end of 1 GiB", bigMs, "same window of 10 MiB", smallMs, 1.2);

    // Ten minutes of 10 kHz data appended from the chart's maps.
    const qint64 appendRecords = 10 * 60 * 10000;
    const QString appended = dir.filePath("append.tmp");
    SwapFile appendFile;
    const auto fillMaps = [&] {
        appendFile.create(appended);
        appendFile.writeHeader(header());
        maps = freshMaps();
        for (int c = 0; c < channels; ++c) {
            QVector<QCPGraphData> points(appendRecords);
            for (qint64 k = 0; k < appendRecords; ++k)
                points[k] = QCPGraphData(k * samplePeriod, sampleValue(k, c));
            maps[c]->set(points, true);
        }
    };
    const double appendMs = bestMs(3, [&] { appendFile.appendOnWorker(maps, true); }, fillMaps);
    appendFile.remove();

    QByteArray bytes(int(appendRecords * recordBytes), '\0');
    for (qint64 k = 0; k < appendRecords; ++k) {
        char* out = bytes.data() + k * recordBytes;
        writeDoubleLE(out, k * samplePeriod);
        for (int c = 0; c < channels; ++c)
            writeDoubleLE(out + 8 * (c + 1), sampleValue(k, c));
    }
    const QString plain = dir.filePath("plain.tmp");
    const double writeMs = bestMs(3, [&] {
        std::FILE* out = std::fopen(plain.toLocal8Bit().constData(), "wb");
        if (!out)
            return;
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
        std::fclose(out);
    });
    report("append 10 min at 10 kHz", appendMs, "one plain buffered write", writeMs, 2.0);

    // The same log whole and then cut off before its report block: opening it (first
    // window, overview and statistics, as the window does) and a window at its end.
    const auto openMs = [&] {
        return bestMs(3, [&] {
            SwapFile file;
            ChannelMaps opened = freshMaps();
            file.load(big, 0, opened);
            file.readReport();
        });
    };
    const auto endWindowMs = [&] {
        SwapFile file;
        ChannelMaps opened = freshMaps();
        file.load(big, 0, opened);
        const double centre = file.endTime() - width / 2;
        const double ms = bestMs(7, [&] { file.readWindow(centre, width, maps); }, clearMaps);
        std::printf("window points: %d (%s)\n", maps[0]->size(), file.isCutOff() ? "cut off" : "whole");
        return ms;
    };
    const double wholeOpenMs = openMs();
    const double wholeWindowMs = endWindowMs();
    // A supply's log of the same size, whole, opened as the window opens it: its holes
    // are looked for in one pass over its records.
    const QString supply = dir.filePath("supply.vendrake");
    if (!generateLog(supply, bigRecords, LogFormat::PowerSupply)) {
        std::printf("bench_store: cannot write the supply's log\n");
        return 1;
    }
    plainScan(supply);
    const double supplyScanMs = bestMs(3, [&] { plainScan(supply); });
    const double supplyOpenMs = bestMs(3, [&] {
        SwapFile file;
        ChannelMaps opened = freshMaps();
        file.loadPowerLog(supply, 0, opened);
        file.readReport();
    });
    QFile::remove(supply);
    report("open of a 1 GiB supply log", supplyOpenMs, "plain mapped scan", supplyScanMs, 1.5);
    if (!QFile::resize(big, QFileInfo(big).size() - LogFormat::reportSize)) {
        std::printf("bench_store: cannot cut the log off\n");
        return 1;
    }
    const double cutOpenMs = openMs();
    const double cutWindowMs = endWindowMs();
    report("open of 1 GiB cut off", cutOpenMs, "open of it whole", wholeOpenMs, 1.3);
    report("10 s window at the end, cut off", cutWindowMs, "same window, whole", wholeWindowMs, 1.2);
    // Last: the copies leave the disk busy for whatever would come after them.
    if (!reportSaveCopy(big)) {
        std::printf("bench_store: a copy of the log failed\n");
        return 1;
    }
    return 0;
}
