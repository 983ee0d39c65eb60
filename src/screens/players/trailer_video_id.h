#pragma once

#include <QString>

#include <optional>

// The video site's id of a trailer address: an 11-character text without a
// scheme is the id itself; otherwise the trimmed address must be one of the
// site's https forms (watch, also on its mobile and music sub-sites; shorts;
// embed, also on the privacy-enhanced domain; short link), followed by the
// 11 letters, digits, "_" or "-" of the id. Anything else has no id.
std::optional<QString> trailerVideoId(const QString &address);
