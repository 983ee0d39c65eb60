/*
 * Serves account requests over HTTP and turns stored accounts into signed tokens. A request passes
 * the API key check in handle, is routed by path and method, and ends in a JSON answer or in fail.
 * Sign-up and both token grants finish in session, which signs an access token and issues a
 * refresh token for a session row. Later requests come back through currentUser, which checks the
 * token and then the stored session and account. Account changes go through AuthStore on the
 * shared database connection, and changes to app metadata are also passed on to the support
 * account register.
 */
#include "auth/auth_service.h"

#include "access/support_accounts.h"
#include "core/jwt.h"
#include "core/password_hash.h"
#include "db/table_store.h"
#include "db/timestamp.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace localbackend {

namespace {

constexpr int kMinimumPasswordLength = 6;

// Sign-up, password sign-in and address changes all pass through this, so capitals or surrounding
// spaces cannot make a second account or miss an existing one.
QString normalizedEmail(const QString &email)
{
    return email.trimmed().toLower();
}

bool plausibleEmail(const QString &email)
{
    static const QRegularExpression re(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return re.match(email).hasMatch();
}

// Malformed JSON, or JSON that is not an object, gives an empty object, so handlers see it as
// missing fields and answer with their own validation errors. Form values arrive as strings.
QJsonObject parseBody(const HttpExchange &exchange)
{
    if (exchange.header("content-type").startsWith("application/x-www-form-urlencoded")) {
        QJsonObject form;
        for (const auto &[key, value] : decodeQuery(exchange.body()))
            form.insert(key, value);
        return form;
    }
    return QJsonDocument::fromJson(exchange.body()).object();
}

} // namespace

// Sends one of two error shapes. A client that names an API version gets the text code under
// "code" and its version echoed back; without that header "code" holds the HTTP status and the
// text moves to "error_code". The x-sb-error-code header carries the text code in both cases.
void AuthService::fail(HttpExchange &exchange, int status, const QString &code, const QString &message,
                       const QJsonObject &extra) const
{
    const QByteArray version = exchange.header("x-supabase-api-version");
    // Starting from the extra fields lets the standard keys inserted below win when a name occurs
    // in both.
    QJsonObject body = extra;
    HeaderList headers{{"x-sb-error-code", code.toUtf8()}};
    if (!version.isEmpty()) {
        body.insert(QStringLiteral("code"), code);
        body.insert(QStringLiteral("message"), message);
        headers.push_back({"X-Supabase-Api-Version", version});
    } else {
        body.insert(QStringLiteral("code"), status);
        body.insert(QStringLiteral("error_code"), code);
        body.insert(QStringLiteral("msg"), message);
    }
    exchange.respondJson(status, body, headers);
}

void AuthService::handle(HttpExchange &exchange, const QString &subPath)
{
    Claims keyClaims;
    if (!m_gateway.checkApiKey(exchange, &keyClaims))
        return;
    // Path and method must both match, so a known path with the wrong method also ends in the 404.
    // For the admin route, mid(12) drops the 12 characters of "admin/users/" and leaves the user
    // id.
    const QByteArray &method = exchange.method();
    if (subPath == QStringLiteral("signup") && method == "POST")
        signUp(exchange, parseBody(exchange));
    else if (subPath == QStringLiteral("token") && method == "POST")
        token(exchange, parseBody(exchange));
    else if (subPath == QStringLiteral("user") && method == "GET")
        getUser(exchange);
    else if (subPath == QStringLiteral("user") && method == "PUT")
        updateUser(exchange, parseBody(exchange));
    else if (subPath == QStringLiteral("logout") && method == "POST")
        logout(exchange);
    else if (subPath.startsWith(QStringLiteral("admin/users/")) && method == "PUT")
        adminUpdateUser(exchange, subPath.mid(12), parseBody(exchange));
    else if (subPath == QStringLiteral("settings") && method == "GET")
        exchange.respondJson(200, QJsonObject{{QStringLiteral("external"), QJsonObject{{QStringLiteral("email"), true}}},
                                              {QStringLiteral("disable_signup"), false},
                                              {QStringLiteral("mailer_autoconfirm"), true}});
    else
        fail(exchange, 404, QStringLiteral("not_found"), QStringLiteral("Not Found"));
}

// Expects the e-mail already normalized, because it is looked up and stored exactly as given. On
// failure only the error text is set; on success the user holds the new id and timestamps.
bool AuthService::createAccount(const QString &email, const QString &password, const QJsonObject &metadata,
                                AuthUser *user, QString *error, const QJsonObject &appMetadata)
{
    // Hashing comes before the transaction opens, so the database is not held while the password
    // is being worked on.
    const QString passwordHash = hashPassword(password);
    AuthStore store(m_database.connection());
    Transaction transaction(m_database.connection());
    // The lookup shares the transaction with the inserts. Returning here leaves without a commit,
    // and nothing has been written yet.
    if (store.userByEmail(email)) {
        *error = QStringLiteral("User already registered");
        return false;
    }
    *user = store.createUser(email, passwordHash, metadata, appMetadata);
    // Metadata comes from the client, so a name that is missing or not a string becomes null in
    // the profile.
    const QJsonValue name = metadata.value(QStringLiteral("name"));
    // The profile is written in the same transaction as the account and with the same id and
    // timestamps, so a failed insert here keeps the account from being committed alone.
    TableStore(m_database.connection())
        .insert(*Schema::instance().table(QStringLiteral("profiles")),
                QJsonObject{{QStringLiteral("id"), user->id},
                            {QStringLiteral("email"), email},
                            {QStringLiteral("name"), name.isString() ? name : QJsonValue(QJsonValue::Null)},
                            {QStringLiteral("created_at"), user->createdAt},
                            {QStringLiteral("updated_at"), user->createdAt}});
    transaction.commit();
    // Runs after the commit, so an account that failed to be stored is never marked. The current
    // state is passed as true or false.
    access::SupportAccounts::instance().mark(user->id, access::isSupportMetadata(appMetadata));
    return true;
}

// Reads nothing but app_metadata from the body; other fields are ignored, and a body without it
// still refreshes the update time.
void AuthService::adminUpdateUser(HttpExchange &exchange, const QString &userId, const QJsonObject &body)
{
    const Gateway::Bearer bearer = m_gateway.bearer(exchange);
    // Passing the API key check in handle is not enough here: the bearer token itself must be
    // valid and carry the service role.
    if (bearer.status != Gateway::Bearer::Status::Valid || !bearer.claims.isService())
        return fail(exchange, 403, QStringLiteral("not_admin"), QStringLiteral("User not allowed"));
    AuthStore store(m_database.connection());
    std::optional<AuthUser> user = store.userById(userId);
    if (!user)
        return fail(exchange, 404, QStringLiteral("user_not_found"), QStringLiteral("User not found"));
    // App metadata merges shallowly; a key set to null is removed.
    const QJsonObject data = body.value(QStringLiteral("app_metadata")).toObject();
    // With {"a":1,"b":2} stored, a body of {"a":null,"c":3} leaves {"b":2,"c":3}. A nested object
    // replaces the old value whole.
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (it.value().isNull())
            user->appMetadata.remove(it.key());
        else
            user->appMetadata.insert(it.key(), it.value());
    }
    user->updatedAt = timestamp::nowText();
    store.saveUser(*user);
    // Marks by the merged metadata, not by the request, so removing the support entry clears the
    // mark as well as adding it sets one.
    access::SupportAccounts::instance().mark(user->id, access::isSupportMetadata(user->appMetadata));
    exchange.respondJson(200, userJson(*user));
}

