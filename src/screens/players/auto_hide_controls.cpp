/*
 * Keeps a shown flag and a single-shot timer in step: showing starts the timer, hiding stops it,
 * and its timeout hides.
 */
#include "auto_hide_controls.h"

AutoHideControls::AutoHideControls(std::chrono::milliseconds delay, std::function<void()> changed, bool shown)
    : m_changed(std::move(changed))
    , m_shown(shown)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_shown)
            hide();
    });
}

void AutoHideControls::toggle()
{
    if (m_shown) {
        hide();
        return;
    }
    m_shown = true;
    m_changed();
    restartDelay();
}

void AutoHideControls::showIfHidden()
{
    if (!m_shown)
        toggle();
}

void AutoHideControls::hide()
{
    m_timer.stop();
    if (!m_shown)
        return;
    // The flag flips before the callback, so a callback that reads shown() gets the new state.
    m_shown = false;
    m_changed();
}

void AutoHideControls::restartDelay()
{
    if (!m_stopped)
        m_timer.start();
}

void AutoHideControls::stop()
{
    m_stopped = true;
    m_timer.stop();
}
