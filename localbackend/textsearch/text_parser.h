#pragma once

#include <QList>
#include <QString>

// Splits text into the token kinds of Postgres' default text-search parser:
// words (all ASCII, with other letters, with digits), hyphenated words (the
// whole word, then each part), numbers, hosts, e-mail addresses, URLs and
// file names. Separators, tags and entities yield no token.
namespace localbackend::textsearch {

enum class TokenKind {
    AsciiWord, Word, NumWord,
    AsciiHWord, HWord, NumHWord,
    HWordAsciiPart, HWordPart, HWordNumPart,
    Email, Protocol, Url, Host, UrlPath, File,
    SFloat, Float, Int, UInt, Version,
};

struct TextToken {
    TokenKind kind;
    QString text;
};

QList<TextToken> parseText(const QString &text);

} // namespace localbackend::textsearch
