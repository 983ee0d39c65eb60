/*
 * Puts the application's navigation stack into a real window and drives it from tests. The
 * constructor opens the stores and defines the routes, open loads the QML window, and pushShell or
 * showTestPage then gives it a page. From there tests find items by object name and send keys and
 * clicks, with waits for drawn frames so that positions are current. The navigator, the dialogs
 * and the titled snack bars are shared instances, so the destructor empties them for the next
 * window. signInAsDemo and preparePlayers add the session, controllers and credentials that some
 * pages need.
 */
#include "shell_fixture.h"

#include "app.h"
#include "backend/auth_client.h"
#include "backend/supabase_client.h"
#include "controllers/last_watched_controller.h"
#include "controllers/maintenance_controller.h"
#include "controllers/notification_controller.h"
#include "platform/dialog_service.h"
#include "local_backend.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "platform/route_entry.h"
#include "routes.h"
#include "platform/snack_bar_queue.h"
#include "task_wait.h"
#include "test_folders.h"
#include "utils/clock.h"
#include "utils/constants.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

namespace {

// A key that the focused page does not accept travels up to the FocusScope, whose handler marks it
// accepted according to the result of handleTVRemoteInput. The snack bar and dialog hosts come
// after the route stack, so they are drawn above the pages.
const char *const kWindowQml = R"(
import QtQuick
import QtQuick.Controls
import RudavizEzArizi

ApplicationWindow {
    visible: true
    color: Theme.background
    RudavizEZAriziAppState { id: appState }
    FocusScope {
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => { event.accepted = appState.handleTVRemoteInput(event.key) }
        RouteStackView { anchors.fill: parent; focus: true }
        SnackBarHost { queue: Feedback.messenger }
        SnackBarHost { queue: Feedback.titled }
        DialogHost {}
    }
}
)";

QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    return testsupport::firstItem(item, [&name](QQuickItem *at) { return at->objectName() == name; });
}

// Searches depth first: the item, then its direct QObject children, then its child items in turn.
// Both kinds are needed, because a state object or a popup is no child item, while an item's
// visual parent may differ from its QObject parent.
QObject *findObjectIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    if (QObject *direct = item->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return direct;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QObject *found = findObjectIn(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

ShellWindow::ShellWindow()
{
    QString failure;
    // Ends the test process, since a constructor has no result to report and nothing after it
    // works without the stores.
    if (!m_services.openStores(&failure))
        qFatal("%s", qPrintable(failure));

    Navigator::instance().reset();
    RudavizEZAriziAppState::defineRoutes();
    m_services.registry().put<NotificationController>();
    m_services.registry().put<MaintenanceController>();
}

ShellWindow::~ShellWindow()
{
    // The window goes first, so that its items and bindings are gone before the controllers in the
    // registry are cleared below.
    close();
    Navigator::instance().reset();
    DialogService::instance().clear();
    SnackBarQueue::titled().clear();
    m_services.registry().clear();
}

bool ShellWindow::open(int width, int height)
{
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(m_engine.get());
    component.setData(kWindowQml, QUrl(QStringLiteral("qrc:/shell_test_window.qml")));
    // Null when the QML has errors or its root is not a window. The created object has no other
    // owner, so close deletes it.
    m_window = qobject_cast<QQuickWindow *>(component.create());
    if (!m_window) {
        qWarning() << component.errors();
        return false;
    }
    m_window->resize(width, height);
    return QTest::qWaitForWindowExposed(m_window);
}

void ShellWindow::close()
{
    // The window goes before the engine that runs its bindings. Both pointers end up null, so a
    // second call, such as the destructor's after an explicit close, does nothing.
    delete m_window;
    m_window = nullptr;
    m_engine.reset();
}

bool ShellWindow::pushShell()
{
    Navigator::instance().replaceAllNamed(Routes::Shell, {}, RouteTransition::Instant);
    // The visible tab stack shows that the shell has been built, and the extra frame lets its
    // layout settle. False when either wait runs out.
    return QTest::qWaitFor([this] {
        QQuickItem *frame = find(QStringLiteral("tabStack"));
        return frame && frame->isVisible();
    }, 5000) && waitForFrame();
}

void ShellWindow::showTestPage(const QString &filePath)
{
    const QUrl page = QUrl::fromLocalFile(filePath);
    // A file /tmp/x/Page.qml becomes the route /test-page/Page.qml.
    const QString route = QStringLiteral("/test-page/") + page.fileName();
    Navigator::instance().defineRoute(route, page, RouteTransition::Instant);
    Navigator::instance().replaceAllNamed(route);
}

QQuickItem *ShellWindow::find(const QString &objectName) const
{
    return m_window ? findIn(m_window->contentItem(), objectName) : nullptr;
}

QObject *ShellWindow::findObject(const QString &objectName) const
{
    return m_window ? findObjectIn(m_window->contentItem(), objectName) : nullptr;
}

QString ShellWindow::currentPage()
{
    RouteEntry *entry = Navigator::instance().current();
    return entry ? entry->page().fileName() : QString();
}

void ShellWindow::press(int key) const
{
    QTest::keyClick(m_window, Qt::Key(key));
}

bool ShellWindow::waitForFrame() const
{
    // The spy has to listen before the update is requested, or a quick frame could be missed. The
    // request is needed because an idle window draws nothing and the wait would run its full 2 s.
    QSignalSpy frames(m_window, &QQuickWindow::frameSwapped);
    m_window->update();
    return frames.wait(2000);
}

void ShellWindow::click(QQuickItem *item) const
{
    waitForFrame();
    // The centre is taken in window coordinates: an item of 200 by 48 at (10, 20) is clicked at
    // (110, 44).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

QImage ShellWindow::grab() const
{
    return m_window->grabWindow();
}

bool isInside(QQuickItem *item, const QString &objectName)
{
    // A null item skips the loop and gives false, so callers may pass the focus item even when
    // nothing has the focus.
    for (; item; item = item->parentItem()) {
        if (item->objectName() == objectName)
            return true;
    }
    return false;
}

QString currentRoute()
{
    RouteEntry *entry = Navigator::instance().current();
    return entry ? entry->name() : QString();
}

bool ShellWindow::focusInto(const QString &objectName, int presses) const
{
    for (int i = 0; i < presses; ++i) {
        // Tested before each press, so a focus that is already inside costs no key. The check
        // after the loop covers the last press.
        if (isInside(activeFocusItem(), objectName))
            return true;
        press(Qt::Key_Right);
        QTest::qWait(20);
    }
    return isInside(activeFocusItem(), objectName);
}

void ShellWindow::signInAsDemo(const testsupport::LocalBackend &backend)
{
    backend::SupabaseClient &client = m_services.connectBackEnd(backend.baseUrl(), backend.anonKey());
    // Awaited before the start-up controllers are registered, so that they begin with a signed-in
    // session.
    testsupport::awaitTask(client.auth().signInWithPassword(backend.demoEmail(), backend.demoPassword()));
    m_services.registerStartupControllers();
}

void ShellWindow::preparePlayers(const testsupport::LocalBackend &backend)
{
    // Registered with a factory because this controller's constructor takes the store and the
    // clock.
    m_services.registry().put<LastWatchedController>(
            [] { return std::make_unique<LastWatchedController>(KeyValueStore::instance(), Clock::system()); });
    // A static value that the destructor does not clear, so it outlasts this window.
    Constants::cachedCredentials = BasicCredentials { backend.mediaUsername(), backend.mediaPassword() };
}