// Adds the provider fields to a copy, replacing stored values of the same names. They appear in
// answers and tokens but are not written back to the account.
QJsonObject AuthService::appMetadata(const AuthUser &user)
{
    QJsonObject metadata = user.appMetadata;
    metadata.insert(QStringLiteral("provider"), QStringLiteral("email"));
    metadata.insert(QStringLiteral("providers"), QJsonArray{QStringLiteral("email")});
    return metadata;
}

// Validates the input, creates the account, then signs it in at once, so the answer has the same
// form as that of a password sign-in.
void AuthService::signUp(HttpExchange &exchange, const QJsonObject &body)
{
    const QString email = normalizedEmail(body.value(QStringLiteral("email")).toString());
    const QString password = body.value(QStringLiteral("password")).toString();
    if (!plausibleEmail(email))
        return fail(exchange, 400, QStringLiteral("validation_failed"),
                    QStringLiteral("Unable to validate email address: invalid format"));
    // The size counts UTF-16 units, so five plain letters are refused and six accepted. The
    // reasons list tells clients which rule failed.
    if (password.size() < kMinimumPasswordLength)
        return fail(exchange, 422, QStringLiteral("weak_password"),
                    QStringLiteral("Password should be at least %1 characters.").arg(kMinimumPasswordLength),
                    QJsonObject{{QStringLiteral("weak_password"),
                                 QJsonObject{{QStringLiteral("reasons"), QJsonArray{QStringLiteral("length")}}}}});
    AuthUser user;
    QString error;
    if (!createAccount(email, password, body.value(QStringLiteral("data")).toObject(), &user, &error))
        return fail(exchange, 422, QStringLiteral("user_already_exists"), error);
    // The account is already committed at this point; the sign-in time and the session are written
    // afterwards as separate steps.
    AuthStore store(m_database.connection());
    user.lastSignInAt = timestamp::nowText();
    store.saveUser(user);
    exchange.respondJson(200, session(user, store.createSession(user.id)));
}

