#include "StatusMessage.h"

#include <QStatusBar>

#include <algorithm>

void StatusMessage::show(QStatusBar* bar, StatusText text, int ms, qint64 now)
{
    m_text = std::move(text);
    m_shown = m_text();
    m_term = qMax(0, ms);
    m_shownAt = now;
    bar->showMessage(m_shown, m_term);
}

void StatusMessage::retranslate(QStatusBar* bar, qint64 now)
{
    if (!m_text || bar->currentMessage().isEmpty() || bar->currentMessage() != m_shown)
        return;
    m_shown = m_text();
    // A message whose time ran out while its end waits in the event queue still gets
    // that end, and no new full term; a clock set back gives it no more than its term.
    const int left = m_term == 0 ? 0 : int(std::clamp<qint64>(m_shownAt + m_term - now, 1, m_term));
    bar->showMessage(m_shown, left);
}
