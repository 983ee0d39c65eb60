/*
 * Reads and writes the view counter of one row, found by table name and id, through the Supabase
 * client. Raising the count chains the two tasks, so it takes two requests.
 */
#include "view_counts.h"

#include "content_records.h"

#include "backend/supabase_client.h"

namespace catalogue {

namespace {

const QString viewsColumn = QStringLiteral("views");

} // namespace

QCoro::Task<qint64> readViews(backend::SupabaseClient *client, QString table, QVariant id)
{
    const QVariantMap row =
            co_await client->from(table).select(viewsColumn).eq(QStringLiteral("id"), id).single();
    co_return ContentRecords::count(row, viewsColumn);
}

QCoro::Task<> writeViews(backend::SupabaseClient *client, QString table, QVariant id, qint64 views)
{
    const QVariantMap values { { viewsColumn, views } };
    co_await client->from(table).update(values).eq(QStringLiteral("id"), id).execute();
}

QCoro::Task<qint64> raiseViews(backend::SupabaseClient *client, QString table, QVariant id)
{
    const qint64 views = co_await readViews(client, table, id) + 1;
    // A read that fails throws out of the co_await above, so nothing is written then.
    co_await writeViews(client, table, id, views);
    co_return views;
}

} // namespace catalogue