// The grant type comes from the query string, while credentials and refresh tokens come from the
// body. A missing or unknown grant falls through to the last error.
void AuthService::token(HttpExchange &exchange, const QJsonObject &body)
{
    AuthStore store(m_database.connection());
    const QString grant = exchange.queryValue(QStringLiteral("grant_type"));
    if (grant == QStringLiteral("password")) {
        const QString email = normalizedEmail(body.value(QStringLiteral("email")).toString());
        const QString password = body.value(QStringLiteral("password")).toString();
        std::optional<AuthUser> user = store.userByEmail(email);
        // Unknown accounts cost the same time and get the same answer.
        const bool ok = user ? verifyPassword(password, user->passwordHash)
                             : (burnPasswordCheck(password), false);
        // A true result implies that the account was found, which is what makes dereferencing user
        // below valid.
        if (!ok)
            return fail(exchange, 400, QStringLiteral("invalid_credentials"),
                        QStringLiteral("Invalid login credentials"));
        user->lastSignInAt = timestamp::nowText();
        store.saveUser(*user);
        exchange.respondJson(200, session(*user, store.createSession(user->id)));
        return;
    }
    if (grant == QStringLiteral("refresh_token")) {
        const QString refreshToken = body.value(QStringLiteral("refresh_token")).toString();
        QString sessionId, userId;
        // The token is looked up and marked as used in one transaction. The commit comes before
        // the outcome is examined because a reused token revokes its session, and that change must
        // be kept although the request fails.
        Transaction transaction(m_database.connection());
        const AuthStore::RefreshOutcome outcome = store.consumeRefreshToken(refreshToken, &sessionId, &userId);
        transaction.commit();
        if (outcome == AuthStore::RefreshOutcome::AlreadyUsed)
            return fail(exchange, 400, QStringLiteral("refresh_token_already_used"),
                        QStringLiteral("Invalid Refresh Token: Already Used"));
        // An unknown token, a revoked session and an account that no longer exists all lead to the
        // same not-found answer.
        const std::optional<AuthUser> user = outcome == AuthStore::RefreshOutcome::Ok
            ? store.userById(userId) : std::nullopt;
        if (!user)
            return fail(exchange, 400, QStringLiteral("refresh_token_not_found"),
                        QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
        // The session id is kept and a new refresh token is issued for it, so a client stays in
        // one session through repeated refreshes. The last sign-in time is not touched.
        exchange.respondJson(200, session(*user, sessionId));
        return;
    }
    fail(exchange, 400, QStringLiteral("unsupported_grant_type"),
         QStringLiteral("unsupported_grant_type"));
}

// Callers must return at once on false, because the error has already been sent. The user is
// filled only on success, but the session id may be set before a later check fails.
bool AuthService::currentUser(HttpExchange &exchange, AuthUser *user, QString *sessionId)
{
    const Gateway::Bearer bearer = m_gateway.bearer(exchange);
    if (bearer.status == Gateway::Bearer::Status::Absent) {
        fail(exchange, 401, QStringLiteral("no_authorization"),
             QStringLiteral("This endpoint requires a valid Bearer token"));
        return false;
    }
    // Expiry is tested ahead of the general case so that the client gets a message naming it.
    if (bearer.status == Gateway::Bearer::Status::Expired) {
        fail(exchange, 403, QStringLiteral("bad_jwt"),
             QStringLiteral("invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"));
        return false;
    }
    // A correctly signed token without a subject stops here too. It has no reason text of its own,
    // so the message falls back to the missing sub claim.
    if (bearer.status != Gateway::Bearer::Status::Valid || bearer.claims.userId.isEmpty()) {
        fail(exchange, 403, QStringLiteral("bad_jwt"),
             QStringLiteral("invalid JWT: unable to parse or verify signature, %1").arg(bearer.reason.isEmpty() ? QStringLiteral("invalid claim: missing sub claim") : bearer.reason));
        return false;
    }
    AuthStore store(m_database.connection());
    *sessionId = bearer.claims.raw.value(QStringLiteral("session_id")).toString();
    // The signature alone cannot show a logout. Looking up the session makes revocation take
    // effect here even while the access token has time left.
    if (!store.sessionActive(*sessionId)) {
        fail(exchange, 403, QStringLiteral("session_not_found"),
             QStringLiteral("Session from session_id claim in JWT does not exist"));
        return false;
    }
    // The account is read afresh, so callers work with the stored values and not with the older
    // copy inside the token.
    const std::optional<AuthUser> found = store.userById(bearer.claims.userId);
    if (!found) {
        fail(exchange, 403, QStringLiteral("user_not_found"),
             QStringLiteral("User from sub claim in JWT does not exist"));
        return false;
    }
    *user = *found;
    return true;
}

void AuthService::getUser(HttpExchange &exchange)
{
    AuthUser user;
    QString sessionId;
    if (currentUser(exchange, &user, &sessionId))
        exchange.respondJson(200, userJson(user));
}

// Changes are collected in the loaded user and written by one saveUser at the end, so a refused
// e-mail or password leaves the whole account as it was.
void AuthService::updateUser(HttpExchange &exchange, const QJsonObject &body)
{
    AuthUser user;
    QString sessionId;
    if (!currentUser(exchange, &user, &sessionId))
        return;
    AuthStore store(m_database.connection());
    if (body.contains(QStringLiteral("email"))) {
        const QString email = normalizedEmail(body.value(QStringLiteral("email")).toString());
        if (!plausibleEmail(email))
            return fail(exchange, 400, QStringLiteral("validation_failed"),
                        QStringLiteral("Unable to validate email address: invalid format"));
        // Sending one's own current address is allowed; without the first test the lookup would
        // find the caller's own account and refuse it.
        if (email != user.email && store.userByEmail(email))
            return fail(exchange, 422, QStringLiteral("email_exists"),
                        QStringLiteral("A user with this email address has already been registered"));
        user.email = email;
    }
    if (body.contains(QStringLiteral("password"))) {
        const QString password = body.value(QStringLiteral("password")).toString();
        if (password.size() < kMinimumPasswordLength)
            return fail(exchange, 422, QStringLiteral("weak_password"),
                        QStringLiteral("Password should be at least %1 characters.").arg(kMinimumPasswordLength));
        user.passwordHash = hashPassword(password);
    }
    // Metadata merges shallowly; a key set to null is removed.
    const QJsonObject data = body.value(QStringLiteral("data")).toObject();
    // Handles user metadata just as the admin update handles app metadata. App metadata in this
    // body is not read, so a signed-in user cannot change it here.
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (it.value().isNull())
            user.userMetadata.remove(it.key());
        else
            user.userMetadata.insert(it.key(), it.value());
    }
    // Reached even when the body holds none of the known fields; the update time still moves
    // forward.
    user.updatedAt = timestamp::nowText();
    store.saveUser(user);
    exchange.respondJson(200, userJson(user));
}

