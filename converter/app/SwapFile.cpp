#include "SwapFile.h"

#include "KeyRange.h"
#include "LogReads.h"
#include "PositionalRead.h"
#include "ReaderErrors.h"
#include "SettledSamples.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>
#include <limits>

namespace {
// The pass shows its progress and lets the dialog's Cancel in at every this many samples.
constexpr qint64 samplesPerStep = 1000;
} // namespace

SwapFile::SwapFile(QObject* parent)
    : QObject(parent)
{
}

SwapFile::~SwapFile()
{
    closeProgressDialog();
    if (m_file.isOpen())
        m_file.close();
}

bool SwapFile::fail(int code)
{
    emit swapFileError(code);
    return false;
}

bool SwapFile::readHeader()
{
    m_stamp = fileStampOf(m_file.handle());
    // A file too short for a header block (an empty one included) is no log.
    if (!m_stamp.known || m_stamp.size < LogFormat::headerBlockSize)
        return fail(m_stamp.known ? NotALog : ReadFailed);
    char bytes[LogFormat::headerBlockSize];
    if (!readFileAt(m_file, 0, LogFormat::headerBlockSize, bytes))
        return fail(ReadFailed);
    m_header = decodeHeader(bytes);
    const int problem = checkHeaderLayout(m_header);
    if (problem == NoError && m_header.version > 1)
        m_creationTime = decodeCreationTime(bytes);
    if (problem != NoError)
        return fail(problem);
    m_layout = layoutOf(m_header);
    m_channels = m_layout.channels;
    return true;
}

bool SwapFile::openFile(const QString& fileName)
{
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(CantOpenFile);
    if (!readHeader()) {
        m_file.close();
        return false;
    }
    return true;
}

LogSummary SwapFile::openHeader(const QString& fileName)
{
    LogSummary summary;
    if (!openFile(fileName))
        return summary;
    summary.header = m_header;
    summary.creationTime = m_creationTime;
    summary.valid = true;
    m_file.close();
    return summary;
}

LogSummary SwapFile::open(const QString& fileName)
{
    LogSummary summary;
    if (!openFile(fileName))
        return summary;
    summary.header = m_header;
    summary.creationTime = m_creationTime;
    // A sound log is judged from its end: its records are looked through by the pass of a
    // conversion. Samples that end where a read failed, or lie around bytes that cannot be
    // read, are converted as they are; the summary tells that the log could not be read whole.
    const qint64 size = m_stamp.size;
    const LogExtent::ByteReader read = [this, size](qint64 offset, qint64 length, char* out) {
        return offset >= 0 && length > 0 && offset <= size - length && readFileAt(m_file, offset, length, out);
    };
    const LogExtent::Records records =
        LogExtent::findRecords(size, m_header, read, {}, {}, LogExtent::Reading::EndOnly);
    summary.valid = true;
    summary.recordCount = records.samples();
    summary.cutOff = records.cutOff;
    summary.readFailed = records.readFailed;
    summary.holes = records.holes;
    summary.unreadable = records.readFailed || records.holdsUnreadable();
    double endTime = 0;
    if (records.samples() > 0 && !readRecordKey(m_file, m_layout, records.recordOf(records.samples() - 1), endTime))
        fail(ReadFailed);
    m_endTime = endTime;
    summary.endTime = endTime;
    m_file.close();
    return summary;
}

bool SwapFile::beginConversion(const QString& fileName, const ConvertOptions& options)
{
    m_canceled = false;
    m_converted = LogSummary();
    closeProgressDialog();
    auto* dialog = new QProgressDialog(m_label, tr("Cancel"), 0, 100, m_dialogParent);
    m_progressDialog = dialog;
    connect(dialog, &QProgressDialog::canceled, this, [this] {
        closeProgressDialog();
        m_canceled = true;
    });
    // Modal to its window, and so before it shows: a window shown first keeps taking input.
    // Here and at every thousandth sample (convertSamples) run the dialog's Cancel, which
    // only marks the conversion cancelled, repaints and the window's busy indicator's timer;
    // the window's buttons and fields are out of reach, so nothing frees this reader or its log.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    QCoreApplication::processEvents();

    if (!openFile(fileName))
        return false;
    // A range that starts before the log holds none of the samples asked for: refused,
    // so that an empty output never passes for them.
    if (options.startSec < 0)
        return fail(StartBeforeLog);
    return true;
}

void SwapFile::showProgress(qint64 bytes, qint64 total)
{
    if (m_progressDialog && total > 0)
        m_progressDialog->setValue(int(std::clamp<qint64>(bytes * 100 / total, 0, 99)));
    // The dialog's Cancel, repaints and timers (see beginConversion).
    QCoreApplication::processEvents();
}

