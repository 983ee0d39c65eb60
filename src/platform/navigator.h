#pragma once

#include "installed_instance.h"
#include "route_entry.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class DialogService;
class QQmlEngine;
class QJSEngine;

// The application's one navigation stack. C++ owns the stack of RouteEntry
// objects; the root StackView mirrors every operation it announces. Every page
// is a named route (routes.h): a name such as "/movie-details/42" carries its
// parameters and an argument, may run a binding before its page is built, and
// enters with its route's transition unless the caller asks for another.
class Navigator : public QObject, public InstalledInstance<Navigator>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(RouteEntry *current READ current NOTIFY stackChanged)
public:
    enum Operation { Push, Replace, ReplaceAll, Pop };
    Q_ENUM(Operation)

    using Binding = std::function<void(RouteEntry &)>;

    // Its dialogs close before its pages. (Not default-constructible: Qt 6.4
    // would build QML's Navigator itself rather than ask create().)
    explicit Navigator(DialogService &dialogs, QObject *parent = nullptr);

    // QML's Navigator is the installed one.
    static Navigator *create(QQmlEngine *, QJSEngine *);

    // A page file of the application's QML module, e.g. "screens/Wrapper.qml";
    // for route definitions only.
    static QUrl pageUrl(const QString &relativePath);

    void defineRoute(const QString &pattern, const QUrl &page,
                     RouteTransition::Kind transition = RouteTransition::Fade,
                     Binding binding = {});

    // Named navigation: false when no route matches, or when the name equals
    // the current route's (nothing happens then).
    Q_INVOKABLE bool pushNamed(const QString &name, const QVariant &arguments = {});
    Q_INVOKABLE bool replaceNamed(const QString &name, const QVariant &arguments = {});
    Q_INVOKABLE bool replaceAllNamed(const QString &name, const QVariant &arguments = {});
    // The same with a transition other than the route's own.
    Q_INVOKABLE bool pushNamed(const QString &name, const QVariant &arguments,
                               RouteTransition::Kind transition);
    Q_INVOKABLE bool replaceNamed(const QString &name, const QVariant &arguments,
                                  RouteTransition::Kind transition);
    Q_INVOKABLE bool replaceAllNamed(const QString &name, const QVariant &arguments,
                                     RouteTransition::Kind transition);

    // True when a dialog is shown or more than one page is stacked.
    Q_INVOKABLE bool canPop() const;
    // Closes the top dialog, else pops the top page; false when neither exists.
    Q_INVOKABLE bool maybePop();
    // The "back" of the whole application: a shown titled snack bar is closed
    // first; otherwise the top dialog or page is closed when there is one.
    Q_INVOKABLE void back();
    // Pops that page when it is the top one, whatever dialog or snack bar
    // shows above it; false otherwise.
    bool popIfCurrent(const RouteEntry *entry);

    int depth() const { return m_stack.size(); }
    RouteEntry *current() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }
    QList<RouteEntry *> stack() const { return m_stack; }
    QStringList names() const;

    // The mirror tells when a popped page has left the screen, so that its
    // entry stays alive through the exit transition.
    Q_INVOKABLE void attachMirror();
    Q_INVOKABLE void release(RouteEntry *entry);

    // Empties the stack and forgets every route (tests start from nothing).
    void reset();

Q_SIGNALS:
    // entry is the new top page; null for Pop.
    void operation(Navigator::Operation operation, RouteEntry *entry);
    void stackChanged();

private:
    struct Definition
    {
        QStringList segments;
        QUrl page;
        RouteTransition::Kind transition;
        Binding binding;
        QString pattern;
    };

    RouteEntry *makeNamed(const QString &name, const QVariant &arguments,
                          std::optional<RouteTransition::Kind> transition);
    bool openNamed(Operation op, const QString &name, const QVariant &arguments,
                   std::optional<RouteTransition::Kind> transition);
    bool isCurrent(const QString &name) const;
    void apply(Operation op, RouteEntry *entry);
    void retire(RouteEntry *entry);

    DialogService &m_dialogs;
    QList<Definition> m_routes;
    QList<RouteEntry *> m_stack;
    bool m_mirrored = false;
};
