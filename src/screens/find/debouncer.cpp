/*
 * Runs the latest action once no new call has come for the whole delay.
 */
#include "debouncer.h"

Debouncer::Debouncer(int delayMs, QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Emptied before it runs, so an action may itself use call() and keep the new one.
        const std::function<void()> action = std::exchange(m_action, {});
        if (action)
            action();
    });
}

void Debouncer::call(std::function<void()> action)
{
    m_action = std::move(action);
    m_timer.start();
}

void Debouncer::cancel()
{
    m_timer.stop();
    m_action = {};
}
