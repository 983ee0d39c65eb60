#pragma once

#include <QString>

// Character classes and lower-casing as the C library answers them under a
// UTF-8 locale, which is what a database created with one uses for text
// search and lower(): one code point at a time, so "İ" lower-cases to "i"
// and "ſ" stays itself.
namespace localbackend::textsearch {

bool isAlpha(char32_t c);
bool isDigit(char32_t c);
bool isSpace(char32_t c);
// Zero-width characters (combining marks, format characters) that continue a word.
bool isWordMark(char32_t c);

char32_t lower(char32_t c);
QString lower(const QString &text);

} // namespace localbackend::textsearch
