/*
 * Builds the catalogue queries of the filter screens and sifts the returned rows by genre. The
 * query functions only put a query together; the caller runs it. VJs are filtered in the query,
 * genres afterwards on the fetched rows, through keptBy(), keepsGenre() and genreName(), because a
 * genre entry can come in several forms.
 */
#include "filter_queries.h"

#include "backend/supabase_client.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace filterqueries {

namespace {

const QString published = QStringLiteral("published");
const QString createdAt = QStringLiteral("created_at");

// With ofSeries the genre is read from the row's "series" map, yet the whole season row is kept.
// The order of the rows is preserved.
QVariantList keptBy(const QVariantList &rows, const QStringList &chosen, bool ofSeries)
{
    if (chosen.isEmpty())
        return rows;
    QVariantList kept;
    for (const QVariant &row : rows) {
        QVariantMap title = row.toMap();
        if (ofSeries)
            title = title.value(QStringLiteral("series")).toMap();
        if (keepsGenre(title.value(QStringLiteral("genre")), chosen))
            kept.append(row);
    }
    return kept;
}

} // namespace

backend::QueryBuilder newestFilms(backend::SupabaseClient &client, int count)
{
    backend::QueryBuilder query = client.from(QStringLiteral("movies"));
    query.select(QStringLiteral("*, vj: vjs (name)")).eq(published, true).order(createdAt).limit(count);
    return query;
}

backend::QueryBuilder namesOf(backend::SupabaseClient &client, const QString &table)
{
    backend::QueryBuilder query = client.from(table);
    query.select(QStringLiteral("id, name")).order(QStringLiteral("name"), { .ascending = true });
    return query;
}

backend::QueryBuilder films(backend::SupabaseClient &client, const QVariantList &vjIds)
{
    backend::QueryBuilder query = client.from(QStringLiteral("movies")).select(QStringLiteral("*, vj: vjs (name)"));
    // An empty list means no VJ condition at all, not a match with none.
    if (!vjIds.isEmpty())
        query.in(QStringLiteral("vj"), vjIds);
    query.eq(published, true).order(createdAt);
    return query;
}

backend::QueryBuilder seasons(backend::SupabaseClient &client, const QVariantList &vjIds)
{
    // The inner embed leaves out the seasons whose series does not match.
    backend::QueryBuilder query = client.from(QStringLiteral("seasons"))
                                          .select(QStringLiteral("*, series!inner(*, vj: vjs (name))"));
    if (!vjIds.isEmpty())
        query.in(QStringLiteral("series.vj"), vjIds);
    // Both flags are needed: a published season can belong to an unpublished series.
    query.eq(published, true).eq(QStringLiteral("series.published"), true).order(createdAt);
    return query;
}

// A map, the text {"name":"Drama"} and the text " Drama " all give names to compare, here "Drama"
// for the last two. An object without a "name" gives an empty string.
QString genreName(const QVariant &entry)
{
    if (entry.typeId() == QMetaType::QVariantMap)
        return entry.toMap().value(QStringLiteral("name")).toString();
    const QString text = entry.toString().trimmed();
    if (text.startsWith(QLatin1Char('{'))) {
        // Text that starts with a brace but is not a JSON object falls through and counts as a
        // plain name.
        const QJsonDocument decoded = QJsonDocument::fromJson(text.toUtf8());
        if (decoded.isObject())
            return decoded.object().value(QStringLiteral("name")).toString();
    }
    return text;
}

bool keepsGenre(const QVariant &genre, const QStringList &chosen)
{
    if (chosen.isEmpty())
        return true;
    // Titles without genre entries pass every choice, so missing data does not hide them.
    const QVariantList entries = genre.toList();
    if (entries.isEmpty())
        return true;
    for (const QVariant &entry : entries) {
        // One match is enough: chosen "Drama" and "Action" keep a title that has either. Case
        // matters.
        if (chosen.contains(genreName(entry)))
            return true;
    }
    return false;
}

QVariantList filmsOfGenres(const QVariantList &rows, const QStringList &chosen)
{
    return keptBy(rows, chosen, false);
}

QVariantList seasonsOfGenres(const QVariantList &rows, const QStringList &chosen)
{
    // Seasons are judged by the genre of their series.
    return keptBy(rows, chosen, true);
}

} // namespace filterqueries
