#pragma once

#include "controllers/list_controller.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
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
    Q_PROPERTY(int groupCount READ groupCount NOTIFY groupsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY groupsChanged)
public:
    static constexpr int kGroupSize = 20;

    explicit RowScreenState(QObject *parent = nullptr);

    QString controllerTag() const { return m_tag; }
    void setControllerTag(const QString &tag);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    ListController *controller() const { return m_controller; }
    int groupCount() const { return groupCountFor(titleCount()); }
    bool isLoading() const;
    bool empty() const { return titleCount() == 0; }

    static int groupCountFor(int titles) { return (titles + kGroupSize - 1) / kGroupSize; }
    static QString groupTitleFor(const QString &title, int group, int titles);

    Q_INVOKABLE QString groupTitle(int group) const { return groupTitleFor(m_title, group, titleCount()); }
    Q_INVOKABLE QVariantList groupTitles(int group) const;
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void scrolled(qreal offset, qreal maxExtent);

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
    QPointer<ListController> m_controller;
};
