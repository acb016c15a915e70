/*
 * Reads a log's data records with positional reads into caller buffers, checking each range
 * against the size taken when the file was opened. The calls need an order: open() records the
 * file's stamp and size, setRecordSize() derives the record count, and useSamples(), if wanted,
 * must come after it, since setRecordSize() drops any earlier samples. From then on, readRecords()
 * and keyAt() translate sample indices into file positions around holes. lowerBound() and
 * upperBound() build on keyAt() through partitionPoint(), a galloping search that sets the error
 * fields when a read fails.
 */
#include "RecordFile.h"

#include "PositionalRead.h"
#include "SwapFileErrors.h"

#include <QCoreApplication>

RecordFile::ReadCall RecordFile::defaultReadCall()
{
    return PositionalRead::systemRead();
}

RecordFile::ReadCall& RecordFile::readCall()
{
    // One static function object shared by every RecordFile, so a test that replaces it affects
    // all reads until it puts the default back.
    static ReadCall call = defaultReadCall();
    return call;
}

bool RecordFile::open(const QString& fileName)
{
    close();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_stamp = fileStampOf(m_file.handle());
    // The size from the stamp is preferred so that range checks and the stamp describe the same
    // moment of the file.
    m_fileSize = m_stamp.known ? m_stamp.size : m_file.size();
    return true;
}

void RecordFile::useSamples(const LogExtent::Records& records)
{
    m_samples = records;
    // Both counts are clipped to the records setRecordSize found, so a judgment made on a longer
    // file cannot index past this one.
    m_samples.count = std::min(m_recordCount, records.count);
    m_recordCount = std::min(m_recordCount, records.samples());
}

void RecordFile::setRecordSize(qint64 recordSize, bool withReport)
{
    m_samples = LogExtent::Records();
    m_recordSize = recordSize;
    m_recordCount = withReport ? RecordLayout::recordCount(m_fileSize, recordSize)
                               : RecordLayout::recordCountWithoutReport(m_fileSize, recordSize);
}

void RecordFile::close()
{
    if (m_file.isOpen())
        m_file.close();
    m_stamp = FileStamp();
    m_fileSize = 0;
    m_recordSize = 0;
    m_recordCount = 0;
    m_samples = LogExtent::Records();
    m_error = SwapFileErrors::None;
    m_systemError = 0;
    m_errorString.clear();
}

bool RecordFile::readBytes(qint64 offset, qint64 length, char* out)
{
    m_error = SwapFileErrors::None;
    m_systemError = 0;
    m_errorString.clear();
    // Written as offset > size - length so that offset + length never overflows; with a size of
    // 100 and a length of 8, offset 92 passes and 93 fails.
    if (offset < 0 || length <= 0 || offset > m_fileSize - length) {
        m_error = SwapFileErrors::MappingError;
        return false;
    }
    const int result = PositionalRead::readAt(m_file.handle(), offset, length, out, readCall());
    if (result == PositionalRead::whole)
        return true;
    m_error = SwapFileErrors::ReadFailed;
    m_systemError = result == PositionalRead::ended ? 0 : result;
    // A file cut shorter since it was opened ends the read early: the bytes are no
    // longer there.
    m_errorString = result == PositionalRead::ended
                        ? QCoreApplication::translate("RecordFile", "the file has become shorter")
                        : qt_error_string(result);
    return false;
}

bool RecordFile::readRecords(qint64 first, qint64 count, char* out)
{
    if (first < 0 || count <= 0 || first > m_recordCount - count) {
        m_error = SwapFileErrors::MappingError;
        return false;
    }
    // One read for each stretch of samples that lie one after another in the file.
    while (count > 0) {
        // runFrom() gives how many samples from `first` lie contiguously before the next hole; a
        // run of 0 would loop forever, so it ends the read as a failure.
        const qint64 run = m_samples.holes.empty() ? count : std::min(count, m_samples.runFrom(first));
        const qint64 place = m_samples.recordOf(first);
        if (run <= 0 || !readBytes(LogFormat::headerBlockSize + place * m_recordSize, run * m_recordSize, out))
            return false;
        first += run;
        count -= run;
        out += run * m_recordSize;
    }
    return true;
}

bool RecordFile::keyAt(qint64 index, double* key)
{
    if (index < 0 || index >= m_recordCount) {
        m_error = SwapFileErrors::MappingError;
        return false;
    }
    char bytes[sizeof(double)];
    if (!readBytes(LogFormat::headerBlockSize + m_samples.recordOf(index) * m_recordSize, sizeof bytes, bytes))
        return false;
    *key = readDoubleLE(bytes);
    return true;
}

bool RecordFile::lowerBound(double t, qint64 hint, qint64* index)
{
    return partitionPoint(hint, [t](double key) { return key < t; }, index);
}

bool RecordFile::upperBound(double t, qint64 hint, qint64* index)
{
    // A key equal to t counts as before here, so the result is the first record strictly above t.
    return partitionPoint(hint, [t](double key) { return !(t < key); }, index);
}

// Records whose key satisfies `before` come first (keys grow through the file); finds
// the first one that does not, searching outward from `hint` in doubling steps and then
// halving the bracket that was found.
template <class Before>
bool RecordFile::partitionPoint(qint64 hint, Before&& before, qint64* index)
{
    // The search keeps both bounds true throughout, so the answer always lies in [low, high].
    qint64 low = 0;                // every record below `low` is before
    qint64 high = m_recordCount;   // every record from `high` on is not
    if (high == 0) {
        *index = 0;
        return true;
    }
    qint64 probe = std::clamp<qint64>(hint, 0, high - 1);
    double key = 0;
    if (!keyAt(probe, &key))
        return false;
    qint64 step = 1;
    if (before(key)) {
        low = probe + 1;
        while (low < high) {
            // Probes widen away from the hint: with hint 10 giving a "before" key, the probes are
            // 11, 13, 17, 25, and so on, until one is not before or the end is reached.
            probe = std::min(high - 1, low - 1 + step);
            if (!keyAt(probe, &key))
                return false;
            if (!before(key)) {
                high = probe;
                break;
            }
            low = probe + 1;
            step *= 2;
        }
    } else {
        high = probe;
        while (low < high) {
            // This mirrors the upward gallop: from hint 10 the probes are 9, 7, 3, then 0, where
            // max() stops it.
            probe = std::max(low, high - step);
            if (!keyAt(probe, &key))
                return false;
            if (before(key)) {
                low = probe + 1;
                break;
            }
            high = probe;
            step *= 2;
        }
    }
    // Plain halving of the bracket the gallop left, so a wrong hint costs only about twice the
    // logarithm of the distance.
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (!keyAt(middle, &key))
            return false;
        if (before(key))
            low = middle + 1;
        else
            high = middle;
    }
    *index = low;
    return true;
}
