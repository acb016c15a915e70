// Who uses a log file while events come in, the end of its tab, and a log changed on
// disk by another program.
#include "SwapFile.h"

#include "RecordFile.h"

#include <QMetaObject>

SwapFile::Use::Use(SwapFile* file)
    : m_file(file)
{
    if (m_file)
        ++m_file->m_uses;
}

SwapFile::Use::~Use()
{
    if (!m_file || --m_file->m_uses > 0)
        return;
    // Work that takes the file up again before the queued call runs holds it again.
    SwapFile* file = m_file.data();
    QMetaObject::invokeMethod(
        file,
        [file] {
            if (!file->inUse())
                emit file->released();
        },
        Qt::QueuedConnection);
}

void SwapFile::retire()
{
    m_retired = true;
    m_cancelRequested = true;
}

void SwapFile::markShown()
{
    m_foundChanged = false;
    m_shown.reset();
    // The records shown were read under the judgment kept; a log the logger wrote since
    // is judged now.
    std::optional<KeptExtent> extent = keptExtent();
    if (!extent) {
        RecordFile records;
        if (openRecords(records, SwapFileErrors::None))
            extent = keptExtent();
    }
    if (extent) {
        m_shown = extent->judgment;
        m_shownHeaderBlock = extent->headerBlock;
    }
}

bool SwapFile::changedSinceShown()
{
    m_foundChanged = false;
    if (!m_shown)
        return false;
    // Its stamp by name: a log whose mode no longer lets it be opened has not changed for
    // that, and the read that needs its bytes says why it fails.
    const FileStamp stamp = fileStampAt(openPath());
    RecordFile records;
    const bool readable = stamp.known && records.open(openPath());
    const LogExtent::ByteReader read = [&](qint64 offset, qint64 length, char* out) {
        return readable && records.readBytes(offset, length, out);
    };
    // The header block the disk holds now (one small read), not the header in memory: a
    // program that rewrote it at the log's size within the time the file system keeps
    // leaves the stamp as it was. As with the end bytes, a block that cannot be read now
    // (or could not be when the log was judged) is no sign of another log: the read that
    // needs it fails and says why.
    const QByteArray block = readable ? headerBlockOf(records) : QByteArray();
    const bool blockRead = !block.isEmpty() && !m_shownHeaderBlock.isEmpty();
    const SwapFileHeader onDisk = blockRead ? decodeHeader(block.constData()) : m_header;
    if ((!blockRead || block == m_shownHeaderBlock) && m_shown->holdsFor(fileName(), stamp, onDisk, read))
        return false;
    m_foundChanged = true;
    // Said at every read refused, so that a click that moves nothing says why.
    fail(SwapFileErrors::ChangedOnDisk);
    return true;
}
