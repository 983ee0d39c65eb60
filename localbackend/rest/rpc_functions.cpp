/*
 * Runs a named procedure against the table store. call() matches the name and the exact set of
 * arguments before it hands over to the procedure's own method, and whatever does not match ends
 * as a PGRST202 error with status 404.
 */
#include "rest/rpc_functions.h"

#include "db/value_codec.h"
#include "rest/rest_error.h"

#include <QJsonObject>
#include <QStringList>

namespace localbackend {

namespace {

RestError functionNotFound(const QString &name, const QStringList &arguments, const QString &signature)
{
    RestError e;
    e.httpStatus = 404;
    e.code = QStringLiteral("PGRST202");
    e.message = QStringLiteral("Could not find the function public.%1(%2) in the schema cache")
                    .arg(name, arguments.join(QStringLiteral(", ")));
    e.details = QStringLiteral("Searched for the function public.%1 with parameters %2 or with a "
                               "single unnamed json/jsonb parameter, but no matches were found in "
                               "the schema cache.")
                    .arg(name, arguments.join(QStringLiteral(", ")));
    // The signature is empty when the name itself is unknown, so the hint appears just for a known
    // function called with the wrong arguments.
    if (!signature.isEmpty())
        e.hint = QStringLiteral("Perhaps you meant to call the function public.%1").arg(signature);
    return e;
}

} // namespace

QJsonValue RpcFunctions::call(const QString &name, const QJsonValue &arguments, const Claims &)
{
    // A body that is not an object becomes an empty one here and so counts as a call without
    // arguments.
    const QJsonObject args = arguments.toObject();
    if (name == QStringLiteral("increment_views")) {
        if (args.keys() != QStringList{QStringLiteral("movie_id")})
            throw functionNotFound(name, args.keys(), QStringLiteral("increment_views(movie_id)"));
        return incrementViews(args);
    }
    throw functionNotFound(name, args.keys(), QString());
}

QJsonValue RpcFunctions::incrementViews(const QJsonObject &arguments)
{
    const TableDef &movies = *Schema::instance().table(QStringLiteral("movies"));
    const QJsonValue id = values::fromBody(arguments.value(QStringLiteral("movie_id")), *movies.column(QStringLiteral("id")));
    // A null id can match no row, so the call ends quietly, as it does for an id that is not in
    // the table.
    if (id.isNull())
        return QJsonValue::Undefined;
    if (const auto row = m_store.readByKey(movies, id)) {
        // toInteger() gives 0 for a null, so a row without a count goes to 1, and 41 goes to 42.
        const qint64 views = row->value(QStringLiteral("views")).toInteger();
        m_store.update(movies, id, QJsonObject{{QStringLiteral("views"), views + 1}});
    }
    return QJsonValue::Undefined;
}

} // namespace localbackend
