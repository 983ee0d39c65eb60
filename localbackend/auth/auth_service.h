#pragma once

#include "auth/auth_store.h"
#include "db/database.h"
#include "http/gateway.h"
#include "http/http_exchange.h"

#include <QJsonObject>

namespace localbackend {

// The auth service under /auth/v1, answering as GoTrue does with e-mail
// auto-confirmation: sign-up, password and refresh grants, the user, logout,
// and the admin update of an account's app metadata (service key only).
class AuthService {
public:
    AuthService(Database &database, const Gateway &gateway, int accessTokenSeconds)
        : m_database(database), m_gateway(gateway), m_accessTokenSeconds(accessTokenSeconds) {}

    void setIssuer(const QString &issuer) { m_issuer = issuer; }
    void handle(HttpExchange &exchange, const QString &subPath);

    // Creates an account and its `profiles` row, as the project's trigger does.
    // Returns false with the reason when the e-mail is taken.
    bool createAccount(const QString &email, const QString &password, const QJsonObject &metadata,
                       AuthUser *user, QString *error, const QJsonObject &appMetadata = {});

private:
    void signUp(HttpExchange &exchange, const QJsonObject &body);
    void token(HttpExchange &exchange, const QJsonObject &body);
    void getUser(HttpExchange &exchange);
    void updateUser(HttpExchange &exchange, const QJsonObject &body);
    void logout(HttpExchange &exchange);
    // The admin interface's user update, for the service key: app metadata.
    void adminUpdateUser(HttpExchange &exchange, const QString &userId, const QJsonObject &body);
    static QJsonObject appMetadata(const AuthUser &user);

    // The signed-in user of the bearer token, or answers the error itself.
    bool currentUser(HttpExchange &exchange, AuthUser *user, QString *sessionId);
    QJsonObject session(const AuthUser &user, const QString &sessionId);
    QJsonObject userJson(const AuthUser &user) const;
    void fail(HttpExchange &exchange, int status, const QString &code, const QString &message,
              const QJsonObject &extra = {}) const;

    Database &m_database;
    const Gateway &m_gateway;
    int m_accessTokenSeconds;
    QString m_issuer;
};

} // namespace localbackend
