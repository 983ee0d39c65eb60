#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// One pending action at a time: each call replaces the pending one and starts
// the delay again; cancel() drops it without running it.
class Debouncer : public QObject
{
    Q_OBJECT
public:
    explicit Debouncer(int delayMs, QObject *parent = nullptr);

    void call(std::function<void()> action);
    void cancel();
    bool isPending() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_action;
};
