#pragma once

#include "http/http_exchange.h"

#include <QString>

#include <functional>

namespace localbackend {

// Serves one file with byte ranges, streamed from disk.
void serveFile(HttpExchange &exchange, const QString &path, const QByteArray &contentType,
               HeaderList extraHeaders, std::function<qint64()> bytesPerSecond = {},
               qint64 dropAfter = 0);

QByteArray contentTypeFor(const QString &fileName);

// A relative name made of plain segments (no "..", ".", empty parts,
// backslashes or control characters).
bool isSafeRelativeName(const QString &name);

} // namespace localbackend
