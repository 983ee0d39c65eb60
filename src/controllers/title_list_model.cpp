/*
 * Holds a list of title maps and presents it to Qt views through roles. Further pages arrive by
 * append or appendNew as inserted rows, while replace resets the whole model. Loading and error
 * are plain flags set by the owner; changing the titles does not touch them.
 */
#include "title_list_model.h"

#include <QSet>

namespace {

// Ids are compared as text, so the number 7 and the text "7" are the same title here. A title
// without an id gives an empty text.
QString idText(const QVariant &item)
{
    return item.toMap().value(QStringLiteral("id")).toString();
}


} // namespace

int TitleListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant TitleListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const QVariantMap item = m_items.at(index.row()).toMap();
    switch (role) {
    case ItemRole:
        return item;
    case IdRole:
        return item.value(QStringLiteral("id"));
    case Qt::DisplayRole:
    case TitleRole: {
        // Titles without a "title" fall back to their "name".
        const QString title = item.value(QStringLiteral("title")).toString();
        return title.isEmpty() ? item.value(QStringLiteral("name")).toString() : title;
    }
    case PosterRole:
        return posterOf(item);
    case ContentTypeRole:
        return item.value(QStringLiteral("content_type"));
    default:
        return {};
    }
}

QHash<int, QByteArray> TitleListModel::roleNames() const
{
    return { { ItemRole, "item" },
             { IdRole, "itemId" },
             { TitleRole, "title" },
             { PosterRole, "poster" },
             { ContentTypeRole, "contentType" } };
}

QVariantMap TitleListModel::get(int row) const
{
    // A row out of range gives an empty map.
    return m_items.value(row).toMap();
}

bool TitleListModel::containsId(const QVariant &id) const
{
    const QString wanted = id.toString();
    for (const QVariant &item : m_items) {
        if (idText(item) == wanted)
            return true;
    }
    return false;
}

void TitleListModel::append(const QVariantList &items)
{
    if (items.isEmpty())
        return;
    // The last row is inclusive: 20 titles held and 20 added announce rows 20 to 39. The
    // announcement must come before m_items changes.
    beginInsertRows({}, int(m_items.size()), int(m_items.size() + items.size() - 1));
    m_items += items;
    endInsertRows();
    Q_EMIT countChanged();
}

int TitleListModel::appendNew(const QVariantList &items)
{
    QSet<QString> held;
    for (const QVariant &item : std::as_const(m_items))
        held.insert(idText(item));
    QVariantList fresh;
    for (const QVariant &item : items) {
        const QString id = idText(item);
        if (!held.contains(id)) {
            // Recording the new id as well drops repeats within the same batch.
            held.insert(id);
            fresh.append(item);
        }
    }
    append(fresh);
    return int(fresh.size());
}

void TitleListModel::replace(const QVariantList &items)
{
    if (items.isEmpty() && m_items.isEmpty())
        return;
    beginResetModel();
    m_items = items;
    endResetModel();
    Q_EMIT countChanged();
}

void TitleListModel::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT isLoadingChanged();
}

void TitleListModel::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

QString TitleListModel::posterOf(const QVariantMap &item)
{
    for (const char *key : { "thumbnail_medium", "cover", "backdrop", "poster_url", "thumbnail" }) {
        // A key that is present but empty is passed over like a missing one.
        const QString value = item.value(QLatin1String(key)).toString();
        if (!value.isEmpty())
            return value;
    }
    return {};
}
