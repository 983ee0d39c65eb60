#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class VJsController;

// The VJs tab: near the end of the list it walks the channels once, loading
// the next page of each VJ in turn; a walk never starts while one runs, and
// a VJ whose titles are loading is skipped.
class VJsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VJsController *controller READ controller CONSTANT)
    Q_PROPERTY(bool walking READ walking NOTIFY walkingChanged)
public:
    static constexpr qreal kLoadMoreDistance = 200;

    explicit VJsScreenState(QObject *parent = nullptr);

    VJsController *controller() const { return m_controller; }
    bool walking() const { return m_walking; }

    // The list moved: at or beyond its end less 200 px a walk starts.
    Q_INVOKABLE void scrolled(qreal offset, qreal maxExtent);
    Q_INVOKABLE void refresh();
    // Opens the VJ's page.
    Q_INVOKABLE static void openVJ(const QString &name);

Q_SIGNALS:
    void walkingChanged();

private:
    QCoro::Task<> walk();
    void setWalking(bool walking);

    QPointer<VJsController> m_controller;
    bool m_walking = false;
};
