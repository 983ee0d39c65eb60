#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// What a player may open: an http or https address, or a local file given as
// an absolute path or a file: URL. Everything else (other protocols, mpv's
// own pseudo-protocols, relative paths) is refused before the engine sees it.
struct MediaSource
{
    // What the engine is given: the address, or the file's absolute path.
    QString target;
    bool isStream = false;
    // Why the address was refused; empty when accepted.
    QString error;

    bool isValid() const { return error.isEmpty(); }

    static MediaSource fromAddress(const QString &address);
};

// "Name: value" lines for the engine's header option. Refuses (returns why)
// names that are not HTTP tokens and values with line breaks, which would
// smuggle extra header lines into the request.
QString buildHeaderFields(const QVariantMap &headers, QStringList *fields);
