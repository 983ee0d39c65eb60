#pragma once

#include "http/http_exchange.h"

#include <QString>

namespace localbackend {

// A stand-in for the video site's embedded player under "/embed-player/":
// "iframe_api" (the player script), "embed/<id>" (the embed page, which
// plays the demo trailer clip whatever the id) and "clip.webm" (that clip,
// from the media folder, without authentication).
class EmbedPlayerService {
public:
    explicit EmbedPlayerService(QString mediaDir) : m_mediaDir(std::move(mediaDir)) {}

    // path: what follows "/embed-player/".
    void handle(HttpExchange &exchange, const QString &path);

private:
    QString m_mediaDir;
};

} // namespace localbackend
