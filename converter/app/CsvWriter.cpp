/*
 * Each record becomes one CSV line appended to an in-memory block, and the block goes to the
 * device only once it reaches blockBytes, so the device gets a few large writes instead of one per
 * row. writeHeader sends any rows still waiting before the header line. A caller must call flush
 * after the last row, because rows under the limit stay in the block until then.
 */
#include "CsvWriter.h"

#include "RowText.h"

#include <QIODevice>

namespace {
constexpr std::size_t blockBytes = 64 * 1024;
}

CsvWriter::CsvWriter(QIODevice* out, char separator, const QDateTime& base, quint16 samplePeriod,
                     int channelCount)
    : m_out(out),
      m_separator(fieldSeparator(separator)),
      m_base(base),
      m_clock(base, samplePeriod),
      m_channelCount(channelCount)
{
    m_block.reserve(blockBytes + 512);
}

CsvWriter::~CsvWriter() = default;

bool CsvWriter::writeBytes(const char* data, qint64 size)
{
    return size == 0 || m_out->write(data, size) == size;
}

bool CsvWriter::writeHeader(const QList<int>& channels)
{
    const QByteArray line = csvHeaderLine(!m_base.isValid(), m_base, channels, m_separator).toUtf8();
    return flush() && writeBytes(line.constData(), line.size());
}

bool CsvWriter::writeRow(const double* values)
{
    if (m_base.isValid())
        m_clock.append(m_block, values[0]);
    else
        appendFixed4(m_block, values[0]);
    for (int c = 1; c <= m_channelCount; ++c) {
        m_block += m_separator;
        appendFixed4(m_block, values[c]);
    }
    m_block += '\n';
    // A row that pushes the block past 64 KiB triggers the write; the extra 512 reserved bytes
    // give that last row room without regrowing the string.
    return m_block.size() < blockBytes || flush();
}

bool CsvWriter::flush()
{
    const bool ok = writeBytes(m_block.data(), qint64(m_block.size()));
    // The block is emptied even when the write failed, so the failure is reported once and not
    // retried.
    m_block.clear();
    return ok;
}
