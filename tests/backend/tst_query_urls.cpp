// The addresses the query builder writes for the catalogue's and the chat's
// query shapes, and the quoting of values that try to break out of them.

#include "backend/condition.h"
#include "backend/query_builder.h"
#include "backend/supabase_client.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using backend::Condition;
using backend::LikePattern;
using backend::OrderBy;
using backend::QueryBuilder;
using backend::SupabaseClient;

using BuildQuery = std::function<QueryBuilder(SupabaseClient &)>;
// Builds queries and compares the address each would request, without executing one, so no server
// has to run. The metatype declarations let builder functions and conditions travel through Qt
// Test's data tables. shapes() and hostileValues() compare decoded parameters, while
// percentEncoding() looks at the raw text, because decoding would hide the escaping it checks.
// realtimeFilters() covers the separate text form a Condition has for change feeds.
Q_DECLARE_METATYPE(BuildQuery)
Q_DECLARE_METATYPE(Condition)

namespace {

// The parameters as the server sees them: split on the raw '&' and '=',
// then percent-decoded.
QStringList parameters(const QUrl &url)
{
    QStringList decoded;
    // Splitting has to happen on the encoded text: an ampersand inside a value is still %26 there,
    // so "q=eq.a%26b" stays one parameter and decodes to "q=eq.a&b". Encoded text is plain ASCII,
    // so toLatin1() loses nothing.
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const QByteArray &pair : query.split('&')) {
        // Splitting an empty query yields one empty piece; skipping it gives an empty list, which
        // the "function call" row expects.
        if (pair.isEmpty())
            continue;
        // The first equals sign ends the name; later ones belong to the value.
        const qsizetype equals = pair.indexOf('=');
        decoded.append(QUrl::fromPercentEncoding(pair.left(equals)) + QLatin1Char('=')
                       + QUrl::fromPercentEncoding(pair.mid(equals + 1)));
    }
    return decoded;
}

} // namespace

class QueryUrlsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before every data row, so no builder state carries over. The queries are only asked
        // for their url(), so nothing needs to listen at this address.
        m_client = std::make_unique<SupabaseClient>(QUrl(QStringLiteral("http://127.0.0.1:9/")),
                                                    QStringLiteral("anon"), &m_network,
                                                    m_dir.filePath(QStringLiteral("session.json")));
    }

    void shapes_data()
    {
        QTest::addColumn<BuildQuery>("build");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("expected");

        // Blanks in the select text are dropped, and an order() without options means descending
        // with nulls last.
        QTest::newRow("title list") << BuildQuery([](SupabaseClient &c) {
            return c.from("movies").select("*, vj: vjs (name)").eq("published", true)
                    .order("created_at").limit(30);
        }) << "/rest/v1/movies"
           << QStringList { "select=*,vj:vjs(name)", "published=eq.true",
                            "order=created_at.desc.nullslast", "limit=30" };

        // Filters and orderings on an embedded table carry its dotted path as a prefix of the
        // parameter name. range() includes both ends, so 50 to 99 becomes offset 50 and limit 99 -
        // 50 + 1 = 50.
        QTest::newRow("series with published seasons and episodes") << BuildQuery([](SupabaseClient &c) {
            return c.from("series").select("*, vj: vjs (name), seasons(*, episodes(*))")
                    .eq("published", true).eq("seasons.published", true)
                    .eq("seasons.episodes.published", true).order("created_at")
                    .order("order", { .referencedTable = "seasons" })
                    .order("order", { .ascending = true, .referencedTable = "seasons.episodes" })
                    .range(50, 99);
        }) << "/rest/v1/series"
           << QStringList { "select=*,vj:vjs(name),seasons(*,episodes(*))", "published=eq.true",
                            "seasons.published=eq.true", "seasons.episodes.published=eq.true",
                            "order=created_at.desc.nullslast", "seasons.order=order.desc.nullslast",
                            "seasons.episodes.order=order.asc.nullslast", "offset=50", "limit=50" };

        // Orderings of the same table share one comma-separated parameter, in call order. The
        // expected list is compared in sequence, so limit must come out last although it was
        // called first.
        QTest::newRow("two orderings, window last whatever the call order") << BuildQuery([](SupabaseClient &c) {
            return c.from("movies").limit(30).order("created_at").order("views")
                    .eq("trending", true);
        }) << "/rest/v1/movies"
           << QStringList { "trending=eq.true", "order=created_at.desc.nullslast,views.desc.nullslast",
                            "limit=30" };

        QTest::newRow("ascending with nulls first") << BuildQuery([](SupabaseClient &c) {
            return c.from("collections").order("order", { .ascending = true, .nullsFirst = true });
        }) << "/rest/v1/collections" << QStringList { "order=order.asc.nullsfirst" };

        // In a list, numbers stay bare and text is quoted.
        QTest::newRow("featured ids") << BuildQuery([](SupabaseClient &c) {
            return c.from("movies").in("id", { 3, 7, QStringLiteral("x") });
        }) << "/rest/v1/movies" << QStringList { "id=in.(3,7,\"x\")" };

        // Two bounds on one column stay two parameters with the same name; a map keyed by column
        // would lose one. Together they form a half-open window: the first day of 2019 is in, the
        // first day of 2020 is out.
        QTest::newRow("year window") << BuildQuery([](SupabaseClient &c) {
            return c.from("movies").gte("date", "2019-01-01").lt("date", "2020-01-01")
                    .neq("id", 4).gt("views", 10).lte("rating", 9.5);
        }) << "/rest/v1/movies"
           << QStringList { "date=gte.2019-01-01", "date=lt.2020-01-01", "id=neq.4", "views=gt.10",
                            "rating=lte.9.5" };

        // The two containments need different literals: JSON text in square brackets for a JSON
        // column, a PostgreSQL array in braces for an array column. The quotes keep "a,b" one
        // element instead of two.
        QTest::newRow("genre containment as JSON and as array") << BuildQuery([](SupabaseClient &c) {
            return c.from("movies").containsJson("genre", QVariantList { "Drama" })
                    .contains("tags", { "a,b", "c" });
        }) << "/rest/v1/movies"
           << QStringList { "genre=cs.[\"Drama\"]", "tags=cs.{\"a,b\",\"c\"}" };

        // Inside a group the JSON text is itself a quoted value, so its own quotes are escaped
        // with backslashes. Without that the first inner quote would end the value, and the commas
        // of the JSON would split the group.
        QTest::newRow("or-group of JSON containments") << BuildQuery([](SupabaseClient &c) {
            return c.from("movies").anyOf({
                    Condition::containsJson("genre", QVariantList { QVariantMap { { "name", "Drama" } } }),
                    Condition::containsJson("cast_members",
                                            QVariantMap { { "main_cast", QVariantList { QVariantMap { { "name", "Ann" } } } } }) });
        }) << "/rest/v1/movies"
           << QStringList { "or=(genre.cs.\"[{\\\"name\\\":\\\"Drama\\\"}]\","
                            "cast_members.cs.\"{\\\"main_cast\\\":[{\\\"name\\\":\\\"Ann\\\"}]}\")" };

        QTest::newRow("title or embedded VJ name") << BuildQuery([](SupabaseClient &c) {
            return c.from("movies").anyOf({ Condition::ilikeContains("title", "war"),
                                            Condition::ilikeContains("vj.name", "war") });
        }) << "/rest/v1/movies" << QStringList { "or=(title.ilike.\"*war*\",vj.name.ilike.\"*war*\")" };

        // The star stands only at the open end of the pattern: after the text for startsWith,
        // before it for endsWith, nowhere for exactly.
        QTest::newRow("like patterns") << BuildQuery([](SupabaseClient &c) {
            return c.from("vjs").ilike("name", LikePattern::startsWith("an"))
                    .ilike("name", LikePattern::endsWith("na")).ilike("name", LikePattern::exactly("anna"));
        }) << "/rest/v1/vjs" << QStringList { "name=ilike.an*", "name=ilike.*na", "name=ilike.anna" };

        // A negation goes between column and operator, as in "id=not.in.(1,2)".
        QTest::newRow("is, not null, negation") << BuildQuery([](SupabaseClient &c) {
            return c.from("movies").notNull("date").is("trailer", Condition::IsValue::Null)
                    .whereNot(Condition::in("id", { 1, 2 }));
        }) << "/rest/v1/movies"
           << QStringList { "date=not.is.null", "trailer=is.null", "id=not.in.(1,2)" };

        // The text search language goes in parentheses after the operator. The blanks in the
        // expected text are there because parameters() has decoded it.
        QTest::newRow("full-text search") << BuildQuery([](SupabaseClient &c) {
            return c.from("movies").textSearch("title", "night", Condition::TextSearch::Query)
                    .textSearch("overview", "dark night", Condition::TextSearch::Plain, "english")
                    .textSearch("title", "a b", Condition::TextSearch::WebSearch);
        }) << "/rest/v1/movies"
           << QStringList { "title=fts.night", "overview=plfts(english).dark night", "title=wfts.a b" };

        // A negated group puts "not." before the group name, while a negated single condition puts
        // it after its column. Compared values inside groups are quoted even when they are numbers
        // or booleans, but the operand of "is" stays a bare keyword. An embedded table prefixes
        // the group name, giving "seasons.or".
        QTest::newRow("nested groups, negated and on an embed") << BuildQuery([](SupabaseClient &c) {
            return c.from("series")
                    .whereNot(Condition::anyOf({ Condition::eq("a", 1),
                                                 Condition::allOf({ Condition::gt("b", 2),
                                                                    Condition::is("c", Condition::IsValue::True) }) }))
                    .anyOf({ Condition::eq("published", true), Condition::eq("id", 3).negated() }, "seasons");
        }) << "/rest/v1/series"
           << QStringList { "not.or=(a.eq.\"1\",and(b.gt.\"2\",c.is.true))",
                            "seasons.or=(published.eq.\"true\",id.not.eq.\"3\")" };

        // Dots, colons and brackets in the values would be read as grammar in a bare group, so
        // each value stands in quotes, with the like stars inside them.
        QTest::newRow("conversation with bound addresses") << BuildQuery([](SupabaseClient &c) {
            const QString email = QStringLiteral("ann@example.com");
            return c.from("messages").select("id, message, sender_email, created_at")
                    .anyOf({ Condition::eq("sender_email", email), Condition::eq("receiver_email", email),
                             Condition::ilikeContains("message", "[To: ann]"),
                             Condition::ilikeContains("message", "@" + email) })
                    .order("created_at", { .ascending = true });
        }) << "/rest/v1/messages"
           << QStringList { "select=id,message,sender_email,created_at",
                            "or=(sender_email.eq.\"ann@example.com\",receiver_email.eq.\"ann@example.com\","
                            "message.ilike.\"*[To: ann]*\",message.ilike.\"*@ann@example.com*\")",
                            "order=created_at.asc.nullslast" };

        // The arguments must not show up in the address, hence the empty list. The same holds for
        // the new values in the update row below, where only the filter appears.
        QTest::newRow("function call") << BuildQuery([](SupabaseClient &c) {
            return c.rpc("increment_views", { { "movie_id", 5 } });
        }) << "/rest/v1/rpc/increment_views" << QStringList {};

        QTest::newRow("update by id") << BuildQuery([](SupabaseClient &c) {
            return c.from("series").update({ { "views", 3 } }).eq("id", 9);
        }) << "/rest/v1/series" << QStringList { "id=eq.9" };

        // The two rows have different keys, so columns names the union of them, id and key, and
        // not just the keys of the first row.
        QTest::newRow("upsert on a unique key, array insert columns") << BuildQuery([](SupabaseClient &c) {
            return c.from("collections_cache")
                    .upsert(QVariantList { QVariantMap { { "id", 1 } }, QVariantMap { { "key", "home" } } },
                            { .onConflict = "id" });
        }) << "/rest/v1/collections_cache"
           << QStringList { "on_conflict=id", "columns=\"id\",\"key\"" };
    }

    void shapes()
    {
        QFETCH(BuildQuery, build);
        QFETCH(QString, path);
        QFETCH(QStringList, expected);
        const QUrl url = build(*m_client).url();
        QCOMPARE(url.path(), path);
        QCOMPARE(parameters(url), expected);
    }

    // Values that carry the grammar's own characters stay one value.
    void hostileValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("topLevelLike");
        QTest::addColumn<QString>("inList");
        QTest::addColumn<QString>("inTree");

        // PostgREST reads a star in a like pattern as a wildcard, so a value with a literal star
        // goes out as a case-insensitive regular expression instead, with its special characters
        // escaped: "x*,id.gt.0" becomes "x\*\,id\.gt\.0". In lists and groups, quoting alone is
        // enough.
        QTest::newRow("or injection") << "x*,id.gt.0" << "title=imatch.x\\*\\,id\\.gt\\.0"
                                      << "id=in.(\"x*,id.gt.0\")" << "or=(title.eq.\"x*,id.gt.0\")";
        // At the top level the whole parameter is the value, so parentheses and commas need no
        // quoting there. Inside a list or group they would close or split it.
        QTest::newRow("closing parenthesis") << "a),id.gt.(0" << "title=ilike.*a),id.gt.(0*"
                                             << "id=in.(\"a),id.gt.(0\")"
                                             << "or=(title.eq.\"a),id.gt.(0\")";
        // A like pattern doubles the backslash, which is its escape character, and leaves the
        // quote alone. A quoted value has to escape both.
        QTest::newRow("quote and backslash") << "a\"b\\c" << "title=ilike.*a\"b\\\\c*"
                                             << "id=in.(\"a\\\"b\\\\c\")"
                                             << "or=(title.eq.\"a\\\"b\\\\c\")";
        // Percent and underscore are wildcards in like patterns only, so they gain a backslash
        // there and stay untouched in equality and lists.
        QTest::newRow("like wildcards") << "50%_off" << "title=ilike.*50\\%\\_off*"
                                        << "id=in.(\"50%_off\")" << "or=(title.eq.\"50%_off\")";
        QTest::newRow("unicode") << "Ŋanda ✓" << "title=ilike.*Ŋanda ✓*" << "id=in.(\"Ŋanda ✓\")"
                                 << "or=(title.eq.\"Ŋanda ✓\")";
        // The ampersand and the hash would end the parameter or the query if they were written
        // raw; getting a single parameter back shows that they were encoded.
        QTest::newRow("url delimiters") << "a&select=*#+00:00" << "title=imatch.a\\&select\\=\\*\\#\\+00\\:00"
                                        << "id=in.(\"a&select=*#+00:00\")"
                                        << "or=(title.eq.\"a&select=*#+00:00\")";
    }

    void hostileValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, topLevelLike);
        QFETCH(QString, inList);
        QFETCH(QString, inTree);
        // The same value goes through the three places with different escaping rules. Comparing
        // the whole list also catches an extra parameter split off from the value.
        QCOMPARE(parameters(m_client->from("t").ilikeContains("title", value).url()),
                 QStringList { topLevelLike });
        QCOMPARE(parameters(m_client->from("t").in("id", { value }).url()), QStringList { inList });
        QCOMPARE(parameters(m_client->from("t").anyOf({ Condition::eq("title", value) }).url()),
                 QStringList { inTree });
    }

    // Nothing the server would read as a separator or a space stays raw.
    void percentEncoding()
    {
        // A raw plus in a query is commonly decoded as a blank, which would spoil the time zone
        // offset, so it has to go out as %2B.
        const QUrl url = m_client->from("t").eq("at", "2026-01-01T00:00:00+00:00").eq("q", "a&b=c d#e").url();
        const QString raw = url.toString(QUrl::FullyEncoded);
        QVERIFY2(raw.endsWith("?at=eq.2026-01-01T00%3A00%3A00%2B00%3A00&q=eq.a%26b%3Dc%20d%23e"),
                 qPrintable(raw));
    }

    void realtimeFilters_data()
    {
        QTest::addColumn<Condition>("condition");
        QTest::addColumn<QString>("filter");
        QTest::newRow("number") << Condition::eq("show_id", 42) << "show_id=eq.42";
        // Unlike in groups, text is quoted here only if it needs it: a plain address stays bare,
        // while a comma, a closing parenthesis or a blank at an end brings quotes.
        QTest::newRow("plain text") << Condition::eq("email", "ann@example.com") << "email=eq.ann@example.com";
        QTest::newRow("text with a comma") << Condition::neq("name", "a,b") << "name=neq.\"a,b\"";
        QTest::newRow("blank at an end") << Condition::eq("name", " a") << "name=eq.\" a\"";
        QTest::newRow("list") << Condition::in("id", { 1, "x)" }) << "id=in.(1,\"x)\")";
        // Conditions that the change feed cannot express yield an empty string, which a caller can
        // tell apart from a real filter. Negation counts as one of them, even on a plain equality.
        QTest::newRow("not understood there") << Condition::ilikeContains("name", "a") << "";
        QTest::newRow("negated") << Condition::eq("id", 1).negated() << "";
    }

    void realtimeFilters()
    {
        QFETCH(Condition, condition);
        QFETCH(QString, filter);
        QCOMPARE(condition.realtimeFilter(), filter);
    }

private:
    QTemporaryDir m_dir;
    QNetworkAccessManager m_network;
    // Declared after the network manager whose pointer it receives, so it is destroyed before it.
    std::unique_ptr<SupabaseClient> m_client;
};


QTEST_GUILESS_MAIN(QueryUrlsTest)
#include "tst_query_urls.moc"
