// Full-text search and pattern matching on the demo catalogue's titles,
// against the rows Postgres returns for the same filters.
#include "http_helper.h"
#include "local_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>

using Ids = QList<qint64>;

// The tests are table-driven: Qt Test calls each _data slot once, then runs the slot of the same
// name for every row it added. All rows go as GET requests to one backend started in initTestCase,
// so they leave nothing behind for one another. Expected ids are literal positions in the demo
// catalogue, so a change to the seeded titles can change them.
class TextSearch : public QObject {
    Q_OBJECT

private:
    testsupport::LocalBackend backend;

    // Puts the operator and its text, such as fts.love, on the title column. Rows write their
    // filters unencoded and encodeQuery builds the query string from them. The status is left for
    // the caller to check.
    HttpResult get(const QString &table, const QString &titleFilter)
    {
        const QList<QPair<QString, QString>> params{{QStringLiteral("select"), QStringLiteral("id")},
                                                     {QStringLiteral("title"), titleFilter}};
        return httpRequest("GET", QUrl(backend.baseUrl().toString() + QStringLiteral("/rest/v1/") + table + u'?'
                                       + encodeQuery(params)),
                           {{"apikey", backend.anonKey().toUtf8()}});
    }

    // Sorts the ids because the request asks for no order, so expected lists must be written
    // ascending. An error body is an object, not an array, and yields an empty list; callers
    // therefore compare the status first, or a row expecting no ids would pass on a failure.
    static Ids idsOf(const HttpResult &result)
    {
        Ids ids;
        for (const QJsonValue &row : result.json().array())
            ids << row.toObject().value(QStringLiteral("id")).toInteger();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The separator goes between words only: love, " & " and 3 give "love & love & love". With an
    // empty separator it builds runs such as "(((".
    static QString repeated(const QString &word, const QString &separator, int times)
    {
        QStringList words;
        for (int i = 0; i < times; ++i)
            words << word;
        return words.join(separator);
    }

private slots:
    void initTestCase() { QVERIFY(backend.start()); }

    // One row a case: the filter on "title" and the ids Postgres answers.
    void matchesAsPostgres_data()
    {
        // Column names and types must agree with the QFETCH calls in matchesAsPostgres(), and each
        // row streams its values in this order.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<Ids>("expected");
        QTest::newRow("a word and its stem") << "movies" << "fts.love" << Ids{1,2,3,4};
        QTest::newRow("an adverb meets its stem") << "movies" << "fts.lovely" << Ids{1,2,3,4};
        // The query word is already a stem; the title's word reaches the same one because the
        // stemmer drops -ness from witness.
        QTest::newRow("Porter2 stems witness to wit") << "movies" << "fts.wit" << Ids{21};
        QTest::newRow("planning and planes stem apart") << "movies" << "fts.planning" << Ids{};
        // The stemmer takes only the final s off buses, leaving buse, while bus keeps its s
        // because its only vowel stands right before it.
        QTest::newRow("buses and bus stem apart") << "movies" << "fts.buses" << Ids{};
        // Dropping the stop word leaves an empty query. That is a valid request with no matches,
        // hence status 200 and no ids.
        QTest::newRow("a stop word alone matches nothing") << "movies" << "fts.s" << Ids{};
        QTest::newRow("a stop word the short lists lack") << "movies" << "fts.myself" << Ids{};
        QTest::newRow("an apostrophe splits off a stop word") << "movies" << "fts.mama's" << Ids{37};
        QTest::newRow("a curly apostrophe separates too") << "movies" << "fts.kampala\u2019s" << Ids{2,10};
        QTest::newRow("two apostrophes") << "movies" << "fts.o'neil's" << Ids{12};
        // The operand asks for the compound word as well as its parts, and a title with two
        // separate words has no such compound. The next row asks just for the two words side by
        // side and finds film 14.
        QTest::newRow("a hyphenated word is the whole and its parts") << "movies" << "fts.boda-boda" << Ids{};
        QTest::newRow("the parts as a phrase") << "movies" << "fts.boda <-> boda" << Ids{14};
        // The parser reads dr.kato as one host name, which differs from the two words dr and kato
        // that the next row finds in film 7.
        QTest::newRow("a dotted word is a host") << "movies" << "fts.dr.kato" << Ids{};
        QTest::newRow("its words apart") << "movies" << "fts.dr & kato" << Ids{7};
        QTest::newRow("a dotted capital I lower-cases to i") << "movies" << "fts.K\u0130SOBOKA" << Ids{22};
        QTest::newRow("an underscore separates") << "movies" << "fts.night_shift" << Ids{11};
        QTest::newRow("a star separates") << "movies" << "fts.star*crossed" << Ids{9};
        QTest::newRow("a number") << "movies" << "fts.100%" << Ids{10};
        QTest::newRow("a phrase ending in a number") << "movies" << "fts.thunder <-> road <-> 2019" << Ids{27};
        // Dropped stop words still count as positions. In "love in kampala" the words stand at 1,
        // 2 and 3, so this query becomes love <2> kampala and finds film 2. The plain <-> two rows
        // down wants a distance of 1 and finds nothing.
        QTest::newRow("a stop word inside a phrase keeps its place") << "movies" << "fts.love <-> in <-> kampala" << Ids{2};
        QTest::newRow("a distance over the stop word") << "movies" << "fts.love <2> kampala" << Ids{2};
        QTest::newRow("a distance that skips nothing") << "movies" << "fts.love <-> kampala" << Ids{};
        // Matches any lexeme beginning with lov, so film 5 joins the four that hold the stem love.
        QTest::newRow("a prefix") << "movies" << "fts.lov:*" << Ids{1,2,3,4,5};
        // Postgres gives a vector weight D unless told otherwise, so asking for A finds nothing
        // and asking for D, in the next row, changes nothing.
        QTest::newRow("a weight text never carries") << "movies" << "fts.love:A" << Ids{};
        QTest::newRow("the weight text carries") << "movies" << "fts.love:D" << Ids{1,2,3,4};
        // Kampala occurs in films 2 and 10, as the curly apostrophe row shows; film 2 also has
        // love, which leaves 10.
        QTest::newRow("a negation") << "movies" << "fts.!love & kampala" << Ids{10};
        QTest::newRow("a negated group") << "movies" << "fts.love & !(letter | lane)" << Ids{1,2,3};
        QTest::newRow("a negation inside a phrase") << "movies" << "fts.!love <-> letter" << Ids{};
        QTest::newRow("a stop word drops out of an and") << "movies" << "fts.the & love" << Ids{1,2,3,4};
        QTest::newRow("a quoted operand is a phrase") << "movies" << "fts.'love in kampala'" << Ids{2};
        // The configuration in parentheses applies to the query only. Simple keeps "in" as a word
        // to look for, but the title's English vector has already dropped it.
        QTest::newRow("the simple configuration keeps a stop word the text drops") << "movies" << "fts(simple).in" << Ids{};
        // The French rules cut love to lov, which is not equal to the stored lexeme love.
        QTest::newRow("another language stems the query, the text stays English") << "movies" << "fts(french).love" << Ids{};
        QTest::newRow("configuration names ignore case") << "movies" << "fts(English).love" << Ids{1,2,3,4};
        QTest::newRow("plain text") << "movies" << "plfts.the love letter" << Ids{4};
        QTest::newRow("a phrase from plain text") << "movies" << "phfts.love in kampala" << Ids{2};
        QTest::newRow("a phrase keeps the order") << "movies" << "phfts.kampala love" << Ids{};
        // The negated stop word vanishes from the query instead of excluding titles, so only the
        // quoted phrase is left to decide.
        QTest::newRow("web search: a quoted phrase and a negated stop word") << "movies" << "wfts.\"love letter\" -the" << Ids{4};
        // The union of two sets: films 1 to 4 for love, 11 and 36 for night.
        QTest::newRow("web search: or") << "movies" << "wfts.love or night" << Ids{1,2,3,4,11,36};
        QTest::newRow("web search: exclusions") << "movies" << "wfts.love -letter -lane" << Ids{1,2,3};
        // Web search has no weight labels, so the colon merely separates; the A left over is an
        // English stop word and drops out.
        QTest::newRow("web search takes the colon as text") << "movies" << "wfts.love:A" << Ids{1,2,3,4};
        QTest::newRow("web search ignores operator characters") << "movies" << "wfts.(love" << Ids{1,2,3,4};
        QTest::newRow("a plural's stem meets the singular") << "series" << "fts.villager" << Ids{2};
        QTest::newRow("a possessive") << "series" << "fts.healer's" << Ids{7};
        QTest::newRow("a plural") << "series" << "fts.kings" << Ids{8};
        QTest::newRow("a separator between words takes no place") << "series" << "fts.backslash <-> blues" << Ids{1004};
        QTest::newRow("ilike lower-cases a dotted capital I") << "movies" << "ilike.*k\u0130soboka*" << Ids{22};
        // Folding the long s to a plain s would make this match every title with an s in it; ilike
        // must keep the two apart.
        QTest::newRow("a long s is no s") << "movies" << "ilike.*\u017F*" << Ids{};
        // The filter ends in a single backslash. Postgres complains about that only when matching
        // gets as far as the escape, and no title gets past zzz. In errors_data() the same ending
        // after love is reached and fails.
        QTest::newRow("a lone escape no row reaches") << "movies" << "ilike.zzz\\" << Ids{};
        // After C++ escaping the pattern is %\%%: anything, a literal percent sign, anything.
        // Without the escape it would match every title.
        QTest::newRow("an escaped percent") << "movies" << "ilike.%\\%%" << Ids{10};
        QTest::newRow("an escaped backslash") << "series" << "ilike.*\\\\*" << Ids{1004};
        // An escaped ordinary character stands for itself. Unlike the ilike rows, this one is
        // case-sensitive, so the capital L matters.
        QTest::newRow("an escaped space") << "movies" << "like.Love\\ in*" << Ids{2};
    }

    void matchesAsPostgres()
    {
        QFETCH(QString, table);
        QFETCH(QString, filter);
        QFETCH(Ids, expected);
        const HttpResult result = get(table, filter);
        QCOMPARE(result.status, 200);
        QCOMPARE(idsOf(result), expected);
    }

    // Long queries nest deep to one side; they are answered, not refused.
    void longQueriesAreAnswered_data()
    {
        // The sizes here are chosen against recursion: a parser or matcher that descends once per
        // operand or parenthesis has to cope with thousands of levels.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<Ids>("expected");
        QTest::newRow("a long and") << "fts." + repeated("love", " & ", 2000) << Ids{1, 2, 3, 4};
        QTest::newRow("long plain text") << "plfts." + repeated("love", " ", 2000) << Ids{1, 2, 3, 4};
        // Needs 2000 consecutive loves in one title, so an empty answer with status 200 is right,
        // whereas the two rows above need the word only once.
        QTest::newRow("a long phrase") << "phfts." + repeated("love", " ", 2000) << Ids{};
        // Exactly 1000 levels must still be answered; errors_data() sends 1001 and expects a
        // refusal, so the two rows fix the limit from both sides.
        QTest::newRow("deep parentheses")
            << repeated("(", "", 1000).prepend("fts.") + "love" + repeated(")", "", 1000) << Ids{1, 2, 3, 4};
        // An even number of negations cancels out, so 32 of them give the same films as love
        // alone. Forty are refused in errors_data().
        QTest::newRow("as many negations as Postgres takes") << "fts." + repeated("!", "", 32) + "love" << Ids{1, 2, 3, 4};
    }

    void longQueriesAreAnswered()
    {
        QFETCH(QString, filter);
        QFETCH(Ids, expected);
        const HttpResult result = get(QStringLiteral("movies"), filter);
        QCOMPARE(result.status, 200);
        QCOMPARE(idsOf(result), expected);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // The messages quote the query without its fts. prefix and exactly as sent, so the text
        // has to be carried unchanged into the error.
        QTest::newRow("two words without an operator") << "fts.love story" << 400 << "42601"
                                                       << "syntax error in tsquery: \"love story\"";
        QTest::newRow("an operator without its operand") << "fts.love &" << 400 << "42601"
                                                         << "no operand in tsquery: \"love &\"";
        QTest::newRow("an operator first") << "fts.& love" << 400 << "42601" << "syntax error in tsquery: \"& love\"";
        QTest::newRow("an unclosed parenthesis") << "fts.(love" << 400 << "42601" << "syntax error in tsquery: \"(love\"";
        QTest::newRow("an unclosed quote") << "fts.'love" << 400 << "42601" << "syntax error in tsquery: \"'love\"";
        QTest::newRow("a colon after a word") << "fts.love:x" << 400 << "42601" << "syntax error in tsquery: \"love:x\"";
        QTest::newRow("an escape with nothing to escape") << "fts.love\\" << 400 << "42601"
                                                           << "there is no escaped character: \"love\\\"";
        // One above the largest distance allowed, 16384.
        QTest::newRow("a phrase distance too far")
            << "fts.love <16385> letter" << 400 << "22023"
            << "distance in phrase operator must be an integer value between zero and 16384 inclusive";
        // The name is lower-cased before the lookup, so the message says klingon although the
        // filter says Klingon.
        QTest::newRow("an unknown configuration") << "fts(Klingon).love" << 400 << "42704"
                                                  << "text search configuration \"klingon\" does not exist";
        // The one row that expects 500: Postgres reports this as an internal error, class XX, not
        // as a mistake in the query.
        QTest::newRow("too many negations in a row") << "fts." + repeated("!", "", 40) + "love" << 500 << "XX000"
                                                     << "tsquery stack too small";
        QTest::newRow("nesting deeper than any real query")
            << repeated("(", "", 1001).prepend("fts.") + "love" + repeated(")", "", 1001) << 400 << "54001"
            << "stack depth limit exceeded";
        QTest::newRow("a like pattern ending in its escape") << "ilike.love\\" << 400 << "22025"
                                                             << "LIKE pattern must not end with escape character";
    }

    // Checks the status and then the four keys of a PostgREST error body, code and message by
    // value.
    void errors()
    {
        QFETCH(QString, filter);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, message);
        const HttpResult result = get(QStringLiteral("movies"), filter);
        QCOMPARE(result.status, status);
        const QJsonObject body = result.json().object();
        QCOMPARE(body.value(QStringLiteral("code")).toString(), code);
        QCOMPARE(body.value(QStringLiteral("message")).toString(), message);
        // Only presence is checked for details and hint: contains() is true for a key whose value
        // is null too.
        QVERIFY(body.contains(QStringLiteral("details")));
        QVERIFY(body.contains(QStringLiteral("hint")));
    }

