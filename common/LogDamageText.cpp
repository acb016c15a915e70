/*
 * Turns the holes of a log into translated lines for the user, naming each of the first few holes
 * with the times on either side of it and counting the rest in one plural line.
 */
#include "LogDamageText.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
QString seconds(double key)
{
    return QString::number(key, 'f', 4);
}
} // namespace

QStringList lostStretchLines(const std::vector<LogExtent::Hole>& holes, const QString& readReason, int named)
{
    QStringList lines;
    // A negative `named` counts as 0, so every hole is then only counted.
    const size_t shown = std::min(holes.size(), size_t(std::max(0, named)));
    for (size_t i = 0; i < shown; ++i) {
        const LogExtent::Hole& hole = holes[i];
        if (hole.unreadable)
            lines << QCoreApplication::translate(
                         "LogDamage", "A stretch of the log could not be read (%1): no samples between %2 s and %3 s.")
                         .arg(readReason, seconds(hole.keyBefore), seconds(hole.keyAfter));
        else
            lines << QCoreApplication::translate("LogDamage",
                                                 "A stretch of the log is lost: no samples between %1 s and %2 s.")
                         .arg(seconds(hole.keyBefore), seconds(hole.keyAfter));
    }
    if (holes.size() > shown)
        lines << QCoreApplication::translate("LogDamage", "%n more stretches of the log are lost.", nullptr,
                                             int(holes.size() - shown));
    return lines;
}
