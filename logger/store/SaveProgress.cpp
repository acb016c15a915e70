#include "SaveProgress.h"

#include "ProgressDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <algorithm>
#include <system_error>
#include <thread>

SaveProgress::SaveProgress(QWidget* window)
    : m_window(window)
{
}

LogFileMove::CopyProgress SaveProgress::copyProgress()
{
    return {[this](qint64 copied, qint64 total) { return step(copied, total); },
            [this](const std::function<int()>& copyBytes) { return carry(copyBytes); }};
}

int SaveProgress::carry(const std::function<int()>& copyBytes)
{
    // Without widgets there is nothing to show, and nobody to press Close.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return copyBytes();
    ProgressDialog dialog(0, 100, m_window);
    dialog.setText(tr("Saving..."));
    QObject::connect(&dialog, &ProgressDialog::canceled, &dialog, [this] { m_stopped = true; });
    // Modal to the window it belongs to, with that window's floating docks and dialogs:
    // nothing there can be used while the save goes on.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.show();
    // Over the wait cursor of a save, Close is a button to press.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    m_dialog = &dialog;
    QEventLoop loop;
    int result = 0;
    std::thread worker;
    try {
        worker = std::thread([&] {
            result = copyBytes();
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // The system refuses another thread (a process limit): the copy runs here, under
        // the dialog as it was shown, as a copy without one would.
    }
    if (worker.joinable()) {
        loop.exec();
        worker.join();
    } else {
        result = copyBytes();
    }
    m_dialog = nullptr;
    QApplication::restoreOverrideCursor();
    dialog.hide();
    return result;
}

bool SaveProgress::step(qint64 copied, qint64 total)
{
    const int percent = total > 0 ? int(std::min<qint64>(100, copied * 100 / total)) : 0;
    if (m_dialog && m_shownPercent.exchange(percent) != percent) {
        ProgressDialog* dialog = m_dialog;
        QMetaObject::invokeMethod(dialog, [dialog, percent] { dialog->setValue(percent); }, Qt::QueuedConnection);
    }
    return !m_stopped;
}
