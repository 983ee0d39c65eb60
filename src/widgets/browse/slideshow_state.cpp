/*
 * Keeps the index, slide count and dot window of a slideshow in step. The timer calls advance,
 * which moves through setCurrentIndex, so ticks and writes from the view take the same path. The
 * dot range is computed from count, index and maxDots on each read, so a change to one of these
 * emits dotsChanged.
 */
#include "slideshow_state.h"

#include "browse_layout.h"

SlideshowState::SlideshowState(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(6000);
    connect(&m_timer, &QTimer::timeout, this, &SlideshowState::advance);
}

void SlideshowState::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    Q_EMIT countChanged();
    // Shrinking from 8 slides to 5 while on index 7 moves to 4; an emptied slideshow keeps its
    // index.
    if (m_current >= m_count && m_count > 0)
        setCurrentIndex(m_count - 1);
    Q_EMIT dotsChanged();
}

void SlideshowState::setCurrentIndex(int index)
{
    if (index == m_current || index < 0)
        return;
    m_current = index;
    Q_EMIT currentIndexChanged();
    Q_EMIT dotsChanged();
}

void SlideshowState::setInterval(int interval)
{
    if (interval == m_timer.interval())
        return;
    m_timer.setInterval(interval);
    Q_EMIT intervalChanged();
}

void SlideshowState::setMaxDots(int maxDots)
{
    if (maxDots == m_maxDots)
        return;
    m_maxDots = maxDots;
    Q_EMIT dotsChanged();
}

int SlideshowState::dotsFirst() const
{
    if (m_maxDots <= 0)
        return 0;
    return BrowseLayout::dotWindow(m_count, m_current, m_maxDots).value(QStringLiteral("first")).toInt();
}

int SlideshowState::dotsCount() const
{
    if (m_maxDots <= 0)
        return m_count;
    return BrowseLayout::dotWindow(m_count, m_current, m_maxDots).value(QStringLiteral("count")).toInt();
}

void SlideshowState::start(bool onlyWhenMany)
{
    // Stopping first leaves the timer off when onlyWhenMany finds at most one slide.
    m_timer.stop();
    if (!onlyWhenMany || m_count > 1)
        m_timer.start();
    Q_EMIT runningChanged();
}

void SlideshowState::stop()
{
    m_timer.stop();
    Q_EMIT runningChanged();
}

void SlideshowState::advance()
{
    if (m_count <= 0)
        return;
    // With three slides the index runs 0, 1, 2, 0.
    setCurrentIndex(m_current < m_count - 1 ? m_current + 1 : 0);
    Q_EMIT advanced(m_current);
}
