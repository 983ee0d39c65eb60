#pragma once

#include <QList>
#include <QString>

#include <memory>

// Text-search configurations by Postgres' names: "simple" lower-cases every
// word; each language configuration stems words with its Snowball stemmer
// and drops that language's stop words, and keeps numbers, hosts, e-mail
// addresses, URLs and file names as lower-cased wholes.
namespace localbackend::textsearch {

struct Lexeme {
    QString text;
    int position;   // 1-based; stop words take a position but yield no lexeme
};

class Configuration {
public:
    // Null when no configuration has that (case-insensitive) name.
    static const Configuration *find(const QString &name);
    static const Configuration &english();

    // to_tsvector's lexemes, in order, with positions.
    QList<Lexeme> analyze(const QString &text) const;

    class Dictionary;
    ~Configuration();

private:
    Configuration() = default;
    std::shared_ptr<const Dictionary> m_words;        // words with other letters, hyphenated words and their parts
    std::shared_ptr<const Dictionary> m_asciiWords;   // words of ASCII letters
};

} // namespace localbackend::textsearch
