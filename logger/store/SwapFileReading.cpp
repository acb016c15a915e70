#include "SwapFile.h"

#include "LoggerState.h"
#include "LogExtent.h"
#include "ProgressDialog.h"
#include "RecordFigures.h"
#include "RecordFile.h"
#include "RecordLayout.h"
#include "ThresholdOverview.h"
#include "WaitCursorGuard.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>

#include <cfloat>

namespace {
// The bytes of the open file `records`, for a judgment's check of those it rests on.
LogExtent::ByteReader readerOf(RecordFile& records)
{
    return [&records](qint64 offset, qint64 length, char* out) { return records.readBytes(offset, length, out); };
}
} // namespace

QByteArray SwapFile::headerBlockOf(RecordFile& records)
{
    QByteArray block(LogFormat::headerBlockSize, '\0');
    if (!records.readBytes(0, block.size(), block.data()))
        return QByteArray();
    return block;
}

bool SwapFile::recordsReadable()
{
    if (m_header.samplePeriod == 0)
        return fail(SwapFileErrors::WrongVersion);
    if (m_channelList.isEmpty() || m_channelList.size() != m_header.channelCount)
        return fail(SwapFileErrors::WrongChannels);
    return true;
}

bool SwapFile::openRecords(RecordFile& records, int openCode, const LogExtent::Visit& visit)
{
    if (!records.open(openPath())) {
        if (openCode != SwapFileErrors::None)
            fail(openCode);
        return false;
    }
    if (!recordsReadable())
        return false;
    return applyRecordLayout(records, nullptr, visit);
}

bool SwapFile::applyRecordLayout(RecordFile& records, ProgressDialog* dialog,
                                 const LogExtent::Visit& visit)
{
    records.setRecordSize(RecordLayout::recordSize(m_header.channelCount), false);
    // A reader that passes over every record anyway (a visitor) has a sound log looked
    // through for holes in that same pass; the others take it as its end says.
    const LogExtent::Reading reading = visit ? LogExtent::Reading::EveryRecord : LogExtent::Reading::EndOnly;
    std::optional<KeptExtent> extent = keptExtent();
    if (extent
        && (!extent->judgment.holdsFor(fileName(), records.stamp(), m_header, readerOf(records))
            || (reading == LogExtent::Reading::EveryRecord && !extent->judgment.records.holesKnown)))
        extent.reset();
    if (!extent) {
        // A cut-off log, and a sound one looked through for holes, is read from its first
        // record on: the dialog follows the scan and lets its Close in between the pieces.
        LogExtent::Progress progress;
        if (dialog) {
            progress = [this, dialog](qint64 done, qint64 total) {
                dialog->setValue(int(double(done) * 100.0 / double(total)));
                // The dialog is modal to the window: what runs here is its Close, timers
                // and device reports. They may add tabs and take this file's tab out of
                // the window, but its chart and this object live until the load returns;
                // device arrival and removal wait for the dialog to go (WorkGuard).
                QCoreApplication::processEvents();
                return !m_cancelRequested;
            };
        }
        extent = KeptExtent{};
        const LogExtent::Records judged = LogExtent::findRecords(
            records.fileSize(), m_header,
            [&records, &extent](qint64 offset, qint64 length, char* out) {
                if (records.readBytes(offset, length, out))
                    return true;
                extent->readErrorCode = records.error();
                extent->readSystemError = records.systemError();
                extent->readError = records.errorString();
                return false;
            },
            progress, visit, reading);
        if (judged.cancelled) {
            m_wasCancelled = true;
            return false;
        }
        extent->judgment = LogExtent::judgment(fileName(), records.stamp(), m_header, judged, readerOf(records));
        extent->headerBlock = headerBlockOf(records);
        if (!judged.readFailed && !judged.holdsUnreadable()) {
            extent->readErrorCode = SwapFileErrors::None;
            extent->readSystemError = 0;
            extent->readError.clear();
        }
        QMutexLocker lock(&m_extentMutex);
        m_extent = extent;
    }
    const LogExtent::Records& judged = extent->judgment.records;
    records.useSamples(judged);
    m_cutOff = judged.cutOff;
    m_readFailed = judged.readFailed;
    m_readErrorCode = extent->readErrorCode;
    m_readSystemError = extent->readSystemError;
    m_readError = extent->readError;
    m_holes = judged.holes;
    m_recordsHeld = records.recordCount();
    return true;
}

