// What the window tells of a log that opened damaged.
#include "MainWindow.h"

#include "LogDamageText.h"
#include "SwapFile.h"
#include "SystemReason.h"

#include <QStringList>

namespace {
// Stretches named one by one; the rest are counted.
constexpr int namedHoles = 5;

QString readReason(const SwapFile& file)
{
    const QString said =
        file.readError().isEmpty() ? MainWindow::swapFileErrorText(file.readErrorCode()) : file.readError();
    return systemReason(file.readSystemError(), said);
}
} // namespace

QString MainWindow::logDamageText(const SwapFile& file)
{
    QStringList lines = lostStretchLines(file.holes(), readReason(file), namedHoles);
    // A read that failed ends the records as a cut does, but the log may go on beyond it.
    if (file.readFailed())
        lines << tr("The log could not be read to its end: %1. Samples it holds: %2")
                     .arg(readReason(file))
                     .arg(file.recordsHeld());
    else if (file.isCutOff())
        lines << tr("The log was cut off before its end. Samples it holds: %1").arg(file.recordsHeld());
    return lines.join(QLatin1Char('\n'));
}
