#pragma once

// Opens the options dialog from the window and runs `inside` once it is up, then closes
// it: the dialog is modal, so the check runs from the event loop it starts.

#include "MainWindowHarness.h"
#include "OptionsDialog.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>

#include <functional>

inline void whileOptionsOpen(Harness& h, const std::function<void(OptionsDialog&)>& inside)
{
    bool ran = false;
    QTimer::singleShot(0, &h, [&] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // A failed check inside still lets the dialog end.
        const auto closing = qScopeGuard([dialog] { dialog->close(); });
        inside(*dialog);
        ran = true;
    });
    h.window->on_actionSettings();
    QVERIFY(ran);
}
