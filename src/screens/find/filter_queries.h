#pragma once

#include "backend/query_builder.h"

#include <QStringList>
#include <QVariantList>

namespace backend {
class SupabaseClient;
}

// The filter screens' questions to the catalogue and the genre test they
// apply to the answers.
namespace filterqueries {

// The newest published films with their VJ, for the tiles' backgrounds.
backend::QueryBuilder newestFilms(backend::SupabaseClient &client, int count);
// "id, name" of a table ("genres", "vjs"), by name.
backend::QueryBuilder namesOf(backend::SupabaseClient &client, const QString &table);
// Published films with their VJ, newest first; of those VJs when any are given.
backend::QueryBuilder films(backend::SupabaseClient &client, const QVariantList &vjIds);
// Published seasons of published series, each with its series and the
// series' VJ, newest first; of those VJs' series when any are given.
backend::QueryBuilder seasons(backend::SupabaseClient &client, const QVariantList &vjIds);

// The name a genre entry stands for: the "name" of an object, of the JSON
// text of one, else the entry's own trimmed text.
QString genreName(const QVariant &entry);
// A title is kept when no genre is chosen, when its genre list is empty or
// missing, or when one of its genres is one of the chosen names (exactly).
bool keepsGenre(const QVariant &genre, const QStringList &chosen);
// The film rows kept, by their own "genre"; the season rows, by their series'.
QVariantList filmsOfGenres(const QVariantList &rows, const QStringList &chosen);
QVariantList seasonsOfGenres(const QVariantList &rows, const QStringList &chosen);

} // namespace filterqueries
