#include "RecordReader.h"

#include "PositionalRead.h"

namespace {
// About 1 MiB of records per window: large enough that a read costs nothing per record,
// small enough that the window stays in the processor's cache while it is decoded.
constexpr qint64 windowBytes = 1 << 20;
} // namespace

bool readFileAt(QFile& file, qint64 offset, qint64 length, char* out)
{
    return offset >= 0 && length > 0
        && PositionalRead::readAt(file.handle(), offset, length, out) == PositionalRead::whole;
}

bool readRecordKey(QFile& file, const LogLayout& layout, qint64 index, double& key)
{
    char bytes[sizeof(double)];
    if (!readFileAt(file, layout.recordOffset(index), sizeof bytes, bytes))
        return false;
    key = readDoubleLE(bytes);
    return true;
}

RecordReader::RecordReader(QFile& file, const LogLayout& layout, const LogExtent::Records& samples, qint64 first,
                           qint64 count)
    : m_file(file), m_layout(layout), m_samples(samples), m_next(first), m_end(first + count)
{
}

bool RecordReader::readWindowAt(qint64 index)
{
    const qint64 perWindow = qMax<qint64>(1, windowBytes / m_layout.recordLength);
    if (!m_window)
        m_window.reset(new char[size_t(qMin(perWindow, m_end - index) * m_layout.recordLength)]);
    m_windowFirst = index;
    // A window holds samples that lie one after another in the file: it ends at a hole.
    m_windowCount = qMin(qMin(perWindow, m_end - index), m_samples.runFrom(index));
    m_failed = m_windowCount <= 0
        || !readFileAt(m_file, m_layout.recordOffset(m_samples.recordOf(index)), m_windowCount * m_layout.recordLength,
                       m_window.get());
    return !m_failed;
}

bool RecordReader::next(double* values)
{
    if (m_failed || m_next >= m_end)
        return false;
    if (!m_window || m_next >= m_windowFirst + m_windowCount) {
        if (!readWindowAt(m_next))
            return false;
    }
    const char* record = m_window.get() + (m_next - m_windowFirst) * m_layout.recordLength;
    const int valueCount = qMin(m_layout.channelCount + 1, maxRecordValues);
    for (int v = 0; v < valueCount; ++v)
        values[v] = readDoubleLE(record + v * int(sizeof(double)));
    ++m_next;
    return true;
}
