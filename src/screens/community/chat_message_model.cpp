/*
 * Holds the chat rows as maps and derives each bubble's text, side, label, time and status from
 * its row and the stored e-mail address when a view asks. Whole lists come in through replace(),
 * while a message being sent is appended, then swapped or removed by its id. The address must be
 * set before the rows are shown, because changing it signals nothing to the views.
 */
#include "chat_message_model.h"

#include "services/chat_conversation.h"
#include "utils/message_format.h"

#include <QDateTime>

#include <algorithm>

namespace {

QString text(const QVariantMap &row, const char *key)
{
    return row.value(QLatin1String(key)).toString();
}

} // namespace

QString ChatMessageModel::idOf(const QVariant &row)
{
    return row.toMap().value(QStringLiteral("id")).toString();
}

void ChatMessageModel::replace(const QVariantList &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
    Q_EMIT countChanged();
}

void ChatMessageModel::append(const QVariantMap &row)
{
    // The range is inclusive, so one new row has first and last both equal to the old size: with 3
    // rows it is 3 to 3.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(row);
    endInsertRows();
    Q_EMIT countChanged();
}

// The row keeps its position, and its new content may carry another id: this is how a sent message
// changes from its temporary id to its stored one. Only the first match is replaced.
bool ChatMessageModel::replaceRow(const QString &id, const QVariantMap &row)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (idOf(m_rows.at(i)) != id)
            continue;
        m_rows[i] = row;
        Q_EMIT dataChanged(index(i), index(i));
        return true;
    }
    return false;
}

QVariant ChatMessageModel::rowWithId(const QString &id) const
{
    const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(), [&id](const QVariant &row) { return idOf(row) == id; });
    // An invalid value stands for no match, and contains() relies on it.
    return found != m_rows.cend() ? *found : QVariant();
}

void ChatMessageModel::removeId(const QString &id)
{
    // Walks from the end, so a removal shifts only rows that were already checked and none is
    // skipped.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (idOf(m_rows.at(i)) != id)
            continue;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }
    Q_EMIT countChanged();
}

int ChatMessageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

bool ChatMessageModel::isOwn(const QVariantMap &row, const QString &email)
{
    // Without the empty test, a row that lacks a sender would count as own while no address is
    // set. The comparison is case-sensitive.
    return !email.isEmpty() && text(row, "sender_email") == email;
}

bool ChatMessageModel::isFromSupportTeam(const QVariantMap &row, const QString &email)
{
    // Own rows are ruled out first, so a user who writes the word "support" still sees an own
    // bubble.
    if (isOwn(row, email))
        return false;
    const QString message = text(row, "message");
    const ChatConversation conversation(email);
    // One match is enough. The word tests are case-sensitive and also match inside longer words:
    // "teams" counts, "Team" does not.
    return message.contains(QStringLiteral("[To: %1]").arg(conversation.localPart()))
            || ChatConversation::isSupportSender(text(row, "sender_email"))
            || message.contains(QLatin1String("support")) || message.contains(QLatin1String("team"));
}

QVariant ChatMessageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QVariantMap row = m_rows.at(index.row()).toMap();
    switch (role) {
    case RowRole:
        return row;
    case IdRole:
        return text(row, "id");
    case TypeRole:
        return text(row, "type");
    case TextRole:
        return text(row, "message").trimmed();
    case RichTextRole:
        return MessageFormat::richText(text(row, "message").trimmed());
    case UrlRole:
        return text(row, "url");
    case OwnRole:
        return isOwn(row, m_email);
    case FromSupportRole:
        return isFromSupportTeam(row, m_email);
    case LabelRole:
        // An own row would get "System" as well, since the support test is false for it, so the
        // label means something only on other rows.
        return isFromSupportTeam(row, m_email) ? QStringLiteral("🔧 Support Team") : QStringLiteral("System");
    case TimeRole:
        return MessageFormat::chatTime(text(row, "created_at"), QDateTime::currentDateTime());
    case StatusMarkRole: {
        const QString status = text(row, "status");
        // Other values, such as the "sending" of a message under way or a missing status, show the
        // clock.
        return status == QLatin1String("sent") || status == QLatin1String("delivered") || status == QLatin1String("read")
                ? status : QStringLiteral("clock");
    }
    case DurationRole:
        // A row without a duration is formatted as 0.
        return MessageFormat::voiceDuration(row.value(QStringLiteral("duration")).toLongLong());
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatMessageModel::roleNames() const
{
    return { { RowRole, "row" },         { IdRole, "messageId" },   { TypeRole, "type" },
             { TextRole, "text" },       { RichTextRole, "richText" }, { UrlRole, "url" },
             { OwnRole, "own" },         { FromSupportRole, "fromSupport" }, { LabelRole, "label" },
             { TimeRole, "timeLabel" },  { StatusMarkRole, "statusMark" }, { DurationRole, "durationText" } };
}
