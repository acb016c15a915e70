// A shown log that another program changed on disk, and a capture whose temporary file
// another program deleted: the status line says so while its tab is the one shown.
#include "MainWindow.h"

#include "GLWidget.h"
#include "SwapFile.h"

#include <QStatusBar>

QString MainWindow::captureFileGoneText()
{
    return tr("Another program deleted the capture's temporary file; the logger holds the whole recording until "
              "the tab is closed: save it to keep it");
}

void MainWindow::followChangedLog()
{
    const GLWidget* chart = currentChart();
    SwapFile* file = chart ? chart->swapFile : nullptr;
    // The log's own check raises ChangedOnDisk, which says it (on_swapFileError).
    if (file && file->changedSinceShown())
        return;
    if (file && file->fileNameGone()) {
        showError([] { return captureFileGoneText(); }, 0);
        return;
    }
    const QString said = statusBar()->currentMessage();
    if (said == swapFileErrorText(SwapFileErrors::ChangedOnDisk) || said == captureFileGoneText())
        statusBar()->clearMessage();
}

void MainWindow::followRunFile(GLWidget* chart)
{
    SwapFile* file = chart->swapFile;
    if (!file || m_goneFileSaid == file || !file->fileNameGone())
        return;
    m_goneFileSaid = file;
    if (chart == currentChart())
        showError([] { return captureFileGoneText(); }, 0);
}
