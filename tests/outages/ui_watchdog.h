#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

// Measures how long the UI thread goes without running its event loop: a
// precise timer ticks every few milliseconds, and every gap between two ticks
// beyond the tick itself is time the thread was busy elsewhere. The test
// names what it is doing, and `where` what the window shows, so the worst gap
// says where it happened; every gap beyond `reportAboveMs` is logged.
class UiWatchdog : public QObject
{
public:
    explicit UiWatchdog(std::function<QString()> where, qint64 reportAboveMs,
                        std::chrono::milliseconds tick = std::chrono::milliseconds(10));

    // Starts (again) from no gap; later gaps are put down to `place`.
    void restart(const QString &place);
    void setPlace(const QString &place) { m_place = place; }

    qint64 worstGapMs() const { return m_worstGapMs; }
    QString worstPlace() const { return m_worstPlace; }

private:
    void tick();

    std::function<QString()> m_where;
    qint64 m_reportAboveMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_tickMs;
    qint64 m_lastTickMs = 0;
    qint64 m_worstGapMs = 0;
    QString m_place;
    QString m_worstPlace;
};
