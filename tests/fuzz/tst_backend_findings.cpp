// What fuzzing the local back end's parsers found, held in place: each case
// is an input that once misbehaved, with the answer the server gives now.
#include "core/claims.h"
#include "core/jwt.h"

#include <QJsonObject>
#include <QtTest>

using namespace localbackend;

class BackendFindings : public QObject {
    Q_OBJECT

private slots:
    // A signed token's "exp" beyond what 64-bit seconds hold was converted
    // with undefined behaviour (in practice to the most negative time, so a
    // token valid for ever was refused as expired).
    void tokenTimesOfAnySizeAreRead_data()
    {
        QTest::addColumn<double>("exp");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("expiresAfterNow");
        QTest::newRow("far future") << 1e300 << int(JwtCheck::Status::Valid) << true;
        QTest::newRow("just past 64 bits") << 9.3e18 << int(JwtCheck::Status::Valid) << true;
        QTest::newRow("far past") << -1e300 << int(JwtCheck::Status::Expired) << false;
        QTest::newRow("just below 64 bits") << -9.3e18 << int(JwtCheck::Status::Expired) << false;
        QTest::newRow("ordinary future") << 1767229200.0 << int(JwtCheck::Status::Valid) << true;
    }

    void tokenTimesOfAnySizeAreRead()
    {
        QFETCH(double, exp);
        QFETCH(int, status);
        QFETCH(bool, expiresAfterNow);
        const QByteArray secret("a-secret-of-at-least-thirty-two-bytes");
        constexpr qint64 now = 1767225600;
        const QJsonObject claims { { QStringLiteral("role"), QStringLiteral("authenticated") },
                                   { QStringLiteral("sub"), QStringLiteral("user-1") },
                                   { QStringLiteral("exp"), exp } };
        const JwtCheck check = verifyJwt(signJwt(claims, secret), secret, now);
        QCOMPARE(int(check.status), status);
        if (check.status == JwtCheck::Status::Expired)
            QVERIFY(check.expiredForSeconds > 0);

        Claims who;
        QVERIFY(Claims::fromJwtClaims(claims, &who));
        QCOMPARE(who.expiresAt > now, expiresAfterNow);
        // What the realtime server computes from it stays in range.
        const qint64 remaining = who.expiresAt - now;
        QVERIFY(remaining > -std::numeric_limits<qint64>::max() / 1000);
        QVERIFY(remaining < std::numeric_limits<qint64>::max() / 1000);
    }
};

QTEST_GUILESS_MAIN(BackendFindings)
#include "tst_backend_findings.moc"
