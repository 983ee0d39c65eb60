/*
 * Keeps accounts, sessions and refresh tokens in three SQL tables. An account owns sessions, and a
 * refresh token belongs to a session, so revoking the session disables its tokens without touching
 * their rows. Metadata objects are stored as compact JSON text and parsed again on reading.
 * Statements run through one helper that turns SQL errors into exceptions. Nothing here opens a
 * transaction, so callers that need several steps to hold together must do so.
 */
#include "auth/auth_store.h"

#include "access/support_accounts.h"
#include "core/crypto.h"
#include "db/timestamp.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace localbackend {

namespace {

// Throws on failure, so code after a call can rely on the statement having run. An exception also
// skips the caller's commit.
void exec(QSqlQuery &query)
{
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

// Unsalted on purpose of lookup: the same token always gives the same 64 hex digits, so a row can
// be found by equality.
QString tokenHash(const QString &token)
{
    return QString::fromLatin1(sha256(token.toUtf8()).toHex());
}

QString metadataText(const QJsonObject &metadata)
{
    return QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact));
}

} // namespace

// The value is bound, while the column name has to be put into the SQL text because names cannot
// be bound. No match gives nullopt; an SQL error throws instead.
std::optional<AuthUser> AuthStore::userWhere(const QString &column, const QString &value) const
{
    QSqlQuery query(m_db);
    // The column comes from the two callers below, never from a request.
    query.prepare(QStringLiteral("SELECT id, email, password_hash, user_metadata, created_at, "
                                 "updated_at, last_sign_in_at, app_metadata FROM auth_users WHERE %1 = ?")
                      .arg(column));
    query.addBindValue(value);
    exec(query);
    if (!query.next())
        return std::nullopt;
    // The indexes follow the column order of the SELECT above, where app_metadata stands last as
    // number 7. Change both together.
    AuthUser user;
    user.id = query.value(0).toString();
    user.email = query.value(1).toString();
    user.passwordHash = query.value(2).toString();
    // Null or unreadable JSON becomes an empty object, so readers need no special case.
    user.userMetadata = QJsonDocument::fromJson(query.value(3).toString().toUtf8()).object();
    user.createdAt = query.value(4).toString();
    user.updatedAt = query.value(5).toString();
    // Null for an account that has not signed in yet, which reads as an empty string.
    user.lastSignInAt = query.value(6).toString();
    user.appMetadata = QJsonDocument::fromJson(query.value(7).toString().toUtf8()).object();
    return user;
}

std::optional<AuthUser> AuthStore::userByEmail(const QString &email) const
{
    return userWhere(QStringLiteral("email"), email);
}

std::optional<AuthUser> AuthStore::userById(const QString &id) const
{
    return userWhere(QStringLiteral("id"), id);
}

// Does not check whether the e-mail is taken; createAccount does that first, within its
// transaction. The last sign-in time stays unset until a later saveUser.
AuthUser AuthStore::createUser(const QString &email, const QString &passwordHash, const QJsonObject &metadata,
                              const QJsonObject &appMetadata)
{
    AuthUser user;
    user.id = newUuid();
    user.email = email;
    user.passwordHash = passwordHash;
    user.userMetadata = metadata;
    user.appMetadata = appMetadata;
    user.createdAt = user.updatedAt = timestamp::nowText();
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO auth_users (id, email, password_hash, user_metadata, "
                                 "created_at, updated_at, app_metadata) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Values are bound by position, so this list must keep the order of the columns in the INSERT.
    for (const QString &v : {user.id, user.email, user.passwordHash, metadataText(metadata),
                             user.createdAt, user.updatedAt, metadataText(appMetadata)})
        query.addBindValue(v);
    exec(query);
    return user;
}

// Overwrites all the listed columns, so pass a user that was loaded or created in full; a partly
// filled one would blank the rest. The id selects the row and the creation time is not written. An
// unknown id changes nothing and raises no error.
void AuthStore::saveUser(const AuthUser &user)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE auth_users SET email = ?, password_hash = ?, user_metadata = ?, "
                                 "updated_at = ?, last_sign_in_at = ?, app_metadata = ? WHERE id = ?"));
    for (const QString &v : {user.email, user.passwordHash, metadataText(user.userMetadata),
                             user.updatedAt, user.lastSignInAt, metadataText(user.appMetadata), user.id})
        query.addBindValue(v);
    exec(query);
}

