#pragma once

#include "backend/condition.h"
#include "backend/query_builder.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <QCoro/QCoroTask>

namespace backend {
class SupabaseClient;
}

namespace catalogue {

// Titles equal to the query first, then titles that begin with it, then the
// rest in text order; "title" and the query compared lower-cased.
void sortByRelevance(QVariantList &titles, const QString &query);

// What the simple search makes of its text: a year, "vj <name>", a VJ's name,
// a genre word, or the words of a title.
struct SmartSearch
{
    QString select;
    QList<backend::Condition> conditions;

    // The table's published titles that match.
    backend::QueryBuilder titles(backend::SupabaseClient &client, const QString &table) const;
};

// Reads the VJs once (a request that `owner` owns) to see whether the text
// names one.
QCoro::Task<SmartSearch> smartSearch(backend::SupabaseClient *client, QObject *owner, QString query);

} // namespace catalogue
