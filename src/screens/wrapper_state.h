#pragma once

#include "screens/shell_tabs.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

class QQuickItem;
class UpdateChecker;

// The navigation shell's state: the selected tab of the nine, the layout
// class of the window's width, whether the desktop side menu is expanded
// (the view animates its width), the tablet drawer, the shell's keys, and the shell's maintenance check (once at the
// start, then every 900 s). The process keeps one update checker: the shell
// uses the update service's, and only makes one of its own while the service
// has none. Everything the shell started stops when it goes.
class WrapperState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY selectedIndexChanged)
    Q_PROPERTY(int bottomBarIndex READ bottomBarIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool maintenanceChecked READ maintenanceChecked NOTIFY maintenanceCheckedChanged)
    Q_PROPERTY(bool menuExpanded READ menuExpanded NOTIFY menuExpandedChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(LayoutClass layoutClass READ layoutClass NOTIFY layoutClassChanged)
    Q_PROPERTY(bool drawerOpen READ drawerOpen WRITE setDrawerOpen NOTIFY drawerOpenChanged)
public:
    enum LayoutClass { Phone, Tablet, Desktop };
    Q_ENUM(LayoutClass)

    static constexpr int kTabCount = ShellTabs::kTabCount;
    // Up and Down step through these tabs.
    static constexpr int kKeyCycleLength = 6;
    static constexpr std::chrono::seconds kMaintenancePeriod { 900 };
    static constexpr std::chrono::seconds kPreloadDelay { 2 };

    // Work that choosing a tab (or the preload 2 s after the start) asks of
    // the controllers behind the tabs. The controllers' owners set them;
    // failures are dropped.
    using Refresh = std::function<void()>;
    static void setTabRefresh(int index, Refresh refresh);
    static void setPreload(Refresh preload);

    explicit WrapperState(QObject *parent = nullptr);

    // Desktop above 900 px, tablet above 600 px, phone up to 600 px.
    static LayoutClass layoutClassFor(qreal width);

    int selectedIndex() const { return m_selectedIndex; }
    QString selectedTitle() const { return ShellTabs::title(m_selectedIndex); }
    // The bottom bar's position of the selected tab; -1 when the bar has none.
    int bottomBarIndex() const;
    bool maintenanceChecked() const { return m_maintenanceChecked; }
    bool menuExpanded() const { return m_menuExpanded; }
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    LayoutClass layoutClass() const { return layoutClassFor(m_width); }
    bool drawerOpen() const { return m_drawerOpen; }
    void setDrawerOpen(bool open);
    // The checker whose background check runs while the shell exists.
    UpdateChecker *updateChecker();

    // The first maintenance check, the preload and the periodic maintenance
    // check.
    Q_INVOKABLE void start();
    // The one way the tab changes; it also asks the tab's controller for data.
    Q_INVOKABLE void onTabTapped(int index);
    Q_INVOKABLE void selectBottomBarPosition(int position);
    // The side menu's collapse and expand button.
    Q_INVOKABLE void toggleDrawer();
    // A key press inside the shell that no view in it took; whether the shell
    // acted on it. Select activates the focused control inside `focusScope`.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat, QQuickItem *focusScope);

    bool navigateWithDirection(int step);
    bool navigateHorizontal(int step);
    bool handleBackNavigation();
    QCoro::Task<> checkMaintenanceStatus();

Q_SIGNALS:
    void selectedIndexChanged();
    void maintenanceCheckedChanged();
    void menuExpandedChanged();
    void widthChanged();
    void layoutClassChanged();
    void drawerOpenChanged();

private:
    void setMenuExpanded(bool expanded);
    void triggerSmartCacheRefresh(int index);
    void preloadAppData();

    int m_selectedIndex = 0;
    bool m_maintenanceChecked = false;
    bool m_menuExpanded = true;
    bool m_drawerOpen = false;
    qreal m_width = 0;
    QTimer m_maintenanceTimer;
    QTimer m_preloadTimer;
    UpdateChecker *m_ownChecker = nullptr;
};