qint64 SwapFile::judgedRecordCount()
{
    const std::optional<KeptExtent> extent = keptExtent();
    RecordFile records;
    if (!extent || !records.open(openPath()))
        return -1;
    return extent->judgment.holdsFor(fileName(), records.stamp(), m_header, readerOf(records))
               ? extent->judgment.records.samples()
               : -1;
}

std::optional<SwapFile::KeptExtent> SwapFile::keptExtent()
{
    QMutexLocker lock(&m_extentMutex);
    return m_extent;
}

void SwapFile::forgetExtent()
{
    QMutexLocker lock(&m_extentMutex);
    m_extent.reset();
}

ChannelStatistics SwapFile::statisticsOfRecords()
{
    ChannelStatistics statistics = freshStatistics();
    RecordFile records;
    // The figures are taken from every record: a log not yet looked through for holes
    // gives them in the pass that looks.
    const qint64 recordBytes = RecordLayout::recordSize(m_header.channelCount);
    RecordFigures scanned(m_channelList, isSupplyLog());
    qint64 visited = 0;
    const LogExtent::Visit visit = [&](const char* record, qint64, qint64 count, bool) {
        scanned.add(record, count, recordBytes);
        visited += count;
    };
    if (!openRecords(records, SwapFileErrors::CantOpen, visit))
        return statistics;
    {
        QMutexLocker lock(&m_extentMutex);
        if (m_extent && m_extent->statistics)
            return *m_extent->statistics;
    }
    if (visited > 0 && visited == records.recordCount()) {
        statistics = scanned.result();
        keepStatistics(statistics);
        return statistics;
    }
    RecordFigures figures(m_channelList, isSupplyLog());
    const bool read = records.forEachWindow(
        0, records.recordCount(), m_mapWindowBytes, [&](const char* record, qint64 count, qint64) {
            figures.add(record, count, recordBytes);
            return true;
        });
    statistics = figures.result();
    if (!read) {
        readFailure(records);
        return statistics;
    }
    keepStatistics(statistics);
    return statistics;
}

void SwapFile::keepStatistics(const ChannelStatistics& statistics)
{
    QMutexLocker lock(&m_extentMutex);
    if (m_extent)
        m_extent->statistics = statistics;
}

bool SwapFile::readLastKey(RecordFile& records, double* key)
{
    *key = 0;
    if (records.recordCount() == 0)
        return true;
    if (!records.keyAt(records.recordCount() - 1, key))
        return readFailure(records);
    return true;
}

bool SwapFile::readFailure(const RecordFile& records)
{
    if (records.error() != SwapFileErrors::ReadFailed)
        return fail(records.error());
    m_readFailed = true;
    m_readErrorCode = SwapFileErrors::ReadFailed;
    m_readSystemError = records.systemError();
    m_readError = records.errorString();
    return fail(SwapFileErrors::ReadFailed);
}

// The records of the time stretch [start, end]: the file's estimate says where to look,
// the keys themselves decide, so gaps left by lost packets and a first key other than 0
// still give exactly the stretch asked for.
bool SwapFile::readStretch(RecordFile& records, double start, double end, qint64* first,
                           qint64* last)
{
    // A negative or undefined width asks for nothing that can be read.
    if (!(end >= start))
        return fail(SwapFileErrors::WrongReadLength);
    const quint16 period = m_header.samplePeriod;
    if (!records.lowerBound(start, RecordLayout::estimatedIndex(start, period), first))
        return readFailure(records);
    const qint64 hint = std::max(*first, RecordLayout::estimatedIndex(end, period));
    if (!records.upperBound(end, hint, last))
        return readFailure(records);
    if (*last < *first)
        return fail(SwapFileErrors::WrongReadLength);
    return true;
}

