#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Titles (ContentItem maps) shown as a list that grows page by page. A page
// is appended with beginInsertRows, so a view keeps its delegates and its
// scroll position; `isLoading` and `error` let a view tell "still loading"
// and "could not be reached" from "nothing there".
class TitleListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Titles are held by the catalogue controllers")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    enum Role { ItemRole = Qt::UserRole + 1, IdRole, TitleRole, PosterRole, ContentTypeRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The poster under the keys that titles use for it, in order of preference.
    static QString posterOf(const QVariantMap &item);

    int count() const { return int(m_items.size()); }
    const QVariantList &items() const { return m_items; }
    Q_INVOKABLE QVariantMap get(int row) const;
    bool containsId(const QVariant &id) const;

    // Adds the titles at the end.
    void append(const QVariantList &items);
    // Adds the titles whose "id" is not held yet; how many were added.
    int appendNew(const QVariantList &items);
    // Holds these titles in place of the old ones.
    void replace(const QVariantList &items);
    void clear() { replace({}); }

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    QString error() const { return m_error; }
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
