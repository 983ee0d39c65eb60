/*
 * Turns taps, keys and width changes into the shell's selection, menu and drawer state, and runs
 * its timed work. Every tab change goes through onTabTapped, which announces the new index and
 * then runs the refresh registered for that tab. Refreshes and the preload live in process-wide
 * slots, so they can be set before a shell exists and outlast it. The timers are prepared in the
 * constructor but run only after start().
 */
#include "wrapper_state.h"

#include "controllers/maintenance_controller.h"
#include "mandatory_update_route.h"
#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/update_checker.h"
#include "services/update_service.h"
#include "utils/keyboard_navigation_helper.h"

#include <QPointer>

#include <array>

namespace {

// Shared by all shells and built on first use, so a refresh can be registered at any point of the
// program's start. Unset slots hold an empty function, which runDroppingFailures skips.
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

// A later call replaces the earlier refresh, and an empty function removes it. An index outside
// the tabs is ignored.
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
{
    if (!UpdateService::instance().checker())
        m_ownChecker = newShellChecker(this);

    m_maintenanceTimer.setInterval(kMaintenancePeriod);
    connect(&m_maintenanceTimer, &QTimer::timeout, this, [this] {
        startDetached(checkMaintenanceStatus(), QStringLiteral("WrapperState: the maintenance check"));
    });
    m_preloadTimer.setSingleShot(true);
    m_preloadTimer.setInterval(kPreloadDelay);
    connect(&m_preloadTimer, &QTimer::timeout, this, [] { runDroppingFailures(preload()); });
}

UpdateChecker *WrapperState::updateChecker()
{
    // A service that started after the shell takes over the checking.
    if (UpdateChecker *processChecker = UpdateService::instance().checker()) {
        // deleteLater lets code of the old checker that is still on the call stack finish before
        // the object goes.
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
    // Both limits belong to the smaller class: 900 is Tablet and 600 is Phone. The initial width
    // of 0 makes the shell Phone until the view sets one.
    if (width > 900)
        return Desktop;
    if (width > 600)
        return Tablet;
    return Phone;
}

int WrapperState::bottomBarIndex() const
{
    // Tab 6 gives 2, as the bar holds tabs 0, 5, 6, 7, 8.
    return int(ShellTabs::tabsIn(ShellTabs::BottomBar).indexOf(m_selectedIndex));
}

void WrapperState::setWidth(qreal width)
{
    if (qFuzzyCompare(width, m_width))
        return;
    // Taken before the width is stored, because layoutClass() is computed from it. Going from 950
    // to 850 turns Desktop into Tablet and is announced; 850 to 800 changes only the width.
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
    startDetached(checkMaintenanceStatus(), QStringLiteral("WrapperState: the maintenance check"));
    m_preloadTimer.start();
    m_maintenanceTimer.start();
}

QCoro::Task<> WrapperState::checkMaintenanceStatus()
{
    // The shell can be destroyed while the check is awaited, so no member may be touched
    // afterwards until this pointer is tested.
    QPointer<WrapperState> self(this);
    const bool inMaintenance = co_await updateChecker()->checkMaintenanceStatus();
    if (!self)
        co_return;
    if (auto *controller = Registry::global().tryFind<MaintenanceController>())
        controller->setMaintenanceState(inMaintenance);
    // Announced once, after the first completed check; later ones only update the controller.
    if (!m_maintenanceChecked) {
        m_maintenanceChecked = true;
        Q_EMIT maintenanceCheckedChanged();
    }
}

void WrapperState::onTabTapped(int index)
{
    if (index < 0 || index >= kTabCount)
        return;
    // Tapping the selected tab again sends no signal but still refreshes its data.
    if (index != m_selectedIndex) {
        m_selectedIndex = index;
        Q_EMIT selectedIndexChanged();
    }
    triggerSmartCacheRefresh(index);
}

void WrapperState::selectBottomBarPosition(int position)
{
    const QList<int> tabs = ShellTabs::tabsIn(ShellTabs::BottomBar);
    if (position >= 0 && position < tabs.size())
        onTabTapped(tabs[position]);
}

void WrapperState::triggerSmartCacheRefresh(int index)
{
    // Does no range check of its own; onTabTapped has already made it.
    runDroppingFailures(tabRefreshes()[index]);
}

void WrapperState::toggleDrawer()
{
    // Acts on the desktop side menu, not on the tablet drawer that m_drawerOpen tracks.
    setMenuExpanded(!m_menuExpanded);
}

void WrapperState::setMenuExpanded(bool expanded)
{
    if (expanded == m_menuExpanded)
        return;
    m_menuExpanded = expanded;
    Q_EMIT menuExpandedChanged();
}

bool WrapperState::handleKey(int key, bool autoRepeat, QQuickItem *focusScope)
{
    KeyboardNavigationHelper::Actions actions;
    actions.down = [this] { return navigateWithDirection(1); };
    actions.up = [this] { return navigateWithDirection(-1); };
    actions.right = [this] { return navigateHorizontal(1); };
    actions.left = [this] { return navigateHorizontal(-1); };
    actions.select = [focusScope] {
        return KeyboardNavigationHelper::activateCurrentFocus(focusScope);
    };
    actions.back = [this] { return handleBackNavigation(); };
    return KeyboardNavigationHelper::handleNavigationKeys(key, autoRepeat, actions);
}

bool WrapperState::navigateWithDirection(int step)
{
    // Tabs 6 to 8 lie outside the cycle, so either direction leads back to tab 0.
    if (m_selectedIndex >= kKeyCycleLength) {
        onTabTapped(0);
        return true;
    }
    // Adding the length keeps the remainder from being negative: up from 0 gives (-1 + 6) % 6 = 5,
    // and down from 5 gives 0.
    onTabTapped(((m_selectedIndex + step) % kKeyCycleLength + kKeyCycleLength) % kKeyCycleLength);
    return true;
}

bool WrapperState::navigateHorizontal(int step)
{
    const bool forward = step > 0;
    switch (layoutClass()) {
    case Desktop:
        // Right expands and Left collapses. When the menu is already that way the key is reported
        // as not taken; the drawer below follows the same rule.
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
    // Back undoes one thing at a time: the open drawer first, then the top page, and with nothing
    // to pop it selects tab 0. The key counts as taken in each case.
    if (m_drawerOpen) {
        setDrawerOpen(false);
        return true;
    }
    if (!Navigator::instance().maybePop())
        onTabTapped(0);
    return true;
}
