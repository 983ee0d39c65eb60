#pragma once

#include <QJsonObject>
#include <QReadWriteLock>
#include <QSet>
#include <QString>

namespace localbackend::access {

// An account is the support desk when the service key marked it so in its
// app metadata ({"role": "support"}), which users cannot change themselves.
bool isSupportMetadata(const QJsonObject &appMetadata);

// The ids of the support desk's accounts, read by the access rules on every
// thread; loaded at start and kept current by the auth service.
class SupportAccounts {
public:
    static SupportAccounts &instance();

    bool contains(const QString &userId) const;
    void reset(const QSet<QString> &ids);
    void mark(const QString &userId, bool support);

private:
    mutable QReadWriteLock m_lock;
    QSet<QString> m_ids;
};

} // namespace localbackend::access
