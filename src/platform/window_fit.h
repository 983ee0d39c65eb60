#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The size a new window opens with: what it asks for, cut to the screen's
// available area (without panels and docks), so that a small display gets a
// window it can show whole.
class WindowFit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static WindowFit *create(QQmlEngine *, QJSEngine *);

    // `wanted` cut to the available area of the primary screen; `wanted`
    // itself when there is no screen.
    Q_INVOKABLE static QSize firstSize(const QSize &wanted);
    // `wanted` cut to `available`; an empty area cuts nothing.
    static QSize fitting(const QSize &wanted, const QRect &available);

private:
    WindowFit() = default;
};
