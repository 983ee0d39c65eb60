/*
 * Turns late timer ticks into a worst gap and the place where it was noticed; restart() starts the
 * clock that tick() reads.
 */
#include "ui_watchdog.h"

UiWatchdog::UiWatchdog(std::function<QString()> where, qint64 reportAboveMs, std::chrono::milliseconds tick)
    : m_where(std::move(where)), m_reportAboveMs(reportAboveMs), m_tickMs(tick.count())
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(tick);
    connect(&m_timer, &QTimer::timeout, this, &UiWatchdog::tick);
}

void UiWatchdog::restart(const QString &place)
{
    m_place = place;
    m_worstGapMs = 0;
    m_worstPlace.clear();
    m_clock.start();
    m_lastTickMs = 0;
    m_timer.start();
}

void UiWatchdog::tick()
{
    const qint64 now = m_clock.elapsed();
    // With 10 ms ticks, a tick at 365 ms after one at 200 ms gives 155; an early tick goes
    // negative and cannot become the worst.
    const qint64 gap = now - m_lastTickMs - m_tickMs;
    m_lastTickMs = now;
    if (gap <= m_reportAboveMs && gap <= m_worstGapMs)
        return;
    const QString place = QStringLiteral("%1 (%2, %3 ms in)").arg(m_place, m_where()).arg(now);
    if (gap > m_reportAboveMs)
        qInfo("UI thread stopped for %lld ms %s", gap, qPrintable(place));
    if (gap > m_worstGapMs) {
        m_worstGapMs = gap;
        m_worstPlace = place;
    }
}
