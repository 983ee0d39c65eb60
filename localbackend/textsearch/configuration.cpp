/*
 * Turns text into the positioned lexemes of a named configuration. Configuration::find builds the
 * table of configurations on its first call and hands out pointers into it; analyze then splits
 * text with parseText, picks a Dictionary for each token by its kind, and numbers the tokens as it
 * goes. A language's Dictionary lower-cases, drops stop words and stems, while the simple one only
 * lower-cases. Configurations can share a Dictionary, and stemming runs under its lock.
 */
#include "textsearch/configuration.h"

#include "textsearch/locale_text.h"
#include "textsearch/text_parser.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <libstemmer.h>

#include <mutex>
#include <optional>

namespace localbackend::textsearch {

namespace {

// The languages whose stemmer each configuration of that name uses, and the
// two whose words of ASCII letters go to the English stemmer instead.
constexpr const char *kLanguages[] = {
    "arabic", "armenian", "basque", "catalan", "danish", "dutch", "english", "finnish",
    "french", "german", "greek", "hindi", "hungarian", "indonesian", "irish", "italian",
    "lithuanian", "nepali", "norwegian", "portuguese", "romanian", "russian", "serbian",
    "spanish", "swedish", "tamil", "turkish", "yiddish"};

QString asciiLanguageOf(const QString &language)
{
    if (language == QLatin1String("hindi") || language == QLatin1String("russian"))
        return QStringLiteral("english");
    return language;
}

// Tokens longer than this many bytes are not indexed at all, and those over
// kLongestStemmed bytes are kept lower-cased but not stemmed.
constexpr int kLongestIndexed = 2046;
constexpr int kLongestStemmed = 1000;
// Later positions are clamped to this, so lexemes from the 16383rd counted token on all share it.
constexpr int kLastPosition = 16383;

// A language whose stop-word resource can't be opened gets an empty set, so none of its words are
// dropped.
QSet<QString> readStopWords(const QString &language)
{
    QSet<QString> words;
    QFile file(QStringLiteral(":/textsearch/stopwords/%1.stop").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return words;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // A line's word ends at its first white space; blank lines hold none.
        QString word = QString::fromUtf8(line);
        const qsizetype space = std::find_if(word.begin(), word.end(), [](QChar c) { return c.isSpace(); }) - word.begin();
        word.truncate(space);
        // Lower-cased because lexize looks up the lowered token.
        if (!word.isEmpty())
            words.insert(lower(word));
    }
    return words;
}

} // namespace

class Configuration::Dictionary {
public:
    // No language: the simple dictionary, which only lower-cases.
    explicit Dictionary(const QString &language = {})
    {
        if (language.isEmpty())
            return;
        m_stopWords = readStopWords(language);
        // sb_stemmer_new returns null for a language it doesn't know; lexize then only lower-cases
        // and doesn't consult the stop words.
        m_stemmer = sb_stemmer_new(language.toLatin1().constData(), "UTF_8");
    }
    ~Dictionary()
    {
        if (m_stemmer)
            sb_stemmer_delete(m_stemmer);
    }
    // A copy would delete the same stemmer twice.
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    // The lexeme of one token; nothing for a stop word.
    std::optional<QString> lexize(const QString &token) const
    {
        const QString lowered = lower(token);
        if (!m_stemmer)
            return lowered.isEmpty() ? std::nullopt : std::optional<QString>(lowered);
        const QByteArray bytes = lowered.toUtf8();
        // Measured in UTF-8 bytes of the lowered text: 600 two-byte letters make 1200 bytes and
        // come back unstemmed.
        if (bytes.size() > kLongestStemmed)
            return lowered;
        if (lowered.isEmpty() || m_stopWords.contains(lowered))
            return std::nullopt;
        // Held until the result is copied: the stem points into the stemmer's own buffer, which
        // the next call overwrites.
        const std::lock_guard lock(m_mutex);
        const sb_symbol *stem = sb_stemmer_stem(m_stemmer, reinterpret_cast<const sb_symbol *>(bytes.constData()),
                                                int(bytes.size()));
        if (!stem)
            return lowered;
        return QString::fromUtf8(reinterpret_cast<const char *>(stem), sb_stemmer_length(m_stemmer));
    }

private:
    QSet<QString> m_stopWords;
    sb_stemmer *m_stemmer = nullptr;
    mutable std::mutex m_mutex;   // a stemmer keeps its working state inside
};

Configuration::~Configuration() = default;

// The table lives until the program ends, so the pointers returned stay valid and need no freeing.
// The first call reads the stop-word lists of all the languages.
const Configuration *Configuration::find(const QString &name)
{
    static const QHash<QString, std::shared_ptr<const Configuration>> configurations = [] {
        QHash<QString, std::shared_ptr<const Dictionary>> dictionaries;
        for (const char *language : kLanguages)
            dictionaries.insert(QLatin1String(language), std::make_shared<const Dictionary>(QLatin1String(language)));
        QHash<QString, std::shared_ptr<const Configuration>> all;
        for (const char *language : kLanguages) {
            // Plain new, as the private constructor is out of make_shared's reach.
            std::shared_ptr<Configuration> c(new Configuration);
            c->m_words = dictionaries.value(QLatin1String(language));
            // russian, for example, gets its own dictionary for m_words and the English one,
            // shared with english and hindi, for m_asciiWords. Because the dictionaries are all
            // made beforehand, the order of kLanguages doesn't matter.
            c->m_asciiWords = dictionaries.value(asciiLanguageOf(QLatin1String(language)));
            all.insert(QLatin1String(language), c);
        }
        // Both dictionaries stay null, which makes analyze use its simple dictionary for each
        // token.
        std::shared_ptr<Configuration> simple(new Configuration);
        all.insert(QStringLiteral("simple"), simple);
        return all;
    }();
    const auto it = configurations.constFind(lower(name));
    return it == configurations.cend() ? nullptr : it->get();
}

const Configuration &Configuration::english()
{
    return *find(QStringLiteral("english"));
}

QList<Lexeme> Configuration::analyze(const QString &text) const
{
    static const Dictionary simpleDictionary;
    QList<Lexeme> lexemes;
    int position = 0;
    for (const TextToken &token : parseText(text)) {
        // Tokens skipped here take no position, unlike stop words, so they leave no gap between
        // their neighbours.
        if (token.kind == TokenKind::Protocol || token.text.toUtf8().size() > kLongestIndexed)
            continue;
        const Dictionary *dictionary = &simpleDictionary;
        switch (token.kind) {
        case TokenKind::AsciiWord:
        case TokenKind::AsciiHWord:
        case TokenKind::HWordAsciiPart:
            if (m_asciiWords)
                dictionary = m_asciiWords.get();
            break;
        case TokenKind::Word:
        case TokenKind::HWord:
        case TokenKind::HWordPart:
            if (m_words)
                dictionary = m_words.get();
            break;
        default:
            break;
        }
        // Advances before lexize so that a dropped stop word still leaves a gap: if "the" is a
        // stop word, "the cats" gives its one lexeme at position 2.
        position = std::min(position + 1, kLastPosition);
        if (std::optional<QString> lexeme = dictionary->lexize(token.text))
            lexemes.append({*lexeme, position});
    }
    return lexemes;
}

} // namespace localbackend::textsearch
