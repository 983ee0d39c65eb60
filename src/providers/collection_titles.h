#pragma once

#include "backend/query_builder.h"

#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace backend {
class SupabaseClient;
}

// How a curated collection (a row of `collections` with its
// "collections_content") selects its titles.
namespace catalogue {

// Hand-picked rows: "content_type" "featured", missing or empty.
bool isFeatured(const QVariantMap &collection);

// The "content_id" values of the embedded "collections_content", in the
// order delivered, missing values left out.
QVariantList collectionContentIds(const QVariantMap &collection);

// The query of the collection's titles by its kind, newest first, without a
// row window; none when the collection has no titles: a kind this client
// does not know, a category or VJ row without "content_type_id", a featured
// row without `featuredIds` (the ids it asks for).
std::optional<backend::QueryBuilder> collectionTitles(backend::SupabaseClient &client,
                                                      const QVariantMap &collection,
                                                      const QVariantList &featuredIds);

} // namespace catalogue
