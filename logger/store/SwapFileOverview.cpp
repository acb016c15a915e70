#include "SwapFile.h"

#include "LogExtent.h"
#include "ProgressDialog.h"
#include "RecordFile.h"
#include "RecordLayout.h"
#include "ThresholdOverview.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace {
// The dialog is refreshed when its percentage changes, and at least this often so that
// the window keeps answering while a slow stretch of the file is read.
constexpr qint64 progressIntervalMs = 20;

class OverviewProgress
{
public:
    OverviewProgress(ProgressDialog* dialog, qint64 total)
        : m_dialog(dialog)
        , m_total(total)
    {
        m_clock.start();
    }
    void at(qint64 record)
    {
        if (!m_dialog || record % 100 != 0)
            return;
        const int percent = int(double(record) * 100.0 / double(m_total));
        if (percent == m_shown && !m_clock.hasExpired(progressIntervalMs))
            return;
        m_dialog->setValue(percent);
        m_shown = percent;
        // The dialog is modal: what runs here is its Close, timers and device reports.
        // Device arrival and removal, which close tabs, wait for the dialog to go
        // (WorkGuard).
        QCoreApplication::processEvents();
        m_clock.restart();
    }

private:
    ProgressDialog* m_dialog;
    qint64 m_total;
    int m_shown = -1;
    QElapsedTimer m_clock;
};
} // namespace

double SwapFile::thresholdOf(int channel) const
{
    const bool ownThreshold = channel >= 0 && channel < LogFormat::statisticsChannels;
    return thresholds[ownThreshold ? channel : 0];
}

bool SwapFile::decimate(const QString& fileName, int channel, int position, double threshold,
                        ProgressDialog* dialog)
{
    startReading();
    // Checked before the overview changes: a refused build leaves the one shown.
    if (changedSinceShown())
        return false;
    return buildOverview(fileName, channel, position, threshold, dialog);
}

bool SwapFile::buildOverview(const QString& fileName, int channel, int position, double threshold,
                             ProgressDialog* dialog)
{
    if (dialog)
        dialog->setText(tr("Decimating..."));
    RecordFile records;
    if (!openLog(fileName, records, SwapFileErrors::CantOpen))
        return false;
    if (position < 0 || position >= m_header.channelCount)
        return fail(SwapFileErrors::WrongChannels);

    const double level = beginOverview(channel, position, threshold);
    ThresholdOverview steps(level, threshold);
    // Whatever happens below, the overview shows the points found so far.
    struct Publish
    {
        ThresholdOverview& steps;
        QCPGraphDataContainer& overview;
        ~Publish() { overview.set(steps.points(), true); }
    } publish{steps, *overview};

    steps.add(0, 0);
    // A log not yet looked through for holes is read from its first record on to find
    // them, and the overview is built from those same reads, so that it is read once.
    const qint64 recordBytes = RecordLayout::recordSize(m_header.channelCount);
    OverviewFeed scanned(steps, recordBytes, 8 * (position + 1), recordsPerMapWindow(recordBytes));
    const LogExtent::Visit visit = [&](const char* record, qint64 first, qint64 count, bool) {
        scanned.add(record, first, count);
    };
    if (!applyRecordLayout(records, dialog, visit))
        return false;
    if (!readLastKey(records, &m_endTime))
        return false;
    if (scanned.fed() > 0 && scanned.fed() == records.recordCount()) {
        scanned.finish();
        steps.add(m_endTime, 0);
        readTimeRange();
        return true;
    }
    // The scan gave a record it dropped in the end (a first record of zeros, one a lost
    // sector cut), or the log was looked through before: the overview comes from a pass
    // of its own.
    steps = ThresholdOverview(level, threshold);
    steps.add(0, 0);
    steps.add(m_endTime, 0);
    OverviewFeed feed(steps, recordBytes, 8 * (position + 1), recordsPerMapWindow(recordBytes));
    OverviewProgress progress(dialog, records.recordCount());
    bool cancelled = false;
    const bool read = records.forEachWindow(
        0, records.recordCount(), m_mapWindowBytes,
        [&](const char* record, qint64 count, qint64 at) {
            for (qint64 r = 0; r < count; ++r, record += recordBytes) {
                if (m_cancelRequested) {
                    cancelled = true;
                    return false;
                }
                feed.add(record, at + r);
                progress.at(at + r);
            }
            return true;
        });
    if (cancelled) {
        m_wasCancelled = true;
        return false;
    }
    if (!read)
        return readFailure(records);
    feed.finish();
    steps.add(m_endTime, 0);
    readTimeRange();
    return true;
}

double SwapFile::beginOverview(int channel, int position, double threshold)
{
    overviewChannel = channel;
    overviewPosition = position;
    if (channel >= 0 && channel < LogFormat::statisticsChannels)
        thresholds[channel] = threshold;
    // Channel 0 holds microamperes; its threshold is given in milliamperes.
    return channel == 0 ? threshold * 1000 : threshold;
}

qint64 SwapFile::recordsPerMapWindow(qint64 recordBytes) const
{
    return std::max<qint64>(1, m_mapWindowBytes / recordBytes);
}

bool SwapFile::readTimeRange()
{
    timeRange = QCPRange(0, 0);
    viewRange = timeRange;
    // A cut-off log has no report block: its range runs from 0, where every run starts,
    // to its last whole record.
    if (m_cutOff) {
        timeRange = QCPRange(0, m_endTime);
        viewRange = timeRange;
        return true;
    }
    char block[LogFormat::reportSize];
    const int problem = readReportBlock(block);
    if (problem != SwapFileErrors::None)
        return fail(problem);
    const ChannelStatistics report = decodeStatistics(block);
    timeRange = QCPRange(report.lowerKey, report.latestKey);
    viewRange = timeRange;
    return true;
}

bool SwapFile::decimateAll(ProgressDialog* dialog)
{
    if (m_channelList.isEmpty())
        return fail(SwapFileErrors::WrongChannels);
    const int channel = m_channelList.constFirst();
    return decimate(fileName(), channel, 0, thresholdOf(channel), dialog);
}
