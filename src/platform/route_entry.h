#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

// How a page enters (and, mirrored, leaves) the screen.
namespace RouteTransition {
Q_NAMESPACE
QML_ELEMENT
enum Kind {
    Fade, // 300 ms, linear: the default of named routes
    FadeEaseOut, // 300 ms, quadratic ease-out
    SlideInOut, // from the right edge, 600 ms, ease-in-out
    SlideEaseOut, // from the right edge, 600 ms, ease-out
    Instant,
};
Q_ENUM_NS(Kind)
}

// One page on the navigation stack: the name it was opened with, the
// parameters read from its path and query, the argument handed to it, and the
// QML page that shows it (which reads all of them through its `route`).
class RouteEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Navigator")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString pattern READ pattern CONSTANT)
    Q_PROPERTY(QVariantMap parameters READ parameters CONSTANT)
    Q_PROPERTY(QVariant arguments READ arguments CONSTANT)
    Q_PROPERTY(QUrl page READ page CONSTANT)
    Q_PROPERTY(RouteTransition::Kind transition READ transition CONSTANT)
public:
    struct Spec
    {
        QString name;
        QString pattern;
        QVariantMap parameters;
        QVariant arguments;
        QUrl page;
        RouteTransition::Kind transition = RouteTransition::Fade;
    };

    explicit RouteEntry(Spec spec, QObject *parent = nullptr);
    ~RouteEntry() override;

    QString name() const { return m_spec.name; }
    QString pattern() const { return m_spec.pattern; }
    QVariantMap parameters() const { return m_spec.parameters; }
    Q_INVOKABLE QString parameter(const QString &key) const;
    QVariant arguments() const { return m_spec.arguments; }
    QUrl page() const { return m_spec.page; }
    RouteTransition::Kind transition() const { return m_spec.transition; }

    // Work to undo when the route leaves the stack (a binding's registrations).
    void addDisposer(std::function<void()> disposer);
    void dispose();

private:
    Spec m_spec;
    std::vector<std::function<void()>> m_disposers;
};
