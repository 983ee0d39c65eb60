#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The root view's state: it completes the controller registry when the root
// view starts, keeps the system bar style, defines the named routes and
// handles the remote-control keys that no screen took.
class RudavizEZAriziAppState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit RudavizEZAriziAppState(QObject *parent = nullptr);

    // Registers the controllers the first pass left out; each registration
    // runs its init hook at once. Types already registered keep their instance.
    static void initializeControllers();
    // The named routes, with their pages, transitions and bindings.
    static void defineRoutes();

    Q_INVOKABLE void initState();
    // Runs on every build of the root: the system bar style.
    Q_INVOKABLE void build();
    // A key-down that no focused view took: returns whether it acted.
    Q_INVOKABLE bool handleTVRemoteInput(int key);
};
