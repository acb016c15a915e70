// Who uses a log file while events come in, the end of its tab, and a log changed on
// disk by another program.
#include "SwapFile.h"

#include <QMetaObject>
#include <QMutexLocker>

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

bool SwapFile::changedSinceJudged(const FileStamp& now)
{
    {
        QMutexLocker lock(&m_extentMutex);
        if (!m_changedOnDisk && (!m_extent || m_extent->judgment.holdsFor(fileName(), now, m_header)))
            return false;
        m_changedOnDisk = true;
    }
    // Said at every read refused, so that a click that moves nothing says why.
    fail(SwapFileErrors::ChangedOnDisk);
    return true;
}

bool SwapFile::changedOnDisk()
{
    return changedSinceJudged(fileStampAt(fileName()));
}
