/*
 * Routes the path to one of three answers: a script and a page, both read from the executable's
 * resources, or a clip from the media folder. Other paths get a JSON 404. The only state is the
 * folder's path, so requests don't affect each other.
 */
#include "site/embed_player_service.h"

#include "http/file_response.h"

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>

namespace localbackend {

namespace {

QByteArray readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void EmbedPlayerService::handle(HttpExchange &exchange, const QString &path)
{
    // Accepts a single segment of 1 to 64 letters, digits, underscores or hyphens; an empty id or
    // one containing a slash falls through to the 404.
    static const QRegularExpression embedPage(QStringLiteral("^embed/[A-Za-z0-9_-]{1,64}$"));
    if (path == QStringLiteral("iframe_api")) {
        exchange.respond(200, {{"Content-Type", "text/javascript; charset=utf-8"}, {"Cache-Control", "no-store"}},
                         readResource(QStringLiteral(":/seed/embed/iframe_api.js")));
    } else if (embedPage.match(path).hasMatch()) {
        exchange.respond(200, {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}},
                         readResource(QStringLiteral(":/seed/embed/embed.html")));
    } else if (path == QStringLiteral("clip.webm")) {
        // The requested name and the name on disk differ: clip.webm is served from trailer.webm.
        const QString file = m_mediaDir + QStringLiteral("/trailer.webm");
        if (!QFile::exists(file)) {
            exchange.respondJson(404, QJsonObject{{QStringLiteral("message"), QStringLiteral("no trailer clip")}});
            return;
        }
        serveFile(exchange, file, contentTypeFor(file), {});
    } else {
        exchange.respondJson(404, QJsonObject{{QStringLiteral("message"), QStringLiteral("no Route matched with those values")}});
    }
}

} // namespace localbackend