bool SwapFile::readInto(RecordFile& records, qint64 first, qint64 last,
                        const QList<QCPGraphDataContainer*>& targets, ProgressDialog* dialog)
{
    const int values = int(targets.size());
    const qint64 recordBytes = records.recordSize();
    const qint64 total = last - first;
    int shown = -1;
    QVector<QVector<QCPGraphData>> gathered(values);
    for (auto& points : gathered)
        points.reserve(qsizetype(total));
    bool cancelled = false;
    const bool read = records.forEachWindow(
        first, last, m_mapWindowBytes, [&](const char* record, qint64 count, qint64 at) {
            for (qint64 r = 0; r < count; ++r, record += recordBytes) {
                if (m_cancelRequested) {
                    m_wasCancelled = true;
                    cancelled = true;
                    return false;
                }
                const double key = readDoubleLE(record);
                for (int i = 0; i < values; ++i)
                    gathered[i].append(QCPGraphData(key, readDoubleLE(record + 8 * (i + 1))));
                const qint64 k = at + r - first;
                if (dialog && k % 10 == 0) {
                    // Each new percentage lets the dialog's Close in.
                    const int percent = int(k * 100 / total);
                    if (percent != shown) {
                        dialog->setValue(percent);
                        // As during the scan: the Close, timers and device reports, none
                        // of which deletes this file or the maps read into.
                        QCoreApplication::processEvents();
                        shown = percent;
                    }
                }
            }
            return true;
        });
    for (int i = 0; i < values; ++i)
        insertOrReplace(*targets.at(i), gathered.at(i));
    if (!read)
        return readFailure(records);
    return !cancelled;
}

bool SwapFile::readWindow(double centre, double width, ChannelMaps& maps)
{
    WaitCursorGuard waitCursor;
    startReading();
    if (changedSinceShown())
        return false;
    RecordFile records;
    QList<QCPGraphDataContainer*> targets;
    if (!openRecords(records, SwapFileErrors::None) || !resolveMaps(maps, isSupplyLog(), &targets))
        return false;
    const RecordLayout::Stretch stretch = RecordLayout::windowStretch(centre, width, m_endTime);
    qint64 first = 0;
    qint64 last = 0;
    if (!readStretch(records, stretch.start, stretch.end, &first, &last))
        return false;
    return readInto(records, first, last, targets, nullptr);
}

bool SwapFile::openLog(const QString& fileName, RecordFile& records, int openCode)
{
    // Another file: the one held goes.
    if (fileName != this->fileName()) {
        closeFile();
        m_file.setFileName(fileName);
    }
    if (!records.open(openPath()))
        return fail(openCode);
    return readHeader();
}

bool SwapFile::loadRecords(const QString& fileName, int seconds, ChannelMaps& maps,
                           ProgressDialog* dialog, bool supplyForm)
{
    // Opening a log judges it afresh; it is shown once it is read.
    forgetExtent();
    m_shown.reset();
    RecordFile records;
    if (!openLog(fileName, records, SwapFileErrors::ReadFailed))
        return false;
    if (!supplyForm && isSupplyLog())
        return loadRecords(fileName, seconds, maps, dialog, true);
    QList<QCPGraphDataContainer*> targets;
    if (!recordsReadable() || !resolveMaps(maps, supplyForm, &targets))
        return false;
    // The overview of the first channel. A cut-off log is read from its first record on
    // to find where its samples end, and the overview is built from those same reads, so
    // that such a log is read once.
    const int channel = m_channelList.constFirst();
    const double threshold = thresholdOf(channel);
    ThresholdOverview steps(supplyForm ? threshold : beginOverview(channel, 0, threshold), threshold);
    steps.add(0, 0);
    const qint64 recordBytes = RecordLayout::recordSize(m_header.channelCount);
    OverviewFeed feed(steps, recordBytes, 8, recordsPerMapWindow(recordBytes));
    // The figures a cut-off log has no report block for come from the same reads.
    RecordFigures figures(m_channelList, isSupplyLog());
    qint64 visited = 0;
    bool vouched = false;
    const LogExtent::Visit visit = [&](const char* record, qint64 first, qint64 count, bool byBlock) {
        if (!supplyForm)
            feed.add(record, first, count);
        // A sound log's block holds its figures already.
        if (!byBlock)
            figures.add(record, count, recordBytes);
        vouched = byBlock;
        visited += count;
    };
    if (!applyRecordLayout(records, dialog, visit))
        return false;
    if (visited > 0 && visited == records.recordCount() && !vouched)
        keepStatistics(figures.result());
    if (!readLastKey(records, &m_endTime))
        return false;
    // The first `seconds` of the log, counted from its first record.
    double firstKey = 0;
    if (records.recordCount() > 0 && !records.keyAt(0, &firstKey))
        return readFailure(records);
    qint64 last = 0;
    if (!records.lowerBound(firstKey + seconds,
                            RecordLayout::estimatedIndex(seconds, m_header.samplePeriod), &last))
        return readFailure(records);
    if (!readInto(records, 0, last, targets, dialog))
        return false;
    if (supplyForm)
        return true;
    if (feed.fed() == 0 || feed.fed() != records.recordCount()) {
        dialog->setValue(0);
        return buildOverview(fileName, channel, 0, threshold, dialog);
    }
    feed.finish();
    steps.add(m_endTime, 0);
    overview->set(steps.points(), true);
    return readTimeRange();
}

