/*
 * Keeps one set of account ids for the whole process behind a read-write lock, so lookups can run
 * side by side while reset and mark wait for sole access.
 */
#include "access/support_accounts.h"

namespace localbackend::access {

bool isSupportMetadata(const QJsonObject &appMetadata)
{
    return appMetadata.value(QStringLiteral("role")).toString() == QStringLiteral("support");
}

SupportAccounts &SupportAccounts::instance()
{
    static SupportAccounts accounts;
    return accounts;
}

bool SupportAccounts::contains(const QString &userId) const
{
    // An empty id is never a member, even if one was put in the set.
    if (userId.isEmpty())
        return false;
    QReadLocker locker(&m_lock);
    return m_ids.contains(userId);
}

void SupportAccounts::reset(const QSet<QString> &ids)
{
    QWriteLocker locker(&m_lock);
    m_ids = ids;
}

void SupportAccounts::mark(const QString &userId, bool support)
{
    QWriteLocker locker(&m_lock);
    if (support)
        m_ids.insert(userId);
    else
        m_ids.remove(userId);
}

} // namespace localbackend::access
