/*
 * Keeps one constant table of tabs and shows a filtered view of it as a list model. Each table
 * entry carries a bit mask of the places that offer it; a placement is turned into a list of table
 * indexes, and the model's rows are positions in that list. A row number is therefore not a tab
 * index, and views must read the tab role to learn which tab a row stands for.
 */
#include "shell_tabs.h"

#include <array>

namespace {

// One bit for each placement, shifted by its enum value: SideMenu is 1 and gives 2, PhoneTopBar is
// 5 and gives 32. All has no bit, since tabsIn handles it apart.
enum Places : unsigned {
    InSideMenu = 1u << ShellTabs::SideMenu,
    InDrawer = 1u << ShellTabs::Drawer,
    InBottomBar = 1u << ShellTabs::BottomBar,
    InDesktopTopBar = 1u << ShellTabs::DesktopTopBar,
    InPhoneTopBar = 1u << ShellTabs::PhoneTopBar,
};

struct Tab
{
    const char *title;
    // The desktop top bar's own text for the tab, where it differs.
    const char *topBarLabel;
    const char *icon;
    const char *activeIcon;
    const char *screen;
    unsigned places;
};

// An entry's position is its tab index, which WrapperState uses for the selection and the refresh
// table. Moving an entry also changes which tabs the Up and Down keys reach.
constexpr std::array<Tab, ShellTabs::kTabCount> kTabs { {
    { "Discover", "Home", "home", "home-active", "HomeScreen",
      InSideMenu | InDrawer | InBottomBar | InDesktopTopBar },
    { "Movies", nullptr, "film", "film", "MoviesScreen", InDrawer | InDesktopTopBar | InPhoneTopBar },
    { "Series", nullptr, "tv", "tv", "SeriesScreen", InDrawer | InDesktopTopBar | InPhoneTopBar },
    { "VJs", nullptr, "person", "person", "VJsScreen", InDrawer | InDesktopTopBar | InPhoneTopBar },
    { "Notifications", nullptr, "bell", "bell-filled", "NotificationsScreen", InDrawer | InDesktopTopBar },
    { "Search", nullptr, "search", "search", "SearchScreen", InSideMenu | InDrawer | InBottomBar },
    { "Downloads", nullptr, "download", "download-filled", "DownloadScreen",
      InSideMenu | InDrawer | InBottomBar },
    { "Filter", nullptr, "filter", "filter-filled", "FilterScreen", InSideMenu | InDrawer | InBottomBar },
    { "Personalize", nullptr, "settings", "settings-filled", "MoreScreen",
      InSideMenu | InDrawer | InBottomBar },
} };

} // namespace

ShellTabs::ShellTabs(QObject *parent)
    : QAbstractListModel(parent)
    , m_tabs(tabsIn(All))
{
}

void ShellTabs::setPlacement(Placement placement)
{
    if (placement == m_placement)
        return;
    // Both members change inside the reset, because the rows and the label text depend on the
    // placement.
    beginResetModel();
    m_placement = placement;
    m_tabs = tabsIn(placement);
    endResetModel();
    Q_EMIT placementChanged();
}

QString ShellTabs::title(int tab)
{
    if (tab < 0 || tab >= kTabCount)
        return {};
    return QString::fromLatin1(kTabs[tab].title);
}

QList<int> ShellTabs::tabsIn(Placement placement)
{
    QList<int> tabs;
    // Rising index order is the order shown: BottomBar gives 0, 5, 6, 7, 8 and PhoneTopBar gives
    // 1, 2, 3.
    for (int tab = 0; tab < kTabCount; ++tab)
        if (placement == All || (kTabs[tab].places & (1u << placement)))
            tabs << tab;
    return tabs;
}

int ShellTabs::rowCount(const QModelIndex &parent) const
{
    // A flat list: no row has children.
    return parent.isValid() ? 0 : int(m_tabs.size());
}

QVariant ShellTabs::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // From row to tab: in the bottom bar, row 1 is tab 5, "Search".
    const int tab = m_tabs[index.row()];
    const Tab &entry = kTabs[tab];
    switch (role) {
    case TabRole:
        return tab;
    case TitleRole:
        return QString::fromLatin1(entry.title);
    // The first tab reads "Home" in the desktop top bar and "Discover" elsewhere.
    case LabelRole:
        return QString::fromLatin1(m_placement == DesktopTopBar && entry.topBarLabel ? entry.topBarLabel
                                                                                     : entry.title);
    case IconNameRole:
        return QString::fromLatin1(entry.icon);
    case ActiveIconNameRole:
        return QString::fromLatin1(entry.activeIcon);
    case ScreenRole:
        return QString::fromLatin1(entry.screen);
    default:
        return {};
    }
}

QHash<int, QByteArray> ShellTabs::roleNames() const
{
    return { { TabRole, "tab" },           { TitleRole, "title" },
             { LabelRole, "label" },       { IconNameRole, "iconName" },
             { ActiveIconNameRole, "activeIconName" }, { ScreenRole, "screen" } };
}
