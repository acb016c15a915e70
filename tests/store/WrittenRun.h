#pragma once

// One run recorded through the logger's own writing code, as the window records it:
// the header written from the run's request, reports dated by the sample clock, their
// points put into the tab's maps (an analyzer's by channel number, a supply's by
// position), the analyzer's statistics kept report by report, the maps appended to the
// swap file as the run goes, and the statistics written as its end block. Tests of both
// programs' readers take their logs from here, so that they read what the logger writes.

#include "LogFormat.h"

#include <QList>
#include <QString>

#include <functional>

class SwapFile;

namespace WrittenRun {

struct Plan
{
    quint8 kind = LogFormat::Analyzer;
    QList<int> channels;
    quint16 word = 10;
    bool customRate = false;
    int reports = 8;
    int rows = 4;
    quint32 firstCounter = 0;
    int lostAt = -1; // the report that never arrived
    bool zero = false;
};

// The value a run gives channel `channel` at sample number `sample`.
double valueOf(const Plan& plan, quint64 sample, int channel);

// Records the run into `path`; `atEnd` follows the end block's write on the same file,
// as the window's end of a run does. The instrument flags are those of the plan's kind
// meanwhile and none afterwards.
bool record(const Plan& plan, const QString& path, const std::function<void(SwapFile&)>& atEnd = {});

} // namespace WrittenRun