namespace {
void showLoadDialog(ProgressDialog& dialog, SwapFile* file)
{
    QObject::connect(&dialog, &ProgressDialog::canceled, file, [file] {
        qDebug() << "on_actionLoad canceled";
        file->cancel();
    });
    // Modal to the window it belongs to (its parent), with that window's floating docks
    // and dialogs: nothing there can be used while the load reads into one of its tabs.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.show();
    // The dialog's first frame; a Close pressed here already stops the load.
    QCoreApplication::processEvents();
}
} // namespace

bool SwapFile::loadWithDialog(const QString& fileName, int seconds, ChannelMaps& maps,
                              bool supplyForm, QWidget* window)
{
    // A Close from the dialog's first frame on stops the whole load.
    startReading();
    ProgressDialog dialog(0, 100, window);
    showLoadDialog(dialog, this);
    const bool loaded = loadRecords(fileName, seconds, maps, &dialog, supplyForm);
    dialog.hide();
    return loaded;
}

bool SwapFile::load(const QString& fileName, int seconds, ChannelMaps& maps, QWidget* window)
{
    return loadWithDialog(fileName, seconds, maps, false, window);
}

bool SwapFile::loadPowerLog(const QString& fileName, int seconds, ChannelMaps& maps, QWidget* window)
{
    return loadWithDialog(fileName, seconds, maps, true, window);
}

bool SwapFile::readEndTime()
{
    startReading();
    if (changedSinceShown())
        return false;
    RecordFile records;
    if (!records.open(openPath()))
        return false;
    if (!readHeader())
        return false;
    applyRecordLayout(records);
    return readLastKey(records, &m_endTime);
}

double SwapFile::channelAverage(const QCPRange& window, int channel)
{
    startReading();
    if (changedSinceShown())
        return DBL_MAX;
    const int position = int(m_channelList.indexOf(channel));
    if (position < 0)
        return DBL_MAX;
    WaitCursorGuard waitCursor;
    RecordFile records;
    if (!openRecords(records, SwapFileErrors::None))
        return DBL_MAX;
    const RecordLayout::Stretch stretch = RecordLayout::windowStretch(
        (window.lower + window.upper) / 2, window.upper - window.lower, m_endTime);
    qint64 first = 0;
    qint64 last = 0;
    if (!readStretch(records, stretch.start, stretch.end, &first, &last))
        return DBL_MAX;
    const qint64 recordBytes = records.recordSize();
    const int valueOffset = 8 * (position + 1);
    double sum = 0;
    qint64 count = 0;
    const bool read = records.forEachWindow(
        first, last, m_mapWindowBytes, [&](const char* record, qint64 n, qint64) {
            for (qint64 r = 0; r < n; ++r, record += recordBytes)
                sum += readDoubleLE(record + valueOffset);
            count += n;
            return true;
        });
    if (!read) {
        readFailure(records);
        return DBL_MAX;
    }
    return count > 0 ? sum / double(count) : DBL_MAX;
}