bool SwapFile::convertSamples(const ConvertOptions& options, const RowHandler& handleRow)
{
    const qint64 size = m_stamp.size;
    // The file was cut shorter than it was when the pass began: another program changed
    // it, and what the pass read of it is no answer.
    bool cutShorter = false;
    const LogExtent::ByteReader read = [this, size, &cutShorter](qint64 offset, qint64 length, char* out) {
        if (offset < 0 || length <= 0 || offset > size - length)
            return false;
        const int result = PositionalRead::readAt(m_file.handle(), offset, length, out);
        cutShorter = cutShorter || result == PositionalRead::ended;
        return result == PositionalRead::whole;
    };

    KeyRange range(options.startSec, options.duration, m_layout.periodSeconds());
    const qint64 recordBytes = m_layout.recordLength;
    // The bar runs over the records the range ends at, where evenly spaced records put it.
    qint64 total = size - LogFormat::headerBlockSize;
    if (options.duration >= 0 && options.startSec <= std::numeric_limits<qint64>::max() - options.duration) {
        const qint64 end = estimatedRecordIndex(options.startSec + options.duration, m_layout.samplePeriod);
        if (end < total / recordBytes)
            total = (end + 1) * recordBytes;
    }
    bool failed = false;
    bool inRange = false; // a sample of the range came
    qint64 settled = 0;
    double lastKey = 0;
    SettledSamples samples(m_layout, [&](const double* values) {
        ++settled;
        lastKey = values[0];
        switch (range.place(values[0])) {
        case KeyRange::Place::Before:
            return true;
        case KeyRange::Place::After:
            return false;
        case KeyRange::Place::Inside:
            break;
        }
        inRange = true;
        const RowOutcome outcome = handleRow(values);
        failed = outcome == RowOutcome::Failed;
        return outcome == RowOutcome::Next;
    });
    bool vouched = false; // the log's report block vouches for its records
    const LogExtent::Visit visit = [&](const char* records, qint64 first, qint64 count, bool sound) {
        vouched = sound;
        for (qint64 done = 0; done < count && !samples.stopped(); done += samplesPerStep) {
            const qint64 step = qMin(samplesPerStep, count - done);
            samples.take(records + done * recordBytes, first + done, step);
            showProgress((first + done + step) * recordBytes, total);
            if (m_canceled)
                samples.stop();
        }
    };
    // Once the range has ended, the rest of a sound log is left unread: its end is known
    // from its report block. A cut-off log is read to where its samples end.
    const LogExtent::Progress progress = [&](qint64 done, qint64) {
        showProgress(done, total);
        return !m_canceled && !failed && !samples.contradicted() && !(samples.stopped() && vouched);
    };
    const LogExtent::Records records =
        LogExtent::findRecords(size, m_header, read, progress, visit, LogExtent::Reading::EveryRecord);
    if (m_canceled || failed)
        return false;
    if (cutShorter)
        return fail(ReadFailed);
    const bool whole = !records.cancelled;
    if (whole)
        samples.finish(records.samples());
    if (samples.contradicted())
        return fail(ScanDisagrees);
    if (m_canceled || failed)
        return false;
    m_endTime = lastKey;
    // A range that starts after the log's last sample holds none of the samples asked
    // for: refused, so that an empty output never passes for them. A range of none
    // inside the log (Duration 0, or a second no key falls on) is no such range, though
    // the key the pass stopped at lies before its start: the start is weighed against
    // the log's last sample. A pass the range stopped before the log's end left samples
    // unread after it, and so after the start.
    if (whole && !inRange && records.samples() > 0) {
        double logEnd = 0;
        if (!readRecordKey(m_file, m_layout, records.recordOf(records.samples() - 1), logEnd))
            return fail(ReadFailed);
        if (double(options.startSec) > logEnd)
            return fail(StartAfterLastSample);
    }

    m_converted.header = m_header;
    m_converted.creationTime = m_creationTime;
    m_converted.valid = true;
    m_converted.endTime = m_endTime;
    m_converted.recordCount = whole ? records.samples() : settled;
    m_converted.cutOff = whole && records.cutOff;
    m_converted.readFailed = whole && records.readFailed;
    for (const LogExtent::Hole& hole : records.holes) {
        if (range.overlaps(hole.keyBefore, hole.keyAfter))
            m_converted.holes.push_back(hole);
    }
    m_converted.unreadable = m_converted.readFailed || LogExtent::holdsUnreadable(m_converted.holes);
    return true;
}

void SwapFile::closeProgressDialog()
{
    if (m_progressDialog) {
        m_progressDialog->hide();
        m_progressDialog->deleteLater();
    }
    m_progressDialog = nullptr;
}

void SwapFile::endConversion()
{
    if (m_file.isOpen())
        m_file.close();
    if (m_progressDialog)
        m_progressDialog->setValue(100);
    closeProgressDialog();
    // The dialog goes from the screen; what else runs here runs in the window's own loop
    // just after, the conversion done.
    QCoreApplication::processEvents();
}