void AuthService::logout(HttpExchange &exchange)
{
    AuthUser user;
    QString sessionId;
    if (!currentUser(exchange, &user, &sessionId))
        return;
    const QString scope = exchange.queryValue(QStringLiteral("scope"));
    // Global is the default, so a missing or unrecognised scope ends all of the user's sessions,
    // including the current one.
    AuthStore::LogoutScope logoutScope = AuthStore::LogoutScope::Global;
    if (scope == QStringLiteral("local"))
        logoutScope = AuthStore::LogoutScope::Local;
    else if (scope == QStringLiteral("others"))
        logoutScope = AuthStore::LogoutScope::Others;
    AuthStore(m_database.connection()).revokeSessions(user.id, sessionId, logoutScope);
    exchange.respond(204, {}, {});
}

// Builds the public view of an account. The password hash is left out, so new fields of AuthUser
// should be added here only if clients may see them.
QJsonObject AuthService::userJson(const AuthUser &user) const
{
    // No identity is stored separately. The single e-mail identity is derived from the account and
    // reuses its id for all three id fields.
    const QJsonObject identityData{{QStringLiteral("email"), user.email},
                                   {QStringLiteral("sub"), user.id}};
    const QJsonObject identity{{QStringLiteral("identity_id"), user.id},
                               {QStringLiteral("id"), user.id},
                               {QStringLiteral("user_id"), user.id},
                               {QStringLiteral("provider"), QStringLiteral("email")},
                               {QStringLiteral("identity_data"), identityData},
                               {QStringLiteral("created_at"), user.createdAt},
                               {QStringLiteral("updated_at"), user.updatedAt},
                               {QStringLiteral("last_sign_in_at"), user.lastSignInAt}};
    // Accounts count as confirmed from creation, so both confirmation times repeat the creation
    // time. An empty sign-in time becomes null, telling clients that no sign-in has happened.
    return QJsonObject{
        {QStringLiteral("id"), user.id},
        {QStringLiteral("aud"), QStringLiteral("authenticated")},
        {QStringLiteral("role"), QStringLiteral("authenticated")},
        {QStringLiteral("email"), user.email},
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("email_confirmed_at"), user.createdAt},
        {QStringLiteral("confirmed_at"), user.createdAt},
        {QStringLiteral("last_sign_in_at"), user.lastSignInAt.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(user.lastSignInAt)},
        {QStringLiteral("app_metadata"), appMetadata(user)},
        {QStringLiteral("user_metadata"), user.userMetadata},
        {QStringLiteral("identities"), QJsonArray{identity}},
        {QStringLiteral("created_at"), user.createdAt},
        {QStringLiteral("updated_at"), user.updatedAt},
        {QStringLiteral("is_anonymous"), false}};
}

