// Reads one log as the converter does, for tests of the logger (which cannot link the
// converter's reader): converts it whole to CSV and prints the number of samples it holds.
//   talvo_read_log <path>
// Exit code 1 when the converter refuses the log or its conversion fails.
#include "SwapFile.h"

#include <QApplication>
#include <QBuffer>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    // The conversion's progress dialog needs widgets, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: talvo_read_log <path>\n");
        return 2;
    }
    SwapFile reader;
    const LogSummary summary = reader.open(args.at(1));
    if (!summary.valid)
        return 1;
    ConvertOptions options;
    options.version = int(summary.header.version);
    options.channelCount = summary.header.channelCount;
    options.channelMask = summary.header.channelMask;
    options.samplePeriod = summary.header.samplePeriod;
    options.startTimeMs = summary.creationTime;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!reader.toCsv(args.at(1), options, &out))
        return 1;
    std::printf("%lld\n", static_cast<long long>(out.data().count('\n')));
    return 0;
}
