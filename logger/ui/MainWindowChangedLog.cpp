// A shown log that another program changed on disk: the status line says so while its
// tab is the one shown.
#include "MainWindow.h"

#include "GLWidget.h"
#include "SwapFile.h"

#include <QStatusBar>

void MainWindow::followChangedLog()
{
    // The log's own check raises ChangedOnDisk, which says it (on_swapFileError).
    const GLWidget* chart = currentChart();
    if (chart && chart->swapFile && chart->swapFile->changedSinceShown())
        return;
    if (statusBar()->currentMessage() == swapFileErrorText(SwapFileErrors::ChangedOnDisk))
        statusBar()->clearMessage();
}
