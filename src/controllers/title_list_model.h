#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A list of catalogue titles that grows page by page: pages are appended as
// new rows, so a view keeps its delegates and scroll position when one
// arrives. Each row is one title record; its "id", "title" (or "name") and
// poster are also roles of their own. It also says whether a load is running
// and why the last one failed (empty when it did not).
class TitleListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    enum Role { ItemRole = Qt::UserRole + 1, IdRole, TitleRole, PosterRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    bool isLoading() const { return m_loading; }
    QString error() const { return m_error; }
    QVariantList items() const { return m_items; }
    Q_INVOKABLE QVariantMap at(int row) const { return m_items.value(row).toMap(); }

    void append(const QVariantList &titles);
    void clear();
    void setLoading(bool loading);
    void setError(const QString &error);

Q_SIGNALS:
    void countChanged();
    void isLoadingChanged();
    void errorChanged();

private:
    QVariantList m_items;
    bool m_loading = false;
    QString m_error;
};
