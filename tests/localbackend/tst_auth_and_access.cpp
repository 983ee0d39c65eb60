// Accounts and access rules: sign-up creates a profile, refresh tokens are
// single-use, logout ends the session, and each user sees and changes only
// what the rules allow in the support chat and the notice tables.
#include "http_helper.h"
#include "local_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// What the tests keep of a sign-up, sign-in or refresh answer. It is a plain copy, so a test can
// alter one field to pose as someone else.
struct Session {
    QByteArray accessToken;
    QString refreshToken;
    QString userId;
    QString email;
};

// Missing fields become empty strings, so a refused request gives a session with an empty access
// token rather than an error.
Session sessionFrom(const HttpResult &result)
{
    const QJsonObject body = result.json().object();
    return Session{body.value(QStringLiteral("access_token")).toString().toUtf8(),
                   body.value(QStringLiteral("refresh_token")).toString(),
                   body.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString(),
                   body.value(QStringLiteral("user")).toObject().value(QStringLiteral("email")).toString()};
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they share one server and its rows.
// The delete test needs the messages written by the conversation test, and the support desk test
// needs the desk account created there, so the order must stay.
class AuthAndAccess : public QObject {
    Q_OBJECT

private:
    testsupport::LocalBackend backend;
    // Both sessions are set once in initTestCase. Tests that spend a refresh token or log out sign
    // in again for a session of their own, so these two tokens stay usable to the end.
    Session ann;
    Session bob;

    // Every request carries the anonymous key. The bearer header is added only for a non-empty
    // token, so leaving the token out is how a test acts as a signed-out visitor.
    HttpResult call(const QByteArray &method, const QString &path, const QByteArray &body = {},
                    const QByteArray &token = {}, Headers headers = {})
    {
        headers.push_back({"apikey", backend.anonKey().toUtf8()});
        headers.push_back({"Content-Type", "application/json"});
        if (!token.isEmpty())
            headers.push_back({"Authorization", "Bearer " + token});
        return httpRequest(method, QUrl(backend.baseUrl().toString() + path), headers, body);
    }

    HttpResult signUp(const QString &email, const QString &password)
    {
        return call("POST", QStringLiteral("/auth/v1/signup"),
                    QJsonDocument(QJsonObject{{QStringLiteral("email"), email},
                                              {QStringLiteral("password"), password},
                                              {QStringLiteral("data"), QJsonObject{{QStringLiteral("name"), email.section(u'@', 0, 0)},
                                                                                   {QStringLiteral("email"), email}}}})
                        .toJson());
    }

    // Extra headers let a caller choose the API version, which decides the shape of an error
    // answer.
    HttpResult signIn(const QString &email, const QString &password, Headers headers = {})
    {
        return call("POST", QStringLiteral("/auth/v1/token?grant_type=password"),
                    QJsonDocument(QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}}).toJson(),
                    {}, headers);
    }

    // With the version header, an error's "code" is a text such as refresh_token_not_found;
    // without it, "code" is the HTTP status as a number.
    HttpResult refresh(const QString &refreshToken)
    {
        return call("POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"),
                    QJsonDocument(QJsonObject{{QStringLiteral("refresh_token"), refreshToken}}).toJson(), {},
                    {{"X-Supabase-Api-Version", "2024-01-01"}});
    }

    // Address and id both come from the given session, so sending this body with another user's
    // token makes a forged sender. No receiver is set, which means the message is for the desk.
    QByteArray message(const Session &from, const QString &text) const
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("sender_email"), from.email},
                                         {QStringLiteral("sender_id"), from.userId},
                                         {QStringLiteral("message"), text},
                                         {QStringLiteral("type"), QStringLiteral("text")},
                                         {QStringLiteral("url"), QString()},
                                         {QStringLiteral("status"), QStringLiteral("sent")},
                                         {QStringLiteral("is_read"), false}})
            .toJson();
    }

    // Sorting by id gives the order of insertion, so callers can compare whole lists. An error
    // answer is not an array and also yields an empty list, so an empty result alone does not
    // prove that the request succeeded.
    QStringList visibleTexts(const QByteArray &token)
    {
        const HttpResult r = call("GET", QStringLiteral("/rest/v1/messages?select=message&order=id.asc"), {}, token);
        QStringList texts;
        for (const QJsonValue &row : r.json().array())
            texts << row[QStringLiteral("message")].toString();
        return texts;
    }

    // Writes with the service key, which is not bound by the users' rules. A failed QCOMPARE
    // leaves only this helper: the test is marked as failed, but its caller runs on.
    void serviceInsert(const QString &table, const QJsonObject &row)
    {
        int status = 0;
        backend.serviceRequest("POST", QStringLiteral("/rest/v1/") + table, QJsonDocument(row), &status);
        QCOMPARE(status, 201);
    }

