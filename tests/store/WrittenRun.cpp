/*
 * Records a run through the logger's own writers. The header comes from a DeviceControl for an
 * analyzer, or straight from the plan for other kinds. Each report is dated by SampleClock, and
 * its points go into the maps. The maps are appended every third report and once more at the end,
 * followed by the statistics block. record sets the instrument flags around this and always clears
 * them afterwards.
 */
#include "WrittenRun.h"

#include "ChannelMaps.h"
#include "DeviceControl.h"
#include "LoggerState.h"
#include "SampleClock.h"
#include "SwapFile.h"

namespace WrittenRun {

double valueOf(const Plan& plan, quint64 sample, int channel)
{
    if (plan.zero)
        return 0.0;
    // Example: sample 2, channel 1 gives (14+13)%1000 = 27, so 1.5+6.75 = 8.25; values span 1.5 to
    // 251.25.
    return 1.5 + double((sample * 7 + quint64(channel) * 13) % 1000) * 0.25;
}

namespace {
bool recordAttached(const Plan& plan, const QString& path, const std::function<void(SwapFile&)>& atEnd)
{
    SwapFile file;
    if (!file.create(path))
        return false;
    // One bit per channel, e.g. channels {0,2} give mask 5; the analyzer path keeps only the low
    // 16 bits.
    quint32 mask = 0;
    for (int channel : plan.channels)
        mask |= quint32(1) << channel;
    const bool analyzer = plan.kind == LogFormat::Analyzer;
    if (analyzer) {
        DeviceControl control;
        control.setChannelMask(quint16(mask));
        control.setSampleRate(plan.word);
        file.writeHeader(control);
    } else {
        file.writeHeader(plan.kind, quint8(plan.channels.size()), mask, plan.customRate, plan.word, false);
    }
    ChannelMaps maps;
    // An analyzer's three maps are indexed by channel number, so its channels must lie in 0..2.
    for (int i = 0; i < (analyzer ? 3 : int(plan.channels.size())); ++i)
        maps.append(ChannelMap::create());
    SampleClock clock;
    clock.restart(plan.word);
    ChannelStatistics statistics = freshStatistics();
    for (int r = 0; r < plan.reports; ++r) {
        // The lost report still advances the counter below, since the counter derives from r, so
        // the clock sees a gap.
        if (r == plan.lostAt)
            continue;
        const quint32 counter =
            quint32((quint64(plan.firstCounter) + quint64(r) * quint64(plan.rows)) % SampleClock::counterRange);
        const PacketTiming timing = clock.date(counter, plan.rows);
        // Only the first channel counts the sample, so each sample is counted once in the
        // statistics.
        bool countSample = true;
        for (int p = 0; p < plan.channels.size(); ++p) {
            const int channel = plan.channels.at(p);
            QVector<QCPGraphData> points;
            for (int i = 0; i < plan.rows; ++i) {
                const double key = timing.firstKey + i * clock.period();
                const double value = valueOf(plan, timing.number + quint64(i), channel);
                points.append(QCPGraphData(key, value));
                if (analyzer)
                    accumulateSample(statistics, channel, key, value, countSample);
            }
            insertOrReplace(*maps[analyzer ? channel : p], points);
            countSample = false;
        }
        if (r % 3 == 2 && !file.append(maps, true))
            return false;
    }
    if (!file.append(maps, true) || !file.writeReport(analyzer ? statistics : freshStatistics()))
        return false;
    if (atEnd)
        atEnd(file);
    return true;
}
} // namespace

bool record(const Plan& plan, const QString& path, const std::function<void(SwapFile&)>& atEnd)
{
    if (plan.kind == LogFormat::Analyzer)
        detachInstrument();
    else
        attachInstrument(plan.kind);
    const bool recorded = recordAttached(plan, path, atEnd);
    detachInstrument();
    return recorded;
}

} // namespace WrittenRun
