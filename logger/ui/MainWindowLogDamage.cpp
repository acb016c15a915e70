// What the window tells of a log that opened damaged.
#include "MainWindow.h"

#include "SwapFile.h"
#include "SystemReason.h"

#include <QStringList>

namespace {
// Stretches named one by one; the rest are counted.
constexpr int namedHoles = 5;

QString seconds(double key)
{
    return QString::number(key, 'f', 4);
}

QString readReason(const SwapFile& file)
{
    const QString said =
        file.readError().isEmpty() ? MainWindow::swapFileErrorText(file.readErrorCode()) : file.readError();
    return systemReason(file.readSystemError(), said);
}
} // namespace

QString MainWindow::logDamageText(const SwapFile& file)
{
    QStringList lines;
    const std::vector<LogExtent::Hole>& holes = file.holes();
    for (size_t i = 0; i < holes.size() && i < size_t(namedHoles); ++i) {
        const LogExtent::Hole& hole = holes[i];
        if (hole.unreadable)
            lines << tr("A stretch of the log could not be read (%1): no samples between %2 s and %3 s.")
                         .arg(readReason(file), seconds(hole.keyBefore), seconds(hole.keyAfter));
        else
            lines << tr("A stretch of the log is lost: no samples between %1 s and %2 s.")
                         .arg(seconds(hole.keyBefore), seconds(hole.keyAfter));
    }
    if (holes.size() > size_t(namedHoles))
        lines << tr("Further stretches of the log are lost: %1.").arg(holes.size() - size_t(namedHoles));
    // A read that failed ends the records as a cut does, but the log may go on beyond it.
    if (file.readFailed())
        lines << tr("The log could not be read to its end: %1. Samples it holds: %2")
                     .arg(readReason(file))
                     .arg(file.recordsHeld());
    else if (file.isCutOff())
        lines << tr("The log was cut off before its end. Samples it holds: %1").arg(file.recordsHeld());
    return lines.join(QLatin1Char('\n'));
}
