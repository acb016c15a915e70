// A capture's file held open while it is the capture's: the path it is opened by, and
// whether its name still leads to it.
#include "SwapFile.h"

#include "FileStamp.h"

bool SwapFile::fileNameGone() const
{
    if (!m_file.isOpen())
        return false;
    const FileStamp held = fileStampOf(m_file.handle());
    const FileStamp named = fileStampAt(fileName());
    return held.known && !(named.known && named.device == held.device && named.inode == held.inode);
}

QString SwapFile::openPath() const
{
    // The system's name of the open descriptor leads to the held file whatever became of
    // the name it was created under, and no file another program puts there is read in
    // its place.
    if (m_file.isOpen())
        return QStringLiteral("/proc/self/fd/%1").arg(m_file.handle());
    return fileName();
}