    // Every configuration Postgres builds from a Snowball stemmer is there.
    void configurations_data()
    {
        QTest::addColumn<QString>("configuration");
        // Each name serves as both row label and value, so a failure names the configuration
        // directly.
        for (const char *name : {"arabic", "armenian", "basque", "catalan", "danish", "dutch", "english", "finnish",
                                 "french", "german", "greek", "hindi", "hungarian", "indonesian", "irish", "italian",
                                 "lithuanian", "nepali", "norwegian", "portuguese", "romanian", "russian", "serbian",
                                 "spanish", "swedish", "tamil", "turkish", "yiddish", "simple"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // An unknown configuration would answer 400, so the 200 shows that the name is known. The
    // prefix mark lets a stem shorter than kampala still meet the stored word, and film 2 need
    // only be among the results, since a short stem may match other titles as well.
    void configurations()
    {
        QFETCH(QString, configuration);
        // An ASCII title word goes through each configuration's own rules;
        // "kampala" survives them all.
        const HttpResult result = get(QStringLiteral("movies"), QStringLiteral("fts(%1).kampala:*").arg(configuration));
        QCOMPARE(result.status, 200);
        QVERIFY(idsOf(result).contains(2));
    }
};

// A QCoreApplication is enough here, as the test only sends requests and reads JSON.
QTEST_GUILESS_MAIN(TextSearch)
#include "tst_text_search.moc"