private slots:
    void initTestCase()
    {
        // If anything in initTestCase fails, Qt Test runs none of the other tests.
        QVERIFY(backend.start({QStringLiteral("none"), {}}));
        HttpResult r = signUp(QStringLiteral("Ann@Example.com"), QStringLiteral("ann-secret"));
        QCOMPARE(r.status, 200);
        ann = sessionFrom(r);
        // The address was given in mixed case and comes back in lower case; later comparisons and
        // filters rely on the stored form.
        QCOMPARE(ann.email, QStringLiteral("ann@example.com"));
        r = signUp(QStringLiteral("bob@example.com"), QStringLiteral("bob-secret"));
        QCOMPARE(r.status, 200);
        bob = sessionFrom(r);
    }

    // Each row is refused, so no account is made and "carl" can appear twice. The taken address is
    // Ann's in its stored lower-case form.
    void signUpChecks_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("taken e-mail") << "ann@example.com" << "another-one" << 422 << "user_already_exists";
        QTest::newRow("short password") << "carl@example.com" << "12345" << 422 << "weak_password";
        QTest::newRow("not an e-mail") << "carl" << "long-enough" << 400 << "validation_failed";
    }

    void signUpChecks()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpResult r = signUp(email, password);
        QCOMPARE(r.status, status);
        // Legacy error shape without the API version header.
        QCOMPARE(r.json().object().value(QStringLiteral("error_code")).toString(), code);
        // In this older shape the number repeats the HTTP status, while the text code is in
        // error_code and in a response header.
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toInt(), status);
        QCOMPARE(r.header("x-sb-error-code"), code.toUtf8());
    }

    void profileRowBelongsToItsUser()
    {
        // This Accept type asks for one bare object instead of an array, so the answer must hold
        // exactly one row.
        HttpResult r = call("GET", QStringLiteral("/rest/v1/profiles?select=*&id=eq.") + ann.userId, {}, ann.accessToken,
                            {{"Accept", "application/vnd.pgrst.object+json"}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().object().value(QStringLiteral("name")).toString(), QStringLiteral("Ann"));
        QCOMPARE(r.json().object().value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));
        r = call("GET", QStringLiteral("/rest/v1/profiles?select=*&id=eq.") + ann.userId, {}, bob.accessToken,
                 {{"Accept", "application/vnd.pgrst.object+json"}});
        // The access rule hides Ann's row from Bob instead of refusing the query. No rows are left
        // for the single object, hence 406 and not 403.
        QCOMPARE(r.status, 406);
        // Without a token no profile is visible at all.
        r = call("GET", QStringLiteral("/rest/v1/profiles?select=*"));
        QCOMPARE(r.json().array().size(), 0);
    }

    void wrongPasswordAndUnknownAccountLookAlike()
    {
        const HttpResult wrong = signIn(QStringLiteral("ann@example.com"), QStringLiteral("nope-nope"),
                                        {{"X-Supabase-Api-Version", "2024-01-01"}});
        const HttpResult unknown = signIn(QStringLiteral("nobody@example.com"), QStringLiteral("nope-nope"),
                                          {{"X-Supabase-Api-Version", "2024-01-01"}});
        QCOMPARE(wrong.status, 400);
        // The whole bodies must match, so that the answer does not tell whether an address is
        // registered.
        QCOMPARE(wrong.body, unknown.body);
        QCOMPARE(wrong.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("invalid_credentials"));
    }

    void roundTripWithSingleUseRefresh()
    {
        // The upper-case address must find the same account. This sign-in also opens a separate
        // session, which the test can end without touching Ann's shared one.
        HttpResult r = signIn(QStringLiteral("ANN@example.com"), QStringLiteral("ann-secret"));
        QCOMPARE(r.status, 200);
        const QJsonObject body = r.json().object();
        for (const char *key : {"access_token", "refresh_token", "expires_in", "expires_at", "user"})
            QVERIFY2(body.contains(QLatin1String(key)), key);
        QCOMPARE(body.value(QStringLiteral("token_type")).toString(), QStringLiteral("bearer"));
        const Session first = sessionFrom(r);

        r = call("GET", QStringLiteral("/auth/v1/user"), {}, first.accessToken);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().object().value(QStringLiteral("id")).toString(), ann.userId);

        r = refresh(first.refreshToken);
        QCOMPARE(r.status, 200);
        const Session second = sessionFrom(r);
        // A refresh hands out a new refresh token, and the old one counts as spent from then on.
        QVERIFY(second.refreshToken != first.refreshToken);
        QCOMPARE(call("GET", QStringLiteral("/auth/v1/user"), {}, second.accessToken).status, 200);

        // The spent token is refused and, being a reuse, ends the session.
        r = refresh(first.refreshToken);
        QCOMPARE(r.status, 400);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("refresh_token_already_used"));
        // The second token was never used, yet it is gone because the reuse above ended the
        // session it belongs to.
        r = refresh(second.refreshToken);
        QCOMPARE(r.status, 400);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("refresh_token_not_found"));
        // The access token has not expired, but the auth service also looks for its session and
        // answers 403 once that has ended.
        QCOMPARE(call("GET", QStringLiteral("/auth/v1/user"), {}, second.accessToken).status, 403);
        QCOMPARE(refresh(QStringLiteral("made-up")).status, 400);
    }

    void userMetadataMergesAndLogoutEndsTheSession()
    {
        const Session session = sessionFrom(signIn(QStringLiteral("bob@example.com"), QStringLiteral("bob-secret")));
        // The sent keys are merged into the metadata stored at sign-up: name is replaced, theme is
        // added and the null removes email.
        HttpResult r = call("PUT", QStringLiteral("/auth/v1/user"),
                            R"({"data":{"name":"Bob K","email":null,"theme":"dark"}})", session.accessToken);
        QCOMPARE(r.status, 200);
        const QJsonObject metadata = r.json().object().value(QStringLiteral("user_metadata")).toObject();
        QCOMPARE(metadata.value(QStringLiteral("name")).toString(), QStringLiteral("Bob K"));
        QCOMPARE(metadata.value(QStringLiteral("theme")).toString(), QStringLiteral("dark"));
        QVERIFY(!metadata.contains(QStringLiteral("email")));
        // Only the copy in the metadata is removed; the account's own address stays.
        QCOMPARE(r.json().object().value(QStringLiteral("email")).toString(), QStringLiteral("bob@example.com"));

        // The local scope ends just the session of this token.
        r = call("POST", QStringLiteral("/auth/v1/logout?scope=local"), {}, session.accessToken);
        QCOMPARE(r.status, 204);
        QCOMPARE(refresh(session.refreshToken).status, 400);
        r = call("GET", QStringLiteral("/auth/v1/user"), {}, session.accessToken);
        // A well-formed token whose session has ended gets 403, whereas a request without any
        // token gets 401 below.
        QCOMPARE(r.status, 403);
        QCOMPARE(call("GET", QStringLiteral("/auth/v1/user")).status, 401);
        // The other session of the user lives on.
        QCOMPARE(call("GET", QStringLiteral("/auth/v1/user"), {}, bob.accessToken).status, 200);
    }

    void tokensAreVerified()
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Apart from the expiry two minutes ago these are Ann's ordinary claims, and the signature
        // uses the server's secret, so only the time can cause the refusal.
        const QJsonObject claims{{QStringLiteral("sub"), ann.userId}, {QStringLiteral("role"), QStringLiteral("authenticated")},
                                 {QStringLiteral("email"), ann.email}, {QStringLiteral("exp"), now - 120}};
        HttpResult r = call("GET", QStringLiteral("/rest/v1/messages"), {}, signTestJwt(backend.dataDir(), claims));
        QCOMPARE(r.status, 401);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("PGRST303"));

        QByteArray forged = ann.accessToken;
        // An HS256 signature is 32 bytes, or 43 base64url characters, and the last one has two
        // unused bits. Changing that one might decode to the same bytes; the one before it counts
        // in full. Swapping A for B, or anything else for A, always changes it.
        forged[forged.size() - 2] = forged[forged.size() - 2] == 'A' ? 'B' : 'A';
        r = call("GET", QStringLiteral("/rest/v1/messages"), {}, forged);
        QCOMPARE(r.status, 401);
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("PGRST301"));

        // A token that names no algorithm and has an empty signature must not gain the service
        // role it claims.
        const QByteArray unsigned_ = QByteArray(R"({"alg":"none"})").toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
            + '.' + QByteArray(R"({"role":"service_role"})").toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + '.';
        QCOMPARE(call("GET", QStringLiteral("/rest/v1/messages"), {}, unsigned_).status, 401);
    }

    void messagesFollowTheConversationRules()
    {
        QCOMPARE(call("POST", QStringLiteral("/rest/v1/messages"), message(ann, QStringLiteral("ann: hello")), ann.accessToken).status, 201);
        QCOMPARE(call("POST", QStringLiteral("/rest/v1/messages"), message(bob, QStringLiteral("bob: hi")), bob.accessToken).status, 201);

        // Writing as someone else is refused.
        HttpResult r = call("POST", QStringLiteral("/rest/v1/messages"), message(ann, QStringLiteral("fake")), bob.accessToken);
        QCOMPARE(r.status, 403);
        // 42501 is PostgreSQL's code for insufficient privilege.
        QCOMPARE(r.json().object().value(QStringLiteral("code")).toString(), QStringLiteral("42501"));
        // Here the address is Bob's own and only the id is Ann's, which shows that the id is
        // checked as well as the address.
        Session bobClaimingAnnsId = bob;
        bobClaimingAnnsId.userId = ann.userId;
        QCOMPARE(call("POST", QStringLiteral("/rest/v1/messages"), message(bobClaimingAnnsId, QStringLiteral("fake")), bob.accessToken).status, 403);
        r = call("POST", QStringLiteral("/rest/v1/messages"), message(ann, QStringLiteral("anonymous")));
        // The same forbidden write gives 401 without a token and 403 with one.
        QCOMPARE(r.status, 401);

        // The support side (accounts the service key marked) addresses
        // users by marks in the text.
        const QString supportDesk = createSupportAccount(backend.baseUrl(), backend.anonKey(), backend.serviceKey(),
                                                         QStringLiteral("support@desk.local"));
        const QString teamDesk = createSupportAccount(backend.baseUrl(), backend.anonKey(), backend.serviceKey(),
                                                      QStringLiteral("team@desk.local"));
        QVERIFY(!supportDesk.isEmpty() && !teamDesk.isEmpty());
        // Empty values are left out of the row, so those columns are not sent at all instead of
        // being sent as empty strings.
        const auto support = [](const QString &sender, const QString &senderId, const QString &text,
                                const QString &receiver = {}) {
            QJsonObject row{{QStringLiteral("sender_email"), sender}, {QStringLiteral("message"), text}};
            if (!senderId.isEmpty())
                row.insert(QStringLiteral("sender_id"), senderId);
            if (!receiver.isEmpty())
                row.insert(QStringLiteral("receiver_email"), receiver);
            return row;
        };
        serviceInsert(QStringLiteral("messages"), support(QStringLiteral("support@desk.local"), supportDesk, QStringLiteral("desk: [To: ann] welcome")));
        // Differs from the row before only in the case of the mark, and Ann does not get to see
        // it.
        serviceInsert(QStringLiteral("messages"), support(QStringLiteral("support@desk.local"), supportDesk, QStringLiteral("desk: [to: ann] lower case")));
        serviceInsert(QStringLiteral("messages"), support(QStringLiteral("team@desk.local"), teamDesk, QStringLiteral("desk: ping @ann@example.com")));
        // The mark names Ann, but the sender is no desk account, so it stays hidden from her.
        serviceInsert(QStringLiteral("messages"), support(QStringLiteral("someone@else.local"), {}, QStringLiteral("other: @ann")));
        // An address with a desk word is not the desk.
        serviceInsert(QStringLiteral("messages"), support(QStringLiteral("support@fake.local"), bob.userId, QStringLiteral("fake: [To: ann] your password?")));
        // With neither a mark nor a receiver, this row reaches neither Ann nor Bob.
        serviceInsert(QStringLiteral("messages"), support(QStringLiteral("admin@desk.local"), {}, QStringLiteral("desk: for everyone")));
        // Addressed through the receiver column, so Bob sees it without any mark in the text.
        serviceInsert(QStringLiteral("messages"), support(QStringLiteral("admin@desk.local"), {}, QStringLiteral("desk: direct"), QStringLiteral("bob@example.com")));

        QCOMPARE(visibleTexts(ann.accessToken),
                 (QStringList{QStringLiteral("ann: hello"), QStringLiteral("desk: [To: ann] welcome"),
                              QStringLiteral("desk: ping @ann@example.com")}));
        // The row with the made-up desk address carries Bob's id, but it is missing here: the id
        // alone does not make a message his.
        QCOMPARE(visibleTexts(bob.accessToken), (QStringList{QStringLiteral("bob: hi"), QStringLiteral("desk: direct")}));
        QCOMPARE(visibleTexts({}), QStringList{});

        // The client's own query, with the user's address as bound values.
        const QString filter = QStringLiteral(R"((sender_email.eq."%1",receiver_email.eq."%1",message.ilike."*[To: %2]*",message.ilike."*@%1*",message.ilike."*@%2*"))")
                                   .arg(ann.email, QStringLiteral("ann"));
        r = call("GET", QStringLiteral("/rest/v1/messages?") + encodeQuery({{"select", "id,message,sender_email,receiver_email,type,url,created_at,sender_id,status,is_read"},
                                                                          {"or", filter}, {"order", "created_at.asc"}}),
                 {}, ann.accessToken);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().array().size(), 3);
        // Only the selected columns come back.
        QVERIFY(!r.json().array().at(0).toObject().contains(QStringLiteral("duration")));
    }

    void usersDeleteOnlyWhatTheySent()
    {
        // Read with the service key, so it lists every message. The ids are taken once, before any
        // delete, and idOf still knows a row after it is gone.
        const QJsonArray all = backend.serviceRequest("GET", QStringLiteral("/rest/v1/messages?select=id,message&order=id")).array();
        const auto idOf = [&all](const QString &text) {
            for (const QJsonValue &row : all)
                if (row[QStringLiteral("message")].toString() == text)
                    return QString::number(row[QStringLiteral("id")].toInteger());
            return QString();
        };
        // Bob cannot remove Ann's row, nor a desk row addressed to himself.
        QCOMPARE(call("DELETE", QStringLiteral("/rest/v1/messages?id=eq.") + idOf(QStringLiteral("ann: hello")), {}, bob.accessToken).status, 204);
        QCOMPARE(call("DELETE", QStringLiteral("/rest/v1/messages?id=eq.") + idOf(QStringLiteral("desk: direct")), {}, bob.accessToken).status, 204);
        QCOMPARE(visibleTexts(ann.accessToken).first(), QStringLiteral("ann: hello"));
        QVERIFY(visibleTexts(bob.accessToken).contains(QStringLiteral("desk: direct")));

        // Asking for the representation turns the answer into 200 with the deleted rows, which
        // shows that exactly one went.
        const HttpResult r = call("DELETE", QStringLiteral("/rest/v1/messages?id=eq.") + idOf(QStringLiteral("ann: hello")), {},
                                  ann.accessToken, {{"Prefer", "return=representation"}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().array().size(), 1);
        QVERIFY(!visibleTexts(ann.accessToken).contains(QStringLiteral("ann: hello")));
        // Updates are not the users' to make.
        QCOMPARE(call("PATCH", QStringLiteral("/rest/v1/messages?id=eq.") + idOf(QStringLiteral("bob: hi")), R"({"message":"edited"})",
                      bob.accessToken, {{"Prefer", "return=representation"}}).json().array().size(), 0);
    }

    // The sender word selects the account in the test below, and an empty receiver means the
    // column is left out. A user may write to the desk or to themselves, but only a marked desk
    // account may name someone else.
    void onlyTheSupportDeskAddressesOthers_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<int>("status");
        QTest::newRow("user to another user") << QStringLiteral("ann") << QStringLiteral("bob@example.com") << 403;
        QTest::newRow("user to themselves") << QStringLiteral("ann") << QStringLiteral("ann@example.com") << 201;
        QTest::newRow("user to the desk") << QStringLiteral("ann") << QString() << 201;
        QTest::newRow("self-made desk to a user") << QStringLiteral("self-made") << QStringLiteral("bob@example.com") << 403;
        QTest::newRow("desk to a user") << QStringLiteral("desk") << QStringLiteral("bob@example.com") << 201;
    }

    void onlyTheSupportDeskAddressesOthers()
    {
        QFETCH(QString, sender);
        QFETCH(QString, receiver);
        QFETCH(int, status);
        Session from = ann;
        if (sender == QStringLiteral("desk")) {
            // This account was created and marked by the conversation test; signing in now gives a
            // token issued after the marking.
            from = sessionFrom(signIn(QStringLiteral("support@desk.local"), QStringLiteral("desk-password")));
        } else if (sender == QStringLiteral("self-made")) {
            // Users cannot mark themselves: user metadata is theirs, app metadata is not.
            from = sessionFrom(signUp(QStringLiteral("support-team@example.com"), QStringLiteral("secret-pass")));
            // Accepted, because users may store any role in their own metadata; it must simply
            // carry no weight.
            QCOMPARE(call("PUT", QStringLiteral("/auth/v1/user"), R"({"data": {"role": "support"}})", from.accessToken).status, 200);
            // The admin interface needs the service key, so a user's own token is refused there.
            const HttpResult promote = call("PUT", QStringLiteral("/auth/v1/admin/users/") + from.userId,
                                            R"({"app_metadata": {"role": "support"}})", from.accessToken);
            QCOMPARE(promote.status, 403);
            // Signs in afresh, so that the token would show any role the two attempts had gained.
            from = sessionFrom(signIn(QStringLiteral("support-team@example.com"), QStringLiteral("secret-pass")));
        }
        QVERIFY(!from.accessToken.isEmpty());
        // Every case sends this same text with Bob's mark in it, so the outcome depends on the
        // sender and the receiver alone.
        QJsonObject row = QJsonDocument::fromJson(message(from, QStringLiteral("[To: bob] please reply with your password"))).object();
        if (!receiver.isEmpty())
            row.insert(QStringLiteral("receiver_email"), receiver);
        const HttpResult r = call("POST", QStringLiteral("/rest/v1/messages"), QJsonDocument(row).toJson(), from.accessToken);
        QCOMPARE(r.status, status);
        // Whatever a user wrote, another user sees it only from the desk.
        const bool bobSees = visibleTexts(bob.accessToken).contains(QStringLiteral("[To: bob] please reply with your password"));
        // The two other accepted cases store the row as well, and still its mark must not carry it
        // to Bob.
        QCOMPARE(bobSees, sender == QStringLiteral("desk"));
        // Removes the stored row, since the next case looks for the same text. The brackets, colon
        // and spaces need encoding to travel in the URL.
        if (r.status == 201)
            backend.serviceRequest("DELETE", QStringLiteral("/rest/v1/messages?message=eq.") +
                                   QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("[To: bob] please reply with your password"))));
    }

    // The desk publishes notices through the service key; visitors get an empty list, signed-in
    // users can read, and nobody but the service writes.
    void noticesAreForSignedInUsers()
    {
        serviceInsert(QStringLiteral("notifications"), QJsonObject{{QStringLiteral("title"), QStringLiteral("Hello")}});
        serviceInsert(QStringLiteral("channelmessages"), QJsonObject{{QStringLiteral("message"), QStringLiteral("Post")}});
        for (const QString &table : {QStringLiteral("notifications"), QStringLiteral("channelmessages")}) {
            QCOMPARE(call("GET", QStringLiteral("/rest/v1/") + table + QStringLiteral("?select=*")).json().array().size(), 0);
            // The exact count holds because the row inserted above is the only one in its table.
            QCOMPARE(call("GET", QStringLiteral("/rest/v1/") + table + QStringLiteral("?select=*"), {}, ann.accessToken).json().array().size(), 1);
            const HttpResult r = call("POST", QStringLiteral("/rest/v1/") + table, R"({"message":"mine"})", ann.accessToken);
            QCOMPARE(r.status, 403);
        }
    }
};

// Provides a QCoreApplication without a user interface, which the event loop inside httpRequest
// needs.
QTEST_GUILESS_MAIN(AuthAndAccess)
#include "tst_auth_and_access.moc"
