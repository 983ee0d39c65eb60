#include "view_incubation.h"

#include <QQmlEngine>
#include <QTimerEvent>

void ViewIncubation::install(QQmlEngine &engine)
{
    // A controller leaves its engine when it goes; as the engine's child it
    // goes before the engine's own parts do.
    engine.setIncubationController(new ViewIncubation(&engine));
}

void ViewIncubation::incubatingObjectCountChanged(int count)
{
    if (count > 0 && !m_nextSlice.isActive())
        m_nextSlice.start(0, this);
}

void ViewIncubation::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_nextSlice.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_nextSlice.stop();
    incubateFor(kSliceMs);
    if (incubatingObjectCount() > 0)
        m_nextSlice.start(0, this);
}
