/*
 * Turns free search text into back-end conditions and ranks fetched titles against a query.
 * smartSearch() decides what the text means and returns a SmartSearch; its titles() then builds
 * the query for whichever table the caller names, so one interpretation serves several tables.
 * sortByRelevance() is independent of both and works on rows already in memory.
 */
#include "search_rules.h"

#include "catalogue_queries.h"

#include "backend/supabase_client.h"

#include <QRegularExpression>

#include <algorithm>

using backend::Condition;

namespace catalogue {

namespace {

// Checked in this order against the lower-cased text.
const QStringList genreWords = {
    QStringLiteral("action"),   QStringLiteral("comedy"),      QStringLiteral("drama"),
    QStringLiteral("horror"),   QStringLiteral("romance"),     QStringLiteral("thriller"),
    QStringLiteral("adventure"), QStringLiteral("animation"),  QStringLiteral("documentary"),
    QStringLiteral("fantasy"),  QStringLiteral("sci-fi"),      QStringLiteral("crime"),
    QStringLiteral("mystery"),  QStringLiteral("war"),         QStringLiteral("western"),
    QStringLiteral("musical"),  QStringLiteral("biography"),   QStringLiteral("history"),
    QStringLiteral("sport"),
};

// Genre lists hold display names ("Sci-Fi"), compared exactly.
QString displayName(const QString &word)
{
    // Capitalises each part between hyphens: "sci-fi" becomes "Sci-Fi" and "war" becomes "War".
    QStringList parts = word.split(u'-');
    for (QString &part : parts) {
        if (!part.isEmpty())
            part[0] = part[0].toUpper();
    }
    return parts.join(u'-');
}

QList<Condition> yearConditions(int year)
{
    return { Condition::gte(QStringLiteral("date"), QStringLiteral("%1-01-01").arg(year)),
             Condition::lt(QStringLiteral("date"), QStringLiteral("%1-01-01").arg(year + 1)) };
}

} // namespace

void sortByRelevance(QVariantList &titles, const QString &query)
{
    const QString q = query.toLower();
    auto lowered = [](const QVariant &title) {
        return title.toMap().value(QStringLiteral("title")).toString().toLower();
    };
    // Exact matches come first, then titles that start with the query, then the rest,
    // alphabetically within each group. For "dark" that gives "Dark", "Dark City", "A Dark Place".
    std::stable_sort(titles.begin(), titles.end(), [&](const QVariant &x, const QVariant &y) {
        const QString a = lowered(x);
        const QString b = lowered(y);
        if ((a == q) != (b == q))
            return a == q;
        if (a.startsWith(q) != b.startsWith(q))
            return a.startsWith(q);
        return a < b;
    });
}

backend::QueryBuilder SmartSearch::titles(backend::SupabaseClient &client, const QString &table) const
{
    backend::QueryBuilder query = client.from(table).select(select).eq(QStringLiteral("published"), true);
    for (const Condition &condition : conditions)
        query.where(condition);
    return query;
}

// Tries the meanings in a fixed order and stops at the first that fits: a year, a "vj " prefix, a
// known VJ name, a genre, and finally plain title words. Moving a step changes what ambiguous text
// finds.
QCoro::Task<SmartSearch> smartSearch(backend::SupabaseClient *client, QObject *owner, QString query)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString t = query.toLower().trimmed();
    SmartSearch search { titleSelect, {} };

    if (fourDigits.match(t).hasMatch()) {
        search.conditions = yearConditions(t.toInt());
        co_return search;
    }
    // The text is already trimmed, so "vj" with nothing after it does not match here and goes on
    // to the name look-up.
    if (t.startsWith(QLatin1String("vj "))) {
        // Without the inner join a filter on the embedded VJ would only blank
        // the "vj" of other titles instead of leaving them out.
        search.select = QStringLiteral("*, vj: vjs!inner (name)");
        search.conditions = { Condition::ilikeContains(QStringLiteral("vj.name"),
                                                       query.trimmed().mid(3).trimmed()) };
        co_return search;
    }
    const QVariantList vjs = co_await client->from(QStringLiteral("vjs"))
                                     .select(QStringLiteral("id, name"))
                                     .ilikeContains(QStringLiteral("name"), t)
                                     .limit(1)
                                     .ownedBy(owner)
                                     .rows();
    if (!vjs.isEmpty()) {
        search.conditions = { Condition::eq(QStringLiteral("vj"), vjs.first().toMap().value(QStringLiteral("id"))) };
        co_return search;
    }
    // Matches in both directions: "rom" finds "romance", and "action movies" finds "action". The
    // earliest word in the list wins, so "crime drama" becomes Drama.
    const auto genre = std::find_if(genreWords.begin(), genreWords.end(), [&](const QString &word) {
        return word.contains(t) || t.contains(word);
    });
    if (genre != genreWords.end()) {
        search.conditions = { Condition::contains(QStringLiteral("genre"), { displayName(*genre) }) };
        co_return search;
    }
    // A VJ whose name holds the text was looked for above, so the words are
    // only searched in the titles.
    for (const QString &word : t.split(u' ', Qt::SkipEmptyParts))
        search.conditions.append(Condition::ilikeContains(QStringLiteral("title"), word));
    // Reached only when no earlier meaning fitted; each word has added its own condition, so their
    // order in the title does not matter.
    co_return search;
}

} // namespace catalogue
