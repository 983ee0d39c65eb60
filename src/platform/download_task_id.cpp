/*
 * Builds fixed-width text ids from the clock, a per-millisecond counter and random noise, keeping
 * the last millisecond and counter between calls.
 */
#include "download_task_id.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {
constexpr int kSequenceLimit = 10000;
}

DownloadTaskIds::DownloadTaskIds(MillisecondClock clock)
    : m_clock(clock ? std::move(clock) : MillisecondClock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
}

QString DownloadTaskIds::next()
{
    qint64 now = m_clock();
    if (now <= m_lastMs) {
        now = m_lastMs;
        // After 9999 the counter wraps to 0 and the stored millisecond moves one on, so the order
        // still holds.
        if (++m_sequence >= kSequenceLimit) {
            ++now;
            m_sequence = 0;
        }
    } else {
        m_sequence = 0;
    }
    m_lastMs = now;
    const quint32 noise = QRandomGenerator::system()->bounded(0x1000000u);
    return QStringLiteral("%1%2%3")
            .arg(now, 15, 10, QLatin1Char('0'))
            .arg(m_sequence, 4, 10, QLatin1Char('0'))
            .arg(noise, 6, 16, QLatin1Char('0'));
}
