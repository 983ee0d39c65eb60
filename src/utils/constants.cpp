/*
 * Fetches the media server's credentials, builds the Basic header from them, and prepares the
 * download path and display titles. getBasicAuthHeader goes through getBasicCredentials, which
 * answers from the shared static cache and calls the back end only while that cache is empty. A
 * result enters the cache only after its status and JSON shape have been checked, so a failed
 * fetch stores nothing and the next call tries again. The path and title helpers share no state
 * with this.
 */
#include "constants.h"

#include "backend/backend_error.h"
#include "backend/functions_client.h"
#include "backend/supabase_client.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

BasicCredentials BasicCredentials::fromJson(const QVariantMap &answer)
{
    const QVariantMap auth = answer.value(QStringLiteral("caddy_auth")).toMap();
    return { auth.value(QStringLiteral("username")).toString(),
             auth.value(QStringLiteral("password")).toString() };
}

void Constants::clearCachedCredentials()
{
    cachedCredentials.reset();
}

QCoro::Task<BasicCredentials> Constants::getBasicCredentials()
{
    // A copy: QCoro's co_return moves from a non-const lvalue, which would
    // empty the cache.
    if (cachedCredentials) {
        const BasicCredentials cached = *cachedCredentials;
        co_return cached;
    }
    const EdgeProvider *gateway = Registry::global().tryFind<EdgeProvider>();
    // With no registered gateway the pointer is null, so a missing gateway and a gateway without a
    // client end in the same error with status 0.
    QPointer<backend::SupabaseClient> client = gateway ? gateway->client() : nullptr;
    if (!client) {
        throw backend::BackendError(0, backend::BackendError::NotConfiguredCode,
                                    QStringLiteral("The back-end client is not set up"));
    }

    backend::FunctionCall call;
    call.method = "GET";
    // The function is called with the project key, whoever is signed in.
    call.headers = { { "Content-Type", "application/json" },
                     { "Authorization", "Bearer " + client->keys().anonKey.toUtf8() } };
    call.timeout = credentialsTimeout;

    backend::FunctionResponse response;
    try {
        response = co_await client->functions().invoke(QStringLiteral("fetch-caddy-creds"), call);
    } catch (const backend::BackendError &error) {
        // Status 0 goes out unchanged. For any other status the code is kept and the message
        // replaced, so a 503 reads "Failed to fetch credentials: 503".
        if (error.status() == 0)
            throw;
        throw backend::BackendError(error.status(), error.code(),
                                    QStringLiteral("Failed to fetch credentials: %1").arg(error.status()));
    }
    // Applies when invoke returns instead of throwing: a 204, for example, is refused here as
    // well.
    if (response.status != 200) {
        throw backend::BackendError(response.status, {},
                                    QStringLiteral("Failed to fetch credentials: %1").arg(response.status));
    }
    const QVariant answer = response.json();
    if (answer.typeId() != QMetaType::QVariantMap)
        throw backend::BackendError::invalidResponse(QStringLiteral("The credentials answer is not a JSON object"));
    const BasicCredentials fetched = BasicCredentials::fromJson(answer.toMap());
    cachedCredentials = fetched;
    co_return fetched;
}

QCoro::Task<QString> Constants::getBasicAuthHeader()
{
    const BasicCredentials credentials = co_await getBasicCredentials();
    // Base64 text is plain ASCII, so fromLatin1 loses nothing. "user" and "pass" give "Basic
    // dXNlcjpwYXNz".
    const QByteArray pair = (credentials.username + QLatin1Char(':') + credentials.password).toUtf8();
    co_return QStringLiteral("Basic ") + QString::fromLatin1(pair.toBase64());
}

QString Constants::getSavedDir()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("rudavizezarizi"));
}

namespace {

QString capitalised(const QString &word)
{
    // A letter outside the basic plane takes two UTF-16 units; cutting between them would keep
    // toUpper from recognising it.
    const qsizetype first = word.size() > 1 && word.at(0).isHighSurrogate() ? 2 : 1;
    return word.left(first).toUpper() + word.mid(first).toLower();
}

} // namespace

// For example, "01_the-last__kingdom" loses "01_", turns into "the last kingdom" and comes out as
// "The Last Kingdom".
QString Constants::formatTitle(const QString &title)
{
    static const QString untitled = QStringLiteral("Untitled");
    static const QRegularExpression leadingNumber(QStringLiteral("^[0-9]+_"));
    static const QRegularExpression underscores(QStringLiteral("_+"));
    static const QRegularExpression dashes(QStringLiteral("-+"));

    QString text = title;
    // Only a number that a "_" sets apart is a prefix: "1917" is a title.
    text.remove(leadingNumber);
    text.replace(underscores, QStringLiteral(" "));
    text.replace(dashes, QStringLiteral(" "));
    // Trimming the ends as well means the split below yields no empty word, and a title made only
    // of separators, such as "__", ends up empty.
    text = text.simplified();
    if (text.isEmpty())
        return untitled;
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words)
        word = capitalised(word);
    return words.join(QLatin1Char(' '));
}
