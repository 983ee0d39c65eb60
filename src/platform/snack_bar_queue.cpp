/*
 * Shows queued snack bars one after another. show() appends and starts the queue when it is idle;
 * after that the single-shot timer or dismissCurrent() moves on through showNext(), which goes
 * idle when nothing is left.
 */
#include "snack_bar_queue.h"

QVariantMap SnackBar::toMap() const
{
    return { { QStringLiteral("message"), message },
             { QStringLiteral("title"), title },
             { QStringLiteral("background"), background },
             { QStringLiteral("foreground"), foreground },
             { QStringLiteral("durationMs"), durationMs },
             { QStringLiteral("floating"), floating },
             { QStringLiteral("elevation"), elevation } };
}

SnackBarQueue &SnackBarQueue::messenger()
{
    static SnackBarQueue queue;
    return queue;
}

SnackBarQueue &SnackBarQueue::titled()
{
    static SnackBarQueue queue;
    return queue;
}

SnackBarQueue::SnackBarQueue(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarQueue::showNext);
}

void SnackBarQueue::show(const SnackBar &snackBar)
{
    m_pending.append(snackBar);
    Q_EMIT pendingChanged();
    if (!m_showing)
        showNext();
}

bool SnackBarQueue::dismissCurrent()
{
    if (!m_showing)
        return false;
    // With nothing pending, showNext() does not restart the timer, and a leftover timeout would
    // run it again while idle.
    m_timer.stop();
    showNext();
    return true;
}

void SnackBarQueue::clear()
{
    m_timer.stop();
    m_pending.clear();
    m_showing = false;
    m_current = {};
    Q_EMIT pendingChanged();
    Q_EMIT currentChanged();
}

QVariantMap SnackBarQueue::currentMap() const
{
    return m_showing ? m_current.toMap() : QVariantMap {};
}

void SnackBarQueue::showNext()
{
    m_showing = !m_pending.isEmpty();
    // After show(A) and show(B) from idle, A is current with one pending; A's timeout makes B
    // current with none pending, and B's timeout goes idle.
    m_current = m_showing ? m_pending.takeFirst() : SnackBar {};
    if (m_showing) {
        m_timer.start(m_current.durationMs);
        Q_EMIT pendingChanged();
        Q_EMIT shown(m_current.message);
    }
    Q_EMIT currentChanged();
}
