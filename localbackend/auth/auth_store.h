#pragma once

#include <QJsonObject>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace localbackend {

struct AuthUser {
    QString id;
    QString email;
    QString passwordHash;
    QJsonObject userMetadata;
    QJsonObject appMetadata;     // set by the service key only
    QString createdAt;
    QString updatedAt;
    QString lastSignInAt;
};

// Accounts, sessions and refresh tokens. Refresh tokens are stored only as
// SHA-256 hashes; each is good for one refresh.
class AuthStore {
public:
    explicit AuthStore(QSqlDatabase db) : m_db(db) {}

    std::optional<AuthUser> userByEmail(const QString &email) const;
    std::optional<AuthUser> userById(const QString &id) const;
    AuthUser createUser(const QString &email, const QString &passwordHash, const QJsonObject &metadata,
                        const QJsonObject &appMetadata = {});
    void saveUser(const AuthUser &user);
    // The ids of the accounts marked as the support desk.
    QSet<QString> supportAccountIds() const;

    QString createSession(const QString &userId);
    bool sessionActive(const QString &sessionId) const;
    enum class LogoutScope { Global, Local, Others };
    void revokeSessions(const QString &userId, const QString &currentSession, LogoutScope scope);

    QString issueRefreshToken(const QString &sessionId);
    enum class RefreshOutcome { Ok, NotFound, AlreadyUsed };
    // Marks the token used; on reuse the whole session is revoked.
    RefreshOutcome consumeRefreshToken(const QString &token, QString *sessionId, QString *userId);

private:
    std::optional<AuthUser> userWhere(const QString &column, const QString &value) const;
    QSqlDatabase m_db;
};

} // namespace localbackend
