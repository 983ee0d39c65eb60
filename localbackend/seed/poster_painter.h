#pragma once

#include <QByteArray>
#include <QString>

namespace localbackend {

// Draws a title's poster: a gradient and shapes chosen by `seed`, the title
// and a caption. Returns JPEG bytes.
QByteArray paintPoster(const QString &title, const QString &caption, quint32 seed);

} // namespace localbackend
