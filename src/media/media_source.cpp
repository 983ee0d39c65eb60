/*
 * Decides which addresses may reach the engine and brings them into one form, then does the same
 * for HTTP headers. An address is tried as an absolute path, an http or https URL and a file URL,
 * in that order, and is refused if none fits.
 */
#include "media/media_source.h"

#include <QDir>
#include <QUrl>

MediaSource MediaSource::fromAddress(const QString &address)
{
    MediaSource source;
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        source.error = QStringLiteral("No media address given");
        return source;
    }
    // Paths first: on Windows "C:/film.mp4" would otherwise read as scheme "c".
    if (QDir::isAbsolutePath(trimmed)) {
        // Resolves dots and doubled slashes by text alone: "/media/../a.mkv" becomes "/a.mkv".
        // Whether the file exists is left to the engine.
        source.target = QDir::cleanPath(trimmed);
        return source;
    }
    const QUrl url(trimmed);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty()) {
        // Encoded in full, so a space reaches the engine as %20.
        source.target = url.toString(QUrl::FullyEncoded);
        source.isStream = true;
        return source;
    }
    // A URL such as "file:clip.mp4" yields a relative path and is refused.
    if (url.isValid() && scheme == QLatin1String("file") && url.isLocalFile()
        && QDir::isAbsolutePath(url.toLocalFile())) {
        source.target = QDir::cleanPath(url.toLocalFile());
        return source;
    }
    // The address itself stays out of the message: it may carry credentials.
    source.error = QStringLiteral("Unsupported media address: only http and https streams "
                                  "and local files can be played");
    return source;
}

namespace {
// Accepts printable ASCII without separators: "X-Token" passes, "X Token" and an empty name do
// not.
bool isHeaderName(const QString &name)
{
    static const QString separators = QStringLiteral("()<>@,;:\\\"/[]?={} \t");
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || separators.contains(c))
            return false;
    }
    return true;
}
} // namespace

QString buildHeaderFields(const QVariantMap &headers, QStringList *fields)
{
    // On a refusal the list may already hold the headers before the bad one, so it is usable only
    // when the returned text is empty.
    fields->clear();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const QString value = it.value().toString();
        if (!isHeaderName(it.key()))
            return QStringLiteral("Invalid HTTP header name: %1").arg(it.key());
        if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
            return QStringLiteral("Invalid value for HTTP header %1").arg(it.key());
        fields->append(it.key() + QStringLiteral(": ") + value);
    }
    return {};
}
