/*
 * Record sizes, time-to-index estimates, window placement, header checks and threshold parsing,
 * all as small stand-alone functions.
 */
#include "RecordLayout.h"

#include "SwapFileErrors.h"

#include <QStringList>

#include <algorithm>

namespace RecordLayout {

qint64 recordSize(int channelCount)
{
    // For 3 channels: 4 doubles, 32 bytes per record.
    return qint64(channelCount + 1) * qint64(sizeof(double));
}

qint64 estimatedIndex(double t, quint16 samplePeriod)
{
    // There are 10000 periods of 100 µs in a second; t = 2 with samplePeriod 10 gives index 2000.
    const double index = t * 10000.0 / double(samplePeriod);
    // This also catches a NaN t, for which every comparison is false.
    if (!(index > 0.0))
        return 0;
    // Far beyond any file; keeps the conversion defined.
    if (index >= 9.0e15)
        return qint64(9.0e15);
    return qint64(index);
}

Stretch windowStretch(double centre, double width, double endTime)
{
    Stretch s;
    s.start = std::max(0.0, centre - width * 0.5);
    s.end = s.start + width;
    // Centre 95, width 20, endTime 100: the stretch 85–105 becomes 80–100.
    if (s.end > endTime) {
        s.end = endTime;
        s.start = std::max(0.0, endTime - width);
    }
    return s;
}

int headerProblem(const SwapFileHeader& header)
{
    // A newer version is reported before its layout is judged.
    if (LogHeaderRule::isNewerVersion(header))
        return SwapFileErrors::WrongVersion;
    return layoutProblem(header);
}

int layoutProblem(const SwapFileHeader& header)
{
    switch (LogHeaderRule::layoutOf(header)) {
    case LogHeaderRule::Layout::NoSamplePeriod:
        return SwapFileErrors::WrongVersion;
    case LogHeaderRule::Layout::ChannelsDisagree:
    case LogHeaderRule::Layout::ListContradicts:
        return SwapFileErrors::WrongChannels;
    case LogHeaderRule::Layout::Sound:
        break;
    }
    return SwapFileErrors::None;
}

bool parseThresholds(const QString& text, double thresholds[3])
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Only the part count decides the result: true still comes back when no part was accepted.
    if (parts.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const double value = parts.at(i).toDouble(&ok);
        // The comparisons are false for a NaN.
        if (ok && value >= minimumThreshold && value <= maximumThreshold)
            thresholds[i] = value;
    }
    return true;
}

} // namespace RecordLayout
