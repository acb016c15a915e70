/*
 * Turns the error codes a save or read commonly meets into messages through MainWindow::tr, so
 * they follow the installed language; any other code gets the caller's text unchanged.
 */
#include "SystemReason.h"

#include "MainWindow.h"

#include <cerrno>

QString systemReason(int error, const QString& said)
{
    switch (error) {
    case ENOSPC: return MainWindow::tr("No space left on device");
    case EACCES: return MainWindow::tr("Permission denied");
    case EPERM: return MainWindow::tr("Operation not permitted");
    case EROFS: return MainWindow::tr("Read-only file system");
    case EFBIG: return MainWindow::tr("File too large");
    case EIO: return MainWindow::tr("Input/output error");
    case ENODEV: return MainWindow::tr("No such device");
    case ENXIO: return MainWindow::tr("No such device or address");
    case ENOENT: return MainWindow::tr("No such file or directory");
    // Zero and every unlisted code fall through here.
    default: return said;
    }
}
