/*
 * Decides which message rows belong to one user's support conversation, once as a query filter and
 * once on rows already fetched. The query filter is the broader one, since it accepts the marks in
 * any letter case and from any sender. filterAndSort therefore runs each row through contains
 * before ordering what is left. Both tests take their marks from addressingMarks, so a change
 * there reaches both.
 */
#include "chat_conversation.h"

#include <QTextStream>

#include <algorithm>

using backend::Condition;

const QString ChatConversation::kColumns = QStringLiteral(
        "id, message, sender_email, receiver_email, type, url, created_at, sender_id, status, is_read");

namespace {

QString text(const QVariantMap &row, const char *key)
{
    return row.value(QLatin1String(key)).toString();
}

} // namespace

ChatConversation::ChatConversation(QString email)
    : m_email(std::move(email))
{
    const qsizetype at = m_email.indexOf(u'@');
    m_local = at < 0 ? m_email : m_email.left(at);
}

QStringList ChatConversation::addressingMarks() const
{
    return { QStringLiteral("[To: %1]").arg(m_local), u'@' + m_email, u'@' + m_local };
}

bool ChatConversation::isSupportSender(const QString &senderEmail)
{
    return senderEmail.contains(QLatin1String("admin")) || senderEmail.contains(QLatin1String("support"))
            || senderEmail.contains(QLatin1String("team"));
}

bool ChatConversation::contains(const QVariantMap &row) const
{
    // An empty address would equal a missing sender or receiver, and the marks would shrink to
    // "[To: ]" and a bare "@", which many support messages could contain.
    if (m_email.isEmpty())
        return false;
    const QString sender = text(row, "sender_email");
    if (sender == m_email || text(row, "receiver_email") == m_email)
        return true;
    // A mark counts only in a message from the support side; another user typing it does not join
    // this conversation.
    if (!isSupportSender(sender))
        return false;
    const QString message = text(row, "message");
    const QStringList marks = addressingMarks();
    return std::any_of(marks.begin(), marks.end(),
                       [&](const QString &mark) { return message.contains(mark); });
}

Condition ChatConversation::queryFilter() const
{
    QList<Condition> any { Condition::eq(QStringLiteral("sender_email"), m_email),
                           Condition::eq(QStringLiteral("receiver_email"), m_email) };
    for (const QString &mark : addressingMarks())
        any.append(Condition::ilikeContains(QStringLiteral("message"), mark));
    return Condition::anyOf(any);
}

QDateTime ChatConversation::createdAt(const QVariantMap &row)
{
    return QDateTime::fromString(text(row, "created_at"), Qt::ISODateWithMs);
}

QVariantList ChatConversation::filterAndSort(const QVariantList &rows, const QDateTime &now, bool explain) const
{
    struct Kept
    {
        QDateTime at;
        QVariant row;
    };
    QList<Kept> kept;
    QTextStream out(stdout);
    for (const QVariant &value : rows) {
        const QVariantMap row = value.toMap();
        if (contains(row)) {
            const QDateTime at = createdAt(row);
            // With `now` as its time, an undated row sorts after the rows with past times instead
            // of being dropped.
            kept.append({ at.isValid() ? at : now, value });
            continue;
        }
        if (!explain)
            continue;
        const QString sender = text(row, "sender_email");
        if (isSupportSender(sender))
            out << "Filtering out general admin message from: " << sender << Qt::endl;
        else
            out << "Filtering out message from: " << sender << " to: " << text(row, "receiver_email") << Qt::endl;
    }
    // Stable, so that rows with equal times, such as several undated ones sharing `now`, keep the
    // order they came in.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) { return a.at < b.at; });
    QVariantList sorted;
    sorted.reserve(kept.size());
    for (const Kept &k : std::as_const(kept))
        sorted.append(k.row);
    return sorted;
}
