#include "wrapper_state.h"

#include "controllers/maintenance_controller.h"
#include "mandatory_update_route.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/update_checker.h"
#include "services/update_service.h"
#include "utils/keyboard_navigation_helper.h"

#include <QPointF>
#include <QSignalBlocker>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

std::array<WrapperState::Refresh, WrapperState::kTabCount> &tabRefreshes()
{
    static std::array<WrapperState::Refresh, WrapperState::kTabCount> refreshes;
    return refreshes;
}

WrapperState::Refresh &preload()
{
    static WrapperState::Refresh work;
    return work;
}

// The shell's own checker, while the process has none; the shell opens the
// update page it asks for.
UpdateChecker *newShellChecker(QObject *owner)
{
    auto *checker = new UpdateChecker(owner);
    openMandatoryUpdateOnRequest(*checker);
    return checker;
}

// A refresh that fails changes nothing in the shell.
void runDroppingFailures(const WrapperState::Refresh &work)
{
    if (!work)
        return;
    try {
        work();
    } catch (...) {
    }
}

} // namespace

void WrapperState::setTabRefresh(int index, Refresh refresh)
{
    if (index >= 0 && index < kTabCount)
        tabRefreshes()[index] = std::move(refresh);
}

void WrapperState::setPreload(Refresh work)
{
    preload() = std::move(work);
}

WrapperState::WrapperState(QObject *parent)
    : QObject(parent)
    , m_menuCurve(QEasingCurve::BezierSpline)
{
    if (!UpdateService::instance().checker())
        m_ownChecker = newShellChecker(this);
    m_menuCurve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    connect(&m_menuAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_menuProgress = value.toReal();
        Q_EMIT menuWidthChanged();
    });

    m_maintenanceTimer.setInterval(kMaintenancePeriod);
    connect(&m_maintenanceTimer, &QTimer::timeout, this, [this] { checkMaintenanceStatus(); });
    m_preloadTimer.setSingleShot(true);
    m_preloadTimer.setInterval(kPreloadDelay);
    connect(&m_preloadTimer, &QTimer::timeout, this, [] { runDroppingFailures(preload()); });
}

UpdateChecker *WrapperState::updateChecker()
{
    // A service that started after the shell takes over the checking.
    if (UpdateChecker *processChecker = UpdateService::instance().checker()) {
        if (m_ownChecker) {
            m_ownChecker->deleteLater();
            m_ownChecker = nullptr;
        }
        return processChecker;
    }
    if (!m_ownChecker)
        m_ownChecker = newShellChecker(this);
    return m_ownChecker;
}

WrapperState::LayoutClass WrapperState::layoutClassFor(qreal width)
{
    if (width > 900)
        return Desktop;
    if (width > 600)
        return Tablet;
    return Phone;
}

int WrapperState::bottomBarIndex() const
{
    const auto at = std::find(kBottomBarTabs.begin(), kBottomBarTabs.end(), m_selectedIndex);
    return at == kBottomBarTabs.end() ? -1 : int(at - kBottomBarTabs.begin());
}

QStringList WrapperState::titles() const
{
    return { QStringLiteral("Discover"), QStringLiteral("Movies"), QStringLiteral("Series"),
             QStringLiteral("VJs"), QStringLiteral("Notifications"), QStringLiteral("Search"),
             QStringLiteral("Downloads"), QStringLiteral("Filter"), QStringLiteral("Personalize") };
}

qreal WrapperState::menuWidth() const
{
    return kMenuCollapsedWidth
            + (kMenuExpandedWidth - kMenuCollapsedWidth) * m_menuCurve.valueForProgress(m_menuProgress);
}

void WrapperState::setWidth(qreal width)
{
    if (qFuzzyCompare(width, m_width))
        return;
    const LayoutClass before = layoutClass();
    m_width = width;
    Q_EMIT widthChanged();
    if (layoutClass() == before)
        return;
    // Only the tablet layout has a drawer.
    if (layoutClass() != Tablet)
        setDrawerOpen(false);
    Q_EMIT layoutClassChanged();
}

