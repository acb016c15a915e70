#include "WindowTexts.h"

#include "Languages.h"
#include "LogDamageText.h"
#include "ReaderErrors.h"
#include "RowText.h"
#include "SwapFile.h"

#include <QCoreApplication>

#include <cmath>

namespace {
QString coloured(const char* color, const QString& text)
{
    return QStringLiteral("<font color='%1'>%2</font>").arg(QLatin1String(color), text);
}

// Stretches the status line and an entry of the batch box name one by one; the rest are
// counted. A few, so that the status line stays short enough for the window to show
// whole above the options, however many stretches a log lost.
constexpr int namedStretches = 3;

QStringList stretchLines(const LogDamage& damage)
{
    return lostStretchLines(damage.holes, readerErrorText(ReadFailed), namedStretches);
}

// The lines of the status line that say what a log's damage costs.
QString damageText(const LogDamage& damage)
{
    QStringList lines = stretchLines(damage);
    if (damage.readFailed)
        lines << QCoreApplication::translate("MainWindow", "This log could not be read to its end: it holds %1 samples.")
                     .arg(damage.samples);
    else if (damage.cutOff)
        lines << QCoreApplication::translate("MainWindow", "This log was cut off: it holds %1 samples.")
                     .arg(damage.samples);
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return coloured("orange", lines.join(QStringLiteral("<br>")));
}

QString listPart(const QString& heading, const QStringList& lines)
{
    if (lines.size() <= batchListLines)
        return heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    // The last line the part has room for says how many are left out.
    const int listed = batchListLines - 1;
    const int more = int(lines.size()) - listed;
    return heading + QLatin1Char('\n') + lines.mid(0, listed).join(QLatin1Char('\n')) + QLatin1Char('\n')
           + QCoreApplication::translate("MainWindow", "… and %n more", nullptr, more);
}

// The summary's line of the log's sample rate, for a sample period in steps of 100 µs.
// Each rate is written in the unit that shows its figures: kHz from 1 kHz up, Hz down to
// 1 Hz, and below that the seconds from one sample to the next.
QString sampleRateText(quint16 samplePeriod)
{
    if (samplePeriod == 0) // refused by the reader: no log that the window lists has it
        return QString();
    // At most four decimals, without trailing zeros: 333.333, 500, 6.5535.
    const auto figures = [](double value) {
        QString text = QString::number(value, 'f', 4);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    };
    if (samplePeriod <= 10)
        return QCoreApplication::translate("MainWindow", "Sample rate: %1kHz\n")
            .arg(QString::number(10.0 / samplePeriod, 'f', 3));
    if (samplePeriod <= 10000)
        return QCoreApplication::translate("MainWindow", "Sample rate: %1Hz\n")
            .arg(figures(std::round(10000000.0 / samplePeriod) / 1000));
    return QCoreApplication::translate("MainWindow", "Sample rate: one sample every %1 s\n")
        .arg(figures(samplePeriod / 10000.0));
}
} // namespace

QString statusLineText(const StatusMessage& message)
{
    switch (message.kind) {
    case StatusMessage::None:
        break;
    case StatusMessage::Output:
        if (message.damage.any())
            return coloured("green", message.name) + QStringLiteral("<br>") + damageText(message.damage);
        return coloured("green", message.name);
    case StatusMessage::Failed:
        return coloured("red", QCoreApplication::translate("MainWindow", "Oops! Something went wrong.")
                                   + QLatin1Char(' ') + readerErrorText(message.code));
    case StatusMessage::Canceled:
        return coloured("blue", QCoreApplication::translate("MainWindow", "Canceled."));
    case StatusMessage::WrongName:
        return coloured("red", QCoreApplication::translate("MainWindow", "Wrong file name."));
    case StatusMessage::Refused:
        return coloured("red", QCoreApplication::translate("MainWindow", "This log cannot be read:")
                                   + QLatin1Char(' ') + readerErrorText(message.code));
    case StatusMessage::Damaged:
        return damageText(message.damage);
    case StatusMessage::BatchFailed:
        return coloured("red", QCoreApplication::translate("MainWindow", "Logs converted: %1 of %2.")
                                   .arg(message.converted)
                                   .arg(message.logs));
    }
    return QString();
}

QString summaryText(const LogSummary& summary, const QString& languageCode)
{
    if (!summary.valid)
        return QString();
    const SwapFileHeader& h = summary.header;
    QString text = QCoreApplication::translate("MainWindow", "File format version: ") + QString::number(h.version)
                   + QLatin1Char('\n');
    if (h.version > 1 && summary.creationTime != 0 && isRecordedClockTime(summary.creationTime))
        text += QCoreApplication::translate("MainWindow", "Start time: ")
                + utcTimeText(summary.creationTime, languageCode) + QLatin1Char('\n');
    text += QCoreApplication::translate("MainWindow", "Duration: ") + QString::number(summary.endTime, 'g', 6)
            + QCoreApplication::translate("MainWindow", " sec\n");
    text += QCoreApplication::translate("MainWindow", "Channels: ") + QString::number(h.channelCount)
            + QLatin1Char('\n');
    text += sampleRateText(h.samplePeriod);
    return text;
}

QString batchReportText(const QStringList& failed, const QStringList& cutOff, const QStringList& damaged)
{
    QStringList parts;
    if (!failed.isEmpty())
        parts << listPart(QCoreApplication::translate("MainWindow", "These logs were not converted:"), failed);
    if (!cutOff.isEmpty())
        parts << listPart(
            QCoreApplication::translate("MainWindow", "These logs were cut off; their samples were converted:"), cutOff);
    if (!damaged.isEmpty())
        parts << listPart(QCoreApplication::translate(
                              "MainWindow",
                              "These logs could not be read whole or have stretches lost; the samples around them were converted:"),
                          damaged);
    return parts.join(QStringLiteral("\n\n"));
}

LogDamage damageOf(const LogSummary& summary)
{
    return LogDamage{summary.holes, summary.cutOff, summary.readFailed, summary.recordCount};
}

QString damagedLogEntry(const QString& name, const LogDamage& damage)
{
    if (!damage.readFailed && damage.holes.empty())
        return QString();
    QStringList lines;
    lines << (damage.readFailed
                  ? QCoreApplication::translate("MainWindow", "%1 (samples: %2, could not be read to the end)")
                        .arg(name)
                        .arg(damage.samples)
                  : name);
    for (const QString& line : stretchLines(damage))
        lines << QStringLiteral("    ") + line;
    return lines.join(QLatin1Char('\n'));
}