// Reads all accounts and tests the parsed metadata in code, so the same rule decides here as when
// an account is marked after a change.
QSet<QString> AuthStore::supportAccountIds() const
{
    QSqlQuery query(m_db);
    // Rows are visited once in order, so the driver need not cache them.
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, app_metadata FROM auth_users"));
    exec(query);
    QSet<QString> ids;
    while (query.next())
        if (access::isSupportMetadata(QJsonDocument::fromJson(query.value(1).toString().toUtf8()).object()))
            ids.insert(query.value(0).toString());
    return ids;
}

QString AuthStore::createSession(const QString &userId)
{
    const QString id = newUuid();
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO auth_sessions (id, user_id, created_at) VALUES (?, ?, ?)"));
    query.addBindValue(id);
    query.addBindValue(userId);
    query.addBindValue(timestamp::nowText());
    exec(query);
    return id;
}

// An unknown or empty id finds no row and counts as inactive, the same as a revoked session.
bool AuthStore::sessionActive(const QString &sessionId) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT revoked FROM auth_sessions WHERE id = ?"));
    query.addBindValue(sessionId);
    exec(query);
    return query.next() && query.value(0).toInt() == 0;
}

// Sets a flag and keeps the rows, which sessionActive and consumeRefreshToken both read. With
// sessions A, B and C and A current, Local ends A, Others ends B and C, and Global ends all three.
void AuthStore::revokeSessions(const QString &userId, const QString &currentSession, LogoutScope scope)
{
    QSqlQuery query(m_db);
    switch (scope) {
    case LogoutScope::Global:
        query.prepare(QStringLiteral("UPDATE auth_sessions SET revoked = 1 WHERE user_id = ?"));
        query.addBindValue(userId);
        break;
    case LogoutScope::Local:
        query.prepare(QStringLiteral("UPDATE auth_sessions SET revoked = 1 WHERE id = ?"));
        query.addBindValue(currentSession);
        break;
    case LogoutScope::Others:
        query.prepare(QStringLiteral("UPDATE auth_sessions SET revoked = 1 WHERE user_id = ? AND id <> ?"));
        query.addBindValue(userId);
        query.addBindValue(currentSession);
        break;
    }
    exec(query);
}

// The returned text is the only copy of the token in plain form; the table gets its hash, so it
// cannot be read back later.
QString AuthStore::issueRefreshToken(const QString &sessionId)
{
    const QString token = randomToken(24);
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO auth_refresh_tokens (token_hash, session_id, created_at) VALUES (?, ?, ?)"));
    query.addBindValue(tokenHash(token));
    query.addBindValue(sessionId);
    query.addBindValue(timestamp::nowText());
    exec(query);
    return token;
}

// Run it inside a transaction, as the check and the mark are separate statements. The caller must
// commit for AlreadyUsed as well, or the revocation is lost.
AuthStore::RefreshOutcome AuthStore::consumeRefreshToken(const QString &token, QString *sessionId, QString *userId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT t.used, t.session_id, s.user_id, s.revoked FROM auth_refresh_tokens t "
                                 "JOIN auth_sessions s ON s.id = t.session_id WHERE t.token_hash = ?"));
    query.addBindValue(tokenHash(token));
    exec(query);
    // The output ids stay untouched on this path. A token used a second time gives AlreadyUsed,
    // and a third time NotFound, because its session is revoked by then.
    if (!query.next() || query.value(3).toInt() != 0)
        return RefreshOutcome::NotFound;
    *sessionId = query.value(1).toString();
    *userId = query.value(2).toString();
    if (query.value(0).toInt() != 0) {
        // Reuse of a spent token: someone else may hold it, end the session.
        revokeSessions(*userId, *sessionId, LogoutScope::Local);
        return RefreshOutcome::AlreadyUsed;
    }
    // The row is marked and not deleted, since a deleted token would look unknown and its reuse
    // could not be noticed.
    QSqlQuery mark(m_db);
    mark.prepare(QStringLiteral("UPDATE auth_refresh_tokens SET used = 1 WHERE token_hash = ?"));
    mark.addBindValue(tokenHash(token));
    exec(mark);
    return RefreshOutcome::Ok;
}

} // namespace localbackend
