#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The navigation shell's nine tabs, in index order: title, icons, screen and
// the places that offer each. Every view of the shell that lists tabs (side
// menu, drawer, bottom bar, top bar, tab stack) reads this one list, each
// through a model instance set to its placement.
class ShellTabs : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Placement placement READ placement WRITE setPlacement NOTIFY placementChanged)
public:
    // Where a tab is offered; All lists every tab (the tab stack).
    enum Placement {
        All,
        SideMenu,
        Drawer,
        BottomBar,
        DesktopTopBar,
        PhoneTopBar,
    };
    Q_ENUM(Placement)

    enum Role {
        TabRole = Qt::UserRole + 1, // the tab's index
        TitleRole,                  // the tab's title
        LabelRole,                  // the text this placement shows for the tab
        IconNameRole,               // AppIcon names
        ActiveIconNameRole,
        ScreenRole,                 // the type name of the tab's screen
    };

    static constexpr int kTabCount = 9;

    explicit ShellTabs(QObject *parent = nullptr);

    Placement placement() const { return m_placement; }
    void setPlacement(Placement placement);

    // The title of a tab; empty outside 0 to 8.
    static QString title(int tab);
    // The tabs a placement offers, in the order it shows them.
    static QList<int> tabsIn(Placement placement);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void placementChanged();

private:
    Placement m_placement = All;
    QList<int> m_tabs;
};
