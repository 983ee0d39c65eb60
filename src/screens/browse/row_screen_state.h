/*
 * Gives QML a screen state steered by two writable properties, the controller tag and the title.
 * The controller, the loading flag and the empty flag follow from the tag, the group names from
 * the title, and the scroll calls go to the controller that was found.
 */
#pragma once

#include "controllers/list_controller.h"
#include "row_groups_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>


// A whole-row screen over the list its route registered under
// `controllerTag`: the titles in groups of 20 ("All <title>" for one group,
// "<title> 1", "<title> 2", ... for more), loaded page by page as the list
// is scrolled.
class RowScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString controllerTag READ controllerTag WRITE setControllerTag NOTIFY controllerChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(ListController *controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(RowGroupsModel *groups READ groups CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY groupsChanged)
public:
    explicit RowScreenState(QObject *parent = nullptr);

    QString controllerTag() const { return m_tag; }
    void setControllerTag(const QString &tag);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    ListController *controller() const { return m_controller; }
    RowGroupsModel *groups() { return &m_groups; }
    bool isLoading() const;
    // Counts the titles held now, so it is also true without a controller or before a first page;
    // a view needs isLoading as well to tell these cases apart.
    bool empty() const { return titleCount() == 0; }

    // Rounds up: 41 titles give (41 + 19) / 20 = 3 groups, 20 give 1 and 0 give none.
    static int groupCountFor(int titles) { return RowGroupsModel::groupCountFor(titles); }
    static QString groupTitleFor(const QString &title, int group, int titles)
    {
        return RowGroupsModel::groupTitleFor(title, group, titles);
    }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void scrolled(qreal offset, qreal maxExtent);
    Q_INVOKABLE void fillView(qreal offset, qreal maxExtent);

Q_SIGNALS:
    void controllerChanged();
    void titleChanged();
    void groupsChanged();
    void isLoadingChanged();

private:
    int titleCount() const;
    TitleListModel *model() const;

    QString m_tag;
    QString m_title;
    // Not owned here. It turns null when the controller is destroyed, so each use in the methods
    // tests it first.
    QPointer<ListController> m_controller;
    RowGroupsModel m_groups;
};
