#include "shell_fixture.h"

#include "app.h"
#include "controllers/maintenance_controller.h"
#include "controllers/notification_controller.h"
#include "platform/dialog_service.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "test_folders.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

namespace {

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
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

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
    const QString folder = testsupport::testDataDir();
    m_store = std::make_unique<KeyValueStore>(folder + QStringLiteral("/kv.sqlite"));
    m_store->open();
    KeyValueStore::setInstance(m_store.get());
    m_preferences = std::make_unique<PreferenceStore>(folder + QStringLiteral("/prefs.sqlite"));
    m_preferences->open();
    PreferenceStore::setInstance(m_preferences.get());

    Navigator::instance().reset();
    RudavizEZAriziAppState::defineRoutes();
    Registry::global().put<NotificationController>();
    Registry::global().put<MaintenanceController>();
}

ShellWindow::~ShellWindow()
{
    close();
    Navigator::instance().reset();
    DialogService::instance().clear();
    SnackBarQueue::titled().clear();
    Registry::global().clear();
}

bool ShellWindow::open(int width, int height)
{
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(m_engine.get());
    component.setData(kWindowQml, QUrl(QStringLiteral("qrc:/shell_test_window.qml")));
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
    delete m_window;
    m_window = nullptr;
    m_engine.reset();
}

bool ShellWindow::pushShell()
{
    Navigator::instance().replaceAll(Navigator::pageUrl(QStringLiteral("screens/Wrapper.qml")), {},
                                     RouteTransition::Instant);
    return QTest::qWaitFor([this] {
        QQuickItem *frame = find(QStringLiteral("tabStack"));
        return frame && frame->isVisible();
    }, 5000) && waitForFrame();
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
    QSignalSpy frames(m_window, &QQuickWindow::frameSwapped);
    m_window->update();
    return frames.wait(2000);
}

void ShellWindow::click(QQuickItem *item) const
{
    waitForFrame();
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

QImage ShellWindow::grab() const
{
    return m_window->grabWindow();
}
