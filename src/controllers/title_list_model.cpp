#include "title_list_model.h"

int TitleListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TitleListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const QVariantMap item = m_items.at(index.row()).toMap();
    switch (role) {
    case ItemRole:
        return item;
    case IdRole:
        return item.value(QStringLiteral("id")).toString();
    case Qt::DisplayRole:
    case TitleRole:
        return item.value(item.contains(QStringLiteral("name")) ? QStringLiteral("name") : QStringLiteral("title"));
    case PosterRole:
        return item.value(QStringLiteral("thumbnail_medium"));
    default:
        return {};
    }
}

QHash<int, QByteArray> TitleListModel::roleNames() const
{
    return { { ItemRole, "item" }, { IdRole, "titleId" }, { TitleRole, "title" }, { PosterRole, "poster" } };
}

void TitleListModel::append(const QVariantList &titles)
{
    if (titles.isEmpty())
        return;
    beginInsertRows({}, count(), count() + int(titles.size()) - 1);
    m_items.append(titles);
    endInsertRows();
    Q_EMIT countChanged();
}

void TitleListModel::clear()
{
    if (m_items.isEmpty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
    Q_EMIT countChanged();
}

void TitleListModel::setLoading(bool loading)
{
    if (loading != m_loading) {
        m_loading = loading;
        Q_EMIT isLoadingChanged();
    }
}

void TitleListModel::setError(const QString &error)
{
    if (error != m_error) {
        m_error = error;
        Q_EMIT errorChanged();
    }
}
