#pragma once

#include <QObject>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class VJsController;

// A VJ's page: the channel's header, the tabs All, Movies and Series over the
// titles loaded for the VJ, and the next page when the grid nears its end.
class VJDetailScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QVariantMap channel READ channel NOTIFY channelChanged)
    Q_PROPERTY(bool hasChannel READ hasChannel NOTIFY channelChanged)
    Q_PROPERTY(QAbstractItemModel *titles READ titles CONSTANT)
    Q_PROPERTY(int titleCount READ titleCount NOTIFY titlesChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY selectedTabChanged)
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY selectedTabChanged)
public:
    static constexpr qreal kLoadMoreDistance = 200;

    explicit VJDetailScreenState(QObject *parent = nullptr);

    QString name() const { return m_name; }
    // Setting the name asks for the VJ's first page unless titles are held.
    void setName(const QString &name);
    int selectedTab() const { return m_selectedTab; }
    void setSelectedTab(int tab);
    QVariantMap channel() const;
    bool hasChannel() const { return !channel().isEmpty(); }
    // The titles of the selected tab, in the loaded order; pages that
    // arrive are appended as rows.
    QAbstractItemModel *titles() { return &m_shown; }
    int titleCount() const { return m_shown.rowCount(); }
    QString emptyText() const;
    QString emptyIcon() const;

    // 6 columns on windows wider than 900 px, else 3.
    Q_INVOKABLE static int columnsFor(qreal windowWidth) { return windowWidth > 900 ? 6 : 3; }
    Q_INVOKABLE void scrolled(qreal offset, qreal maxExtent);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE static void openTitle(const QVariantMap &title);

Q_SIGNALS:
    void nameChanged();
    void selectedTabChanged();
    void channelChanged();
    void titlesChanged();

private:
    QPointer<VJsController> m_controller;
    QSortFilterProxyModel m_shown;
    QString m_name;
    int m_selectedTab = 0;
};
