/*
 * Serves a file from disk over an HttpExchange, with name checking and content types as helpers.
 * serveFile() opens the file, settles the status and headers from the requested range, sends the
 * head and then passes the open file to one of two senders for the body. Requests on a connection
 * take turns, so a path that sends no body has to end the turn itself.
 */
#include "http/file_response.h"

#include "http/answer_turns.h"
#include "http/byte_range.h"
#include "http/file_streamer.h"
#include "http/zero_copy_sender.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace localbackend {

// Refuses absolute names, control characters, backslashes and the segments "." and "..". The split
// keeps empty segments, so "a//b" and "a/" are refused as well.
bool isSafeRelativeName(const QString &name)
{
    if (name.isEmpty() || name.size() > 1024 || name.startsWith(u'/'))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c == u'\\' || c.unicode() == 0x7f)
            return false;
    for (const QString &segment : name.split(u'/'))
        if (segment.isEmpty() || segment == QStringLiteral(".") || segment == QStringLiteral(".."))
            return false;
    return true;
}

QByteArray contentTypeFor(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QStringLiteral("mp4") || suffix == QStringLiteral("m4v"))
        return "video/mp4";
    if (suffix == QStringLiteral("mkv"))
        return "video/x-matroska";
    if (suffix == QStringLiteral("webm"))
        return "video/webm";
    if (suffix == QStringLiteral("jpg") || suffix == QStringLiteral("jpeg"))
        return "image/jpeg";
    if (suffix == QStringLiteral("png"))
        return "image/png";
    if (suffix == QStringLiteral("json"))
        return "application/json";
    return "application/octet-stream";
}

void serveFile(HttpExchange &exchange, const QString &path, const QByteArray &contentType,
               HeaderList headers, std::function<qint64()> bytesPerSecond, qint64 dropAfter)
{
    // Opened before any header is sent, so that a failure can still be answered with 404.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        exchange.respond(404, {{"Content-Type", "text/plain"}}, "Not Found");
        return;
    }
    const qint64 size = file->size();
    const QFileInfo info(path);
    headers.push_back({"Accept-Ranges", "bytes"});
    headers.push_back({"Content-Type", contentType});
    // The tag joins size and modification time in hex, so it changes when either does; the time
    // counts whole seconds.
    headers.push_back({"ETag", '"' + QByteArray::number(size, 16) + '-'
                                + QByteArray::number(info.lastModified().toSecsSinceEpoch(), 16) + '"'});
    // The C locale is required because HTTP dates use English day and month names whatever the
    // system language is.
    headers.push_back({"Last-Modified", QLocale::c()
                                         .toString(info.lastModified().toUTC(),
                                                   QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
                                         .toLatin1()});
    // Stands for the whole file unless parseRange() finds a partial range. Both ends are
    // inclusive.
    ByteRange range{0, size - 1};
    const RangeRequest request = parseRange(exchange.header("range"), size, &range);
    if (request == RangeRequest::Unsatisfiable) {
        // The 416 answer tells the client the actual size, from which it can form a valid range.
        headers.push_back({"Content-Range", "bytes */" + QByteArray::number(size)});
        exchange.respond(416, headers, {});
        return;
    }
    int status = 200;
    if (request == RangeRequest::Partial) {
        status = 206;
        headers.push_back({"Content-Range", "bytes " + QByteArray::number(range.first) + '-'
                                             + QByteArray::number(range.last) + '/' + QByteArray::number(size)});
    }
    const qint64 length = size == 0 ? 0 : range.length();
    exchange.respondHeadersOnly(status, headers, length);
    const bool close = exchange.header("connection").toLower() == "close";
    // No sender will run here, so this branch must finish the exchange. Without the release,
    // requests waiting on a kept connection would never be handled; when closing, there is no next
    // turn to give.
    if (exchange.isHead() || length == 0) {
        if (close && exchange.socket())
            exchange.socket()->disconnectFromHost();
        else
            AnswerTurns::release(exchange.socket());
        return;
    }
    // The rate is sampled once to choose the sender. A transfer given to ZeroCopySender does not
    // receive the rate function, so a limit set later cannot slow it.
    const bool throttled = bytesPerSecond && bytesPerSecond() > 0;
    if (!throttled && dropAfter == 0) {
        ZeroCopySender::start(exchange.socket(), std::move(file), range.first, length, close);
        return;
    }
    // FileStreamer gets the function and not the sampled number, together with the drop limit.
    // Ownership of the file moves along with the call.
    FileStreamer::Limits limits;
    limits.bytesPerSecond = std::move(bytesPerSecond);
    limits.dropAfter = dropAfter;
    FileStreamer::start(exchange.socket(), std::move(file), range.first, length, std::move(limits), close);
}

} // namespace localbackend