// Each call stores a new refresh token for the given session, so it must run once per answer. The
// session row has to exist already, since refreshing joins the token to it. setIssuer must have
// been called, or the iss claim is empty.
QJsonObject AuthService::session(const AuthUser &user, const QString &sessionId)
{
    AuthStore store(m_database.connection());
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Both times are in whole seconds: at 1000 with a lifetime of 3600, the token expires at 4600.
    const qint64 expiresAt = now + m_accessTokenSeconds;
    // currentUser depends on sub and session_id when the token returns, and Claims refuses a token
    // whose role it does not know. Metadata here is a snapshot that stays unchanged until the next
    // refresh.
    const QJsonObject claims{
        {QStringLiteral("iss"), m_issuer},
        {QStringLiteral("sub"), user.id},
        {QStringLiteral("aud"), QStringLiteral("authenticated")},
        {QStringLiteral("exp"), expiresAt},
        {QStringLiteral("iat"), now},
        {QStringLiteral("email"), user.email},
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("app_metadata"), appMetadata(user)},
        {QStringLiteral("user_metadata"), user.userMetadata},
        {QStringLiteral("role"), QStringLiteral("authenticated")},
        {QStringLiteral("aal"), QStringLiteral("aal1")},
        {QStringLiteral("amr"), QJsonArray{QJsonObject{{QStringLiteral("method"), QStringLiteral("password")},
                                                       {QStringLiteral("timestamp"), now}}}},
        {QStringLiteral("session_id"), sessionId},
        {QStringLiteral("is_anonymous"), false}};
    return QJsonObject{
        {QStringLiteral("access_token"), QString::fromLatin1(signJwt(claims, m_gateway.keys().jwtSecret))},
        {QStringLiteral("token_type"), QStringLiteral("bearer")},
        {QStringLiteral("expires_in"), m_accessTokenSeconds},
        {QStringLiteral("expires_at"), expiresAt},
        {QStringLiteral("refresh_token"), store.issueRefreshToken(sessionId)},
        {QStringLiteral("user"), userJson(user)}};
}

} // namespace localbackend