void WrapperState::setDrawerOpen(bool open)
{
    if (open == m_drawerOpen)
        return;
    m_drawerOpen = open;
    Q_EMIT drawerOpenChanged();
}

void WrapperState::start()
{
    checkMaintenanceStatus();
    setMenuExpanded(true);
    m_preloadTimer.start();
    m_maintenanceTimer.start();
}

QCoro::Task<> WrapperState::checkMaintenanceStatus()
{
    QPointer<WrapperState> self(this);
    const bool inMaintenance = co_await updateChecker()->checkMaintenanceStatus();
    if (!self)
        co_return;
    if (auto *controller = Registry::global().tryFind<MaintenanceController>())
        controller->setMaintenanceState(inMaintenance);
    if (!m_maintenanceChecked) {
        m_maintenanceChecked = true;
        Q_EMIT maintenanceCheckedChanged();
    }
}

void WrapperState::onTabTapped(int index)
{
    if (index < 0 || index >= kTabCount)
        return;
    if (index != m_selectedIndex) {
        m_selectedIndex = index;
        Q_EMIT selectedIndexChanged();
    }
    triggerSmartCacheRefresh(index);
}

void WrapperState::selectBottomBarPosition(int position)
{
    if (position >= 0 && position < int(kBottomBarTabs.size()))
        onTabTapped(kBottomBarTabs[position]);
}

void WrapperState::triggerSmartCacheRefresh(int index)
{
    runDroppingFailures(tabRefreshes()[index]);
}

void WrapperState::toggleDrawer()
{
    setMenuExpanded(!m_menuExpanded);
}

void WrapperState::setMenuExpanded(bool expanded)
{
    if (expanded != m_menuExpanded) {
        m_menuExpanded = expanded;
        Q_EMIT menuExpandedChanged();
    }
    // The width runs from where it is towards its end, at the pace of 250 ms
    // for the whole way.
    const qreal from = m_menuProgress;
    const qreal target = expanded ? 1 : 0;
    {
        // Setting up the run must not move the width.
        const QSignalBlocker quiet(m_menuAnimation);
        m_menuAnimation.stop();
        m_menuAnimation.setStartValue(from);
        m_menuAnimation.setEndValue(target);
        m_menuAnimation.setDuration(int(std::lround(kMenuAnimationMs * std::abs(target - from))));
        m_menuAnimation.setCurrentTime(0);
    }
    m_menuAnimation.start();
}

bool WrapperState::handleKey(int key, bool autoRepeat, QQuickItem *focusScope)
{
    KeyboardNavigationHelper::Actions actions;
    actions.down = [this] { return navigateWithDirection(1); };
    actions.up = [this] { return navigateWithDirection(-1); };
    actions.right = [this] { return navigateHorizontal(1); };
    actions.left = [this] { return navigateHorizontal(-1); };
    actions.select = [focusScope] {
        return KeyboardNavigationHelper::activateCurrentFocus(focusScope, true);
    };
    actions.back = [this] { return handleBackNavigation(); };
    return KeyboardNavigationHelper::handleNavigationKeys(key, autoRepeat, actions);
}

bool WrapperState::navigateWithDirection(int step)
{
    if (m_selectedIndex >= kKeyCycleLength) {
        onTabTapped(0);
        return true;
    }
    onTabTapped(((m_selectedIndex + step) % kKeyCycleLength + kKeyCycleLength) % kKeyCycleLength);
    return true;
}

bool WrapperState::navigateHorizontal(int step)
{
    const bool forward = step > 0;
    switch (layoutClass()) {
    case Desktop:
        if (m_menuExpanded == forward)
            return false;
        setMenuExpanded(forward);
        return true;
    case Tablet:
        if (m_drawerOpen == forward)
            return false;
        setDrawerOpen(forward);
        return true;
    case Phone:
        break;
    }
    return false;
}

bool WrapperState::handleBackNavigation()
{
    if (m_drawerOpen) {
        setDrawerOpen(false);
        return true;
    }
    if (!Navigator::instance().maybePop())
        onTabTapped(0);
    return true;
}
