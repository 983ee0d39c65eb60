#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class TitleListModel;

// A row's titles in groups of 20, one group a row of this model. Groups are
// appended as pages arrive and a grown group reports its change, so a view
// keeps the delegates it has; only a list that shrank (a refresh) resets it.
class RowGroupsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Groups are held by a row screen's state")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, TitlesRole };
    Q_ENUM(Role)

    static constexpr int kGroupSize = 20;

    using QAbstractListModel::QAbstractListModel;

    // Follows these titles (none for no list).
    void setTitles(TitleListModel *titles);
    // The row's name, from which the group titles follow.
    void setRowTitle(const QString &title);

    static int groupCountFor(int titles) { return (titles + kGroupSize - 1) / kGroupSize; }
    static QString groupTitleFor(const QString &title, int group, int titles);

    QString groupTitle(int group) const { return groupTitleFor(m_rowTitle, group, m_titleCount); }
    QVariantList groupTitles(int group) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    void followTitles();

    QPointer<TitleListModel> m_titles;
    QString m_rowTitle;
    // The titles the groups were last built from.
    int m_titleCount = 0;
};
