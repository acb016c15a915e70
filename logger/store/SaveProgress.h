#pragma once

// A save's copy under a progress dialog modal to the window it stands over: the bytes are
// copied on a worker thread, the only one to touch the two files while it copies, and the
// window's thread shows how far it has come and lets events in meanwhile (the window
// repaints; whatever else reaches it, the window keeps safe). The dialog's Close stops the
// copy before its next piece. A save that only renames shows nothing. Where the system
// refuses the worker (a process limit), the window's thread copies, without repaints.

#include "LogFileMove.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <atomic>

class ProgressDialog;

class SaveProgress
{
    Q_DECLARE_TR_FUNCTIONS(SaveProgress)
public:
    explicit SaveProgress(QWidget* window);
    SaveProgress(const SaveProgress&) = delete;
    SaveProgress& operator=(const SaveProgress&) = delete;

    // What LogFileMove is given: the copy runs through this object, which must outlive it.
    LogFileMove::CopyProgress copyProgress();

private:
    int carry(const std::function<int()>& copyBytes);
    // On the worker thread: hands the share copied to the dialog; false once Close was
    // pressed.
    bool step(qint64 copied, qint64 total);

    QPointer<QWidget> m_window;
    ProgressDialog* m_dialog = nullptr; // while carry() runs
    std::atomic<bool> m_stopped{false};
    std::atomic<int> m_shownPercent{-1};
};
