#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QQmlIncubationController>

class QQmlEngine;

// Makes what the views build asynchronously (Loaders marked `asynchronous`,
// list entries beyond the visible ones) in slices of a few milliseconds, with
// the event loop run between two slices, so that input, timers and frames go
// on while a screen is built and the screen is still finished soon. A
// window's own controller gives them only a third of each frame.
class ViewIncubation : public QObject, public QQmlIncubationController
{
public:
    static constexpr int kSliceMs = 12;

    // The engine builds its asynchronous views this way from now on; call it
    // before the engine shows its first window, which would install its own.
    static void install(QQmlEngine &engine);

protected:
    void incubatingObjectCountChanged(int count) override;
    void timerEvent(QTimerEvent *event) override;

private:
    explicit ViewIncubation(QObject *parent) : QObject(parent) {}

    QBasicTimer m_nextSlice;
};
