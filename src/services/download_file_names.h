#pragma once

#include <QString>

// File names of downloads: made from titles, safe on every file system the
// client runs on, always inside the download folder.
namespace downloadfilenames {

// The name with everything a file system could read as a path or refuse
// replaced by "_": path separators, "..", the characters Windows refuses
// (< > : " | ? *), control characters, a leading dot; trailing dots and
// spaces are dropped; a reserved device name (CON, NUL, COM1, ...) gets a "_"
// in front. Nothing left gives "Untitled".
QString safeFileName(const QString &name);

// Whether the lower-cased name ends in a video extension we recognise.
bool hasValidFileExtension(const QString &fileName);

// ".ext" of the last segment of the address's path (the query is not part of
// it), letter case kept; ".mp4" when it has none, when the extension holds
// anything but letters and digits, or when the address does not parse.
QString fileExtensionFromUrl(const QString &url);

// The stored name: the safe form of the name with the address's extension
// added unless it already ends in a video extension.
QString finalName(const QString &name, const QString &url);

// "<series>_S<season>E<episode>_<episode title>", numbers padded to two
// digits; no extension.
QString episodeStem(const QString &seriesTitle, int seasonNumber, int episodeNumber, const QString &episodeTitle);

// Whether two stored names are the same file (without case, as on Windows).
bool sameFile(const QString &a, const QString &b);

} // namespace downloadfilenames
