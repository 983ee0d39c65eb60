/*
 * Answers GET and HEAD requests for files below the media folder. handle checks the method, then
 * the credentials, then the path, and hands the transfer to serveFile.
 */
#include "media/media_server.h"

#include "core/crypto.h"
#include "http/file_response.h"

#include <QDir>
#include <QFileInfo>

namespace localbackend {

bool MediaServer::authorized(const HttpExchange &exchange) const
{
    const QByteArray header = exchange.header("authorization");
    if (!header.startsWith("Basic "))
        return false;
    const QByteArray given = QByteArray::fromBase64(header.mid(6).trimmed());
    const QByteArray expected = (m_keys.mediaUsername + u':' + m_keys.mediaPassword).toUtf8();
    return constantTimeEquals(given, expected);
}

void MediaServer::handle(HttpExchange &exchange)
{
    if (exchange.method() != "GET" && exchange.method() != "HEAD") {
        exchange.respond(405, {{"Allow", "GET, HEAD"}}, {});
        return;
    }
    if (!authorized(exchange)) {
        exchange.respond(401, {{"WWW-Authenticate", "Basic realm=\"media\""}, {"Content-Type", "text/plain"}},
                         "Unauthorized");
        return;
    }
    const QString name = exchange.path().mid(1);
    const QString root = QDir(m_mediaDir).canonicalPath();
    const QFileInfo info(root + u'/' + name);
    // Bad names, missing files and paths outside the folder get the same 404. Comparing canonical
    // paths catches symlinks that lead out, and the added slash keeps /srv/media2/a from passing
    // for a root of /srv/media.
    if (!isSafeRelativeName(name) || root.isEmpty() || !info.isFile()
        || !info.canonicalFilePath().startsWith(root + u'/')) {
        exchange.respond(404, {{"Content-Type", "text/plain"}}, "Not Found");
        return;
    }
    const TestSwitches &switches = m_switches;
    // The rate goes in as a function, so a change can take effect during a transfer; the drop
    // point is fixed here.
    serveFile(exchange, info.canonicalFilePath(), contentTypeFor(name), {},
              [&switches] { return switches.mediaBytesPerSecond; }, switches.mediaDropAfter);
}

} // namespace localbackend
