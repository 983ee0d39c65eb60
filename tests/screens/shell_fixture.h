#pragma once

#include "app_services.h"
#include "quick_items.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace testsupport { class LocalBackend; }

// Whether the item or one of its parents has the object name.
bool isInside(QQuickItem *item, const QString &objectName);
// The name of the navigator's current route (empty with none).
QString currentRoute();

// A window with the application's navigation stack, overlay and root key
// handler, without the splash: tests push the pages they look at. The
// window runs over a composition of its own (the stores in the suite's data
// folder, no back-end client), with the controllers the shell reads
// registered.
class ShellWindow
{
public:
    ShellWindow();
    ~ShellWindow();

    // Loads the window at the given size and waits until it is shown.
    bool open(int width, int height = 800);
    void close();
    QQuickWindow *window() const { return m_window; }

    // Pushes the shell and waits until it shows its layout.
    bool pushShell();
    // Shows a page that only the test has, a QML file, as the only route.
    void showTestPage(const QString &filePath);
    AppServices &services() { return m_services; }
    // The first item with the object name, searched through every item of the
    // window (popups included).
    QQuickItem *find(const QString &objectName) const;
    // The first object with the object name among the items and their
    // non-visual children (a popup, a page's state).
    QObject *findObject(const QString &objectName) const;
    // The first object of type T among the window's items and their
    // non-visual children (a page's state object).
    template<typename T>
    T *object() const
    {
        return m_window ? testsupport::objectIn<T>(m_window->contentItem()) : nullptr;
    }
    QQuickItem *activeFocusItem() const { return m_window ? m_window->activeFocusItem() : nullptr; }
    // The current page's file name, e.g. "Wrapper.qml".
    static QString currentPage();
    // Presses and releases a key at the window, as a keyboard would.
    void press(int key) const;
    // Waits until the window has drawn a frame, so that positioners and
    // layouts have placed their items.
    bool waitForFrame() const;
    // Clicks the centre of an item, as placed in the next frame.
    void click(QQuickItem *item) const;
    // Saves what the window shows.
    QImage grab() const;
    // Presses Right until the focus is inside an item of that name.
    bool focusInto(const QString &objectName, int presses = 60) const;
    // Points the composition at the local back end, signs the demo user in
    // and registers the start-up controllers.
    void signInAsDemo(const testsupport::LocalBackend &backend);
    // What the players need when no back-end client is connected: the
    // continue-watching list, and the media server's credentials as the
    // credentials function would give them.
    void preparePlayers(const testsupport::LocalBackend &backend);

private:
    AppServices m_services;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};
