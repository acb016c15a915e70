#include "SwapFile.h"

#include "ReaderErrors.h"
#include "RecordReader.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <cstring>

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

const LogExtent::Records& SwapFile::findRecords()
{
    const qint64 size = m_stamp.size;
    const LogExtent::ByteReader read = [this, size](qint64 offset, qint64 length, char* out) {
        return offset >= 0 && length > 0 && offset <= size - length && readFileAt(m_file, offset, length, out);
    };
    if (m_judged && m_judged->holdsFor(m_file.fileName(), m_stamp, m_header, read))
        return m_judged->records;
    const LogExtent::Records records = LogExtent::findRecords(size, m_header, read);
    m_judged = LogExtent::judgment(m_file.fileName(), m_stamp, m_header, records, read);
    return m_judged->records;
}

LogSummary SwapFile::open(const QString& fileName)
{
    LogSummary summary;
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly)) {
        fail(CantOpenFile);
        return summary;
    }
    if (!readHeader()) {
        m_file.close();
        return summary;
    }
    summary.header = m_header;
    summary.creationTime = m_creationTime;
    // Samples that end where a read failed, or lie around bytes that cannot be read, are
    // converted as they are; the summary tells that the log could not be read whole.
    const LogExtent::Records records = findRecords();
    summary.valid = true;
    summary.recordCount = records.samples();
    summary.cutOff = records.cutOff;
    summary.lostStretches = qint64(records.holes.size());
    summary.unreadable = records.readFailed || records.holdsUnreadable();
    double endTime = 0;
    if (records.samples() > 0 && !readRecordKey(m_file, m_layout, records.recordOf(records.samples() - 1), endTime))
        fail(ReadFailed);
    m_endTime = endTime;
    summary.endTime = endTime;
    m_file.close();
    return summary;
}

bool SwapFile::beginConversion(const QString& fileName, const ConvertOptions& options, RecordRange& range)
{
    m_canceled = false;
    closeProgressDialog();
    auto* dialog = new QProgressDialog(m_label, tr("Cancel"), 0, 100, m_dialogParent);
    m_progressDialog = dialog;
    connect(dialog, &QProgressDialog::canceled, this, [this] {
        closeProgressDialog();
        m_canceled = true;
    });
    // Modal to its window, and so before it shows: a window shown first keeps taking input.
    // Here and at every thousandth record (runRecords) run the dialog's Cancel, which only
    // marks the conversion cancelled, repaints and the window's busy indicator's timer; the
    // window's buttons and fields are out of reach, so nothing frees this reader or its log.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    QCoreApplication::processEvents();

    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(CantOpenFile);
    if (!readHeader())
        return false;
    // A log without a single whole record (cut off or not) converts to an empty table,
    // as a sound recording of no samples does; the window says it was cut off.
    const LogExtent::Records& judged = findRecords();
    const qint64 records = judged.samples();
    m_endTime = 0;
    if (records > 0 && !readRecordKey(m_file, m_layout, judged.recordOf(records - 1), m_endTime))
        return fail(ReadFailed);
    // A range that starts before the log or after its last sample holds none of the
    // samples asked for: refused, so that an empty output never passes for them.
    if (options.startSec < 0)
        return fail(StartBeforeLog);
    if (records > 0 && double(options.startSec) > m_endTime)
        return fail(StartAfterLastSample);
    const KeyReader keyAt = [this, &judged](qint64 index, double& key) {
        return readRecordKey(m_file, m_layout, judged.recordOf(index), key);
    };
    if (!findRecordRange(options.startSec, options.duration, m_layout, records, keyAt, range))
        return fail(ReadFailed);
    return true;
}

bool SwapFile::runRecords(const RecordRange& range, const RowHandler& handleRow)
{
    RecordReader records(m_file, m_layout, m_judged->records, range.first, range.count);
    double values[maxRecordValues];
    for (qint64 i = 0; i < range.count; ++i) {
        if (m_canceled)
            return false;
        // A file cut shorter or unreadable since it was judged stops the conversion.
        if (!records.next(values))
            return fail(ReadFailed);
        const RowOutcome outcome = handleRow(values);
        if (i % 1000 == 0) {
            if (m_progressDialog)
                m_progressDialog->setValue(int(i * 100 / range.count));
            // The dialog's Cancel, repaints and timers (see beginConversion).
            QCoreApplication::processEvents();
        }
        if (outcome == RowOutcome::Failed)
            return false;
        if (outcome == RowOutcome::Stop)
            break;
    }
    return !m_canceled;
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
