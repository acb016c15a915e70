// Who uses a log file while events come in, the end of its tab, and a log changed on
// disk by another program.
#include "SwapFile.h"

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
    m_shownStamp = fileStampAt(fileName());
}

bool SwapFile::changedSinceShown()
{
    if (!m_shownStamp.known || m_shownStamp.sameAs(fileStampAt(fileName())))
        return false;
    // Said at every read refused, so that a click that moves nothing says why.
    fail(SwapFileErrors::ChangedOnDisk);
    return true;
}
