/*
 * Keeps the posts as the maps they were delivered in and works out each display value when a view
 * asks for it. A delivery swaps the whole list inside a model reset; data() then reads fields by
 * key, so a missing field becomes an empty string instead of an error.
 */
#include "channel_message_model.h"

#include "utils/message_format.h"

#include <QDateTime>

#include <algorithm>

void ChannelMessageModel::replace(const QVariantList &newestFirst)
{
    beginResetModel();
    m_rows = newestFirst;
    // A delivery of posts 3, 2, 1 is stored as 1, 2, 3. The caller's list keeps its order, as only
    // this copy is turned round.
    std::reverse(m_rows.begin(), m_rows.end());
    endResetModel();
    Q_EMIT countChanged();
}

int ChannelMessageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

bool ChannelMessageModel::isPictureAddress(const QString &url)
{
    return url.endsWith(QLatin1String(".jpg")) || url.endsWith(QLatin1String(".png"))
            || url.endsWith(QLatin1String(".jpeg")) || url.endsWith(QLatin1String(".webp"));
}

QVariant ChannelMessageModel::data(const QModelIndex &index, int role) const
{
    // An index kept from before a shorter delivery can point past the end and gets an invalid
    // value.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QVariantMap row = m_rows.at(index.row()).toMap();
    const QString message = row.value(QStringLiteral("message")).toString();
    const QString url = row.value(QStringLiteral("url")).toString();
    switch (role) {
    case TextRole:
        return message;
    case RichTextRole:
        return MessageFormat::richText(message);
    case UrlRole:
        return url;
    case IsPictureRole:
        return isPictureAddress(url);
    case DateRole:
        return MessageFormat::channelDate(row.value(QStringLiteral("created_at")).toString(),
                                          QDateTime::currentDateTime());
    default:
        return {};
    }
}

QHash<int, QByteArray> ChannelMessageModel::roleNames() const
{
    return { { TextRole, "text" }, { RichTextRole, "richText" }, { UrlRole, "url" },
             { IsPictureRole, "isPicture" }, { DateRole, "dateText" } };
}
