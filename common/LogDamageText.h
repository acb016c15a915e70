#pragma once

// How both programs name the stretches of a log that hold no samples: from which time
// to which, lost (zeros a crash left) or unreadable (bytes a disk could not deliver).

#include "LogExtent.h"

#include <QString>
#include <QStringList>

#include <vector>

// One line for each of the first `named` holes, and one that counts the rest in the
// language's plural forms. An unreadable stretch says why with `readReason`.
QStringList lostStretchLines(const std::vector<LogExtent::Hole>& holes, const QString& readReason, int named);
