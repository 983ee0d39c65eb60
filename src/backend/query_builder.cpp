/*
 * Collects one REST request step by step and runs it as a coroutine. The chained setters only fill
 * members; an ending such as rows() calls prepare(), which turns them into an HttpCall with URL,
 * verb, headers and body, and passes that to a static run function. run() does the sending and the
 * failure checks, and its callers decode the answer into rows, one row, a count or a value. The
 * last write call decides the action; filters, orderings and window stay in separate lists until
 * queryString() joins them.
 */
#include "query_builder.h"

#include "filter_syntax.h"
#include "supabase_client.h"

#include "platform/json_text.h"

#include <QJsonDocument>
#include <QSet>
#include <QStringList>

namespace backend {

QueryBuilder::QueryBuilder(QPointer<SupabaseClient> client, QString resourcePath)
    : m_client(std::move(client)), m_resourcePath(std::move(resourcePath))
{
}

QueryBuilder QueryBuilder::call(QPointer<SupabaseClient> client, const QString &function,
                                const QVariantMap &arguments)
{
    QueryBuilder builder(std::move(client), QStringLiteral("rest/v1/rpc/") + QString::fromLatin1(syntax::encode(function)));
    builder.m_action = Action::Call;
    // A map is a valid variant even when empty, so a call without arguments still sends {} as its
    // body.
    builder.m_body = arguments;
    return builder;
}

QueryBuilder &QueryBuilder::select(const QString &columns)
{
    m_select = syntax::compactSelect(columns);
    return *this;
}

QueryBuilder &QueryBuilder::where(const Condition &condition, const QString &referencedTable)
{
    // Appended without looking for an equal key, so gte and lt on one column both stay in the
    // query, and PostgREST joins repeated filters with AND.
    m_filters.append(condition.parameter(referencedTable));
    return *this;
}

QueryBuilder &QueryBuilder::whereNot(const Condition &condition, const QString &referencedTable)
{
    return where(condition.negated(), referencedTable);
}

// This and the shorthands down to textSearch() build a Condition and go through where() without a
// referenced table, so they filter the top-level rows.
QueryBuilder &QueryBuilder::eq(const QString &column, const QVariant &value)
{
    return where(Condition::eq(column, value));
}

QueryBuilder &QueryBuilder::neq(const QString &column, const QVariant &value)
{
    return where(Condition::neq(column, value));
}

QueryBuilder &QueryBuilder::gt(const QString &column, const QVariant &value)
{
    return where(Condition::gt(column, value));
}

QueryBuilder &QueryBuilder::gte(const QString &column, const QVariant &value)
{
    return where(Condition::gte(column, value));
}

QueryBuilder &QueryBuilder::lt(const QString &column, const QVariant &value)
{
    return where(Condition::lt(column, value));
}

QueryBuilder &QueryBuilder::lte(const QString &column, const QVariant &value)
{
    return where(Condition::lte(column, value));
}

QueryBuilder &QueryBuilder::in(const QString &column, const QVariantList &values)
{
    return where(Condition::in(column, values));
}

QueryBuilder &QueryBuilder::is(const QString &column, Condition::IsValue value)
{
    return where(Condition::is(column, value));
}

QueryBuilder &QueryBuilder::notNull(const QString &column)
{
    return whereNot(Condition::is(column, Condition::IsValue::Null));
}

QueryBuilder &QueryBuilder::ilike(const QString &column, const LikePattern &pattern)
{
    return where(Condition::ilike(column, pattern));
}

QueryBuilder &QueryBuilder::ilikeContains(const QString &column, const QString &text)
{
    return where(Condition::ilikeContains(column, text));
}

QueryBuilder &QueryBuilder::contains(const QString &column, const QVariantList &elements)
{
    return where(Condition::contains(column, elements));
}

QueryBuilder &QueryBuilder::containsJson(const QString &column, const QVariant &json)
{
    return where(Condition::containsJson(column, json));
}

QueryBuilder &QueryBuilder::textSearch(const QString &column, const QString &query,
                                       Condition::TextSearch type, const QString &config)
{
    return where(Condition::textSearch(column, query, type, config));
}

QueryBuilder &QueryBuilder::anyOf(QList<Condition> conditions, const QString &referencedTable)
{
    return where(Condition::anyOf(std::move(conditions)), referencedTable);
}

void QueryBuilder::setParameter(Parameters &parameters, const QString &key, const QString &value,
                                bool append)
{
    // At most one entry per key results. With append the new value joins the old one after a
    // comma, as orderings need; without it the new value replaces the old one, as limit and offset
    // need.
    for (auto &[existingKey, existingValue] : parameters) {
        if (existingKey == key) {
            existingValue = append ? existingValue + QLatin1Char(',') + value : value;
            return;
        }
    }
    parameters.append({ key, value });
}

namespace {

QString scoped(const QString &referencedTable, const char *name)
{
    return referencedTable.isEmpty() ? QLatin1String(name)
                                     : referencedTable + QLatin1Char('.') + QLatin1String(name);
}

} // namespace

QueryBuilder &QueryBuilder::order(const QString &column, const OrderBy &how)
{
    // Both suffixes are written out each time, since Postgres would put nulls first in a
    // descending order by default. With the default OrderBy, column year gives
    // year.desc.nullslast; a second order() on title adds ,title.desc.nullslast.
    const QString term = column + (how.ascending ? QStringLiteral(".asc") : QStringLiteral(".desc"))
            + (how.nullsFirst ? QStringLiteral(".nullsfirst") : QStringLiteral(".nullslast"));
    setParameter(m_orders, scoped(how.referencedTable, "order"), term, true);
    return *this;
}

QueryBuilder &QueryBuilder::limit(int count, const QString &referencedTable)
{
    setParameter(m_window, scoped(referencedTable, "limit"), QString::number(count), false);
    return *this;
}

QueryBuilder &QueryBuilder::range(int from, int to, const QString &referencedTable)
{
    // Both ends count, hence the + 1: 10 to 19 gives offset 10 and limit 10. The limit shares its
    // key with limit(), so whichever of the two is called last sets it.
    setParameter(m_window, scoped(referencedTable, "offset"), QString::number(from), false);
    setParameter(m_window, scoped(referencedTable, "limit"), QString::number(to - from + 1), false);
    return *this;
}

QueryBuilder &QueryBuilder::timeout(std::chrono::milliseconds limit)
{
    m_timeout = limit;
    return *this;
}

QueryBuilder &QueryBuilder::ownedBy(QObject *owner)
{
    m_owner = owner;
    return *this;
}

QueryBuilder &QueryBuilder::write(Action action, const QVariant &body)
{
    // Action and body change together, so a body from an earlier write cannot go out with a later
    // one; remove() passes an invalid variant and thereby clears it. Filters and selection stay.
    m_action = action;
    m_body = body;
    return *this;
}

QueryBuilder &QueryBuilder::insert(const QVariant &rowOrRows)
{
    return write(Action::Insert, rowOrRows);
}

QueryBuilder &QueryBuilder::upsert(const QVariant &rowOrRows, const UpsertOptions &options)
{
    m_upsert = options;
    return write(Action::Upsert, rowOrRows);
}

QueryBuilder &QueryBuilder::update(const QVariantMap &values)
{
    return write(Action::Update, values);
}

QueryBuilder &QueryBuilder::remove()
{
    return write(Action::Delete, {});
}

namespace {

// The union of the rows' keys, each quoted, for an array insert.
QString columnsOf(const QVariantList &rows)
{
    // The list keeps the order in which keys first appear, the set drops repeats: rows with keys
    // a, b and b, c give "a","b","c".
    QStringList columns;
    QSet<QString> seen;
    for (const QVariant &row : rows) {
        for (const QString &key : row.toMap().keys()) {
            if (!seen.contains(key)) {
                seen.insert(key);
                columns.append(syntax::quote(key));
            }
        }
    }
    return columns.join(QLatin1Char(','));
}

QByteArray jsonBody(const QVariant &body)
{
    return QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact);
}

} // namespace

QString QueryBuilder::queryString() const
{
    Parameters parameters;
    if (!m_select.isEmpty())
        parameters.append({ QStringLiteral("select"), m_select });
    parameters += m_filters;
    parameters += m_orders;
    parameters += m_window;
    if (m_action == Action::Upsert && !m_upsert.onConflict.isEmpty())
        parameters.append({ QStringLiteral("on_conflict"), m_upsert.onConflict });
    // PostgREST takes the columns of a bulk insert from this parameter, so rows may differ in
    // their keys. A single row, given as a map, goes without it.
    if ((m_action == Action::Insert || m_action == Action::Upsert)
        && m_body.typeId() == QMetaType::QVariantList)
        parameters.append({ QStringLiteral("columns"), columnsOf(m_body.toList()) });

    QStringList encoded;
    encoded.reserve(parameters.size());
    // Encoding happens here, once, with key and value apart: a & or = inside a value becomes %26
    // or %3D and cannot split the query. The result is ASCII, so Latin-1 loses nothing.
    for (const auto &[key, value] : parameters)
        encoded.append(QString::fromLatin1(syntax::encode(key) + '=' + syntax::encode(value)));
    return encoded.join(QLatin1Char('&'));
}

// Sends nothing: a refused write is noted in refusal and thrown by run(), so the failure reaches
// the caller through the awaited task. Without a client the URL stays empty, and run() reports
// that case.
QueryBuilder::Prepared QueryBuilder::prepare(Ending ending) const
{
    Prepared prepared;
    HttpCall &call = prepared.call;
    const QString query = queryString();
    if (m_client) {
        call.url = m_client->keys().endpoint(
                m_resourcePath + (query.isEmpty() ? QString() : QLatin1Char('?') + query));
    }
    call.timeout = m_timeout;
    call.owner = m_owner;

    QStringList prefer;
    switch (m_action) {
    case Action::Read:
        // HEAD asks for the headers alone, and runCount() needs nothing but Content-Range. Other
        // actions keep their verb even when counted.
        call.method = ending == Ending::Count ? "HEAD" : "GET";
        break;
    case Action::Insert:
    case Action::Upsert:
    case Action::Call:
        call.method = "POST";
        break;
    case Action::Update:
        call.method = "PATCH";
        break;
    case Action::Delete:
        call.method = "DELETE";
        break;
    }
    if (m_action == Action::Upsert) {
        prefer << (m_upsert.ignoreDuplicates ? QStringLiteral("resolution=ignore-duplicates")
                                             : QStringLiteral("resolution=merge-duplicates"));
    }
    // Writes state whether the written rows come back: an upsert ended by rows() sends
    // resolution=merge-duplicates,return=representation unless duplicates are ignored.
    if (m_action != Action::Read && m_action != Action::Call) {
        const bool wantsRows = ending == Ending::Rows || ending == Ending::Single
                || ending == Ending::Value;
        prefer << (wantsRows ? QStringLiteral("return=representation")
                             : QStringLiteral("return=minimal"));
    }
    if (ending == Ending::Count)
        prefer << QStringLiteral("count=exact");
    if (!prefer.isEmpty())
        call.headers.emplaceBack("Prefer", prefer.join(QStringLiteral(",")).toLatin1());
    // With this media type PostgREST answers one bare object and fails with 406 when the result is
    // not exactly one row, so runSingle() need not count rows.
    if (ending == Ending::Single)
        call.headers.emplaceBack("Accept", "application/vnd.pgrst.object+json");
    else
        call.headers.emplaceBack("Accept", "application/json");
    if (m_body.isValid()) {
        call.headers.emplaceBack("Content-Type", "application/json");
        call.body = jsonBody(m_body);
    }

    // Only filters count here: a select, an order or a limit does not let an update or delete
    // through.
    if ((m_action == Action::Update || m_action == Action::Delete) && m_filters.isEmpty()) {
        prepared.refusal = BackendError(0, BackendError::UnfilteredWriteCode,
                                        QStringLiteral("An update or delete needs a filter"));
    }
    return prepared;
}

QUrl QueryBuilder::url() const
{
    return prepare(Ending::Rows).call.url;
}

// The endings are plain functions, not coroutines: prepare() runs while the builder still exists,
// and the static run functions take their arguments by value, so no suspended frame points back to
// it.
QCoro::Task<QVariantList> QueryBuilder::rows() const
{
    return runRows(m_client, prepare(Ending::Rows));
}

QCoro::Task<QVariantMap> QueryBuilder::single() const
{
    return runSingle(m_client, prepare(Ending::Single));
}

QCoro::Task<std::optional<QVariantMap>> QueryBuilder::maybeSingle() const
{
    // Asks for a list, not for a single object, because the latter would make an empty result an
    // error instead of no row.
    return runMaybeSingle(m_client, prepare(Ending::Rows));
}

QCoro::Task<qint64> QueryBuilder::count() const
{
    return runCount(m_client, prepare(Ending::Count));
}

QCoro::Task<QVariant> QueryBuilder::value() const
{
    return runValue(m_client, prepare(Ending::Value));
}

QCoro::Task<> QueryBuilder::execute() const
{
    return runMinimal(m_client, prepare(Ending::Minimal));
}

namespace {

// Any JSON value the answer holds, scalars included; null for an empty answer.
QVariant decodeJson(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return {};
    const std::optional<QJsonValue> json = JsonText::read(body);
    if (!json)
        throw BackendError::invalidResponse(QStringLiteral("The answer is not JSON"));
    return json->toVariant();
}

QVariantList decodeRows(const HttpReply &reply)
{
    const QVariant json = decodeJson(reply.body);
    // An empty body counts as no rows; an object or a scalar throws below.
    if (!json.isValid())
        return {};
    if (json.typeId() != QMetaType::QVariantList)
        throw BackendError::invalidResponse(QStringLiteral("The answer is not a list of rows"));
    return json.toList();
}

BackendError notSingle(qsizetype rows)
{
    return BackendError(406, BackendError::NotSingleRowCode,
                        QStringLiteral("Cannot coerce the result to a single JSON object"),
                        QStringLiteral("The result contains %1 rows").arg(rows));
}

} // namespace

QCoro::Task<HttpReply> QueryBuilder::run(QPointer<SupabaseClient> client, Prepared prepared)
{
    // The refusal comes before the client check, and both before co_await, so in either case no
    // request leaves.
    if (prepared.refusal)
        throw *prepared.refusal;
    if (!client)
        throw BackendError(0, BackendError::NotConfiguredCode,
                           QStringLiteral("The back-end client is gone"));
    const HttpReply reply = co_await client->send(prepared.call);
    if (!reply.isSuccess())
        throw BackendError::fromReply(reply);
    co_return reply;
}

QCoro::Task<QVariantList> QueryBuilder::runRows(QPointer<SupabaseClient> client, Prepared prepared)
{
    const HttpReply reply = co_await run(client, prepared);
    co_return decodeRows(reply);
}

QCoro::Task<QVariantMap> QueryBuilder::runSingle(QPointer<SupabaseClient> client, Prepared prepared)
{
    const HttpReply reply = co_await run(client, prepared);
    const QVariant json = decodeJson(reply.body);
    if (json.typeId() != QMetaType::QVariantMap)
        throw BackendError::invalidResponse(QStringLiteral("The answer is not one row"));
    co_return json.toMap();
}

QCoro::Task<std::optional<QVariantMap>> QueryBuilder::runMaybeSingle(QPointer<SupabaseClient> client,
                                                                      Prepared prepared)
{
    const HttpReply reply = co_await run(client, prepared);
    const QVariantList rows = decodeRows(reply);
    if (rows.size() > 1)
        throw notSingle(rows.size());
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first().toMap();
}

QCoro::Task<qint64> QueryBuilder::runCount(QPointer<SupabaseClient> client, Prepared prepared)
{
    const HttpReply reply = co_await run(client, prepared);
    const QByteArray range = reply.header("Content-Range");
    bool ok = false;
    // Content-Range looks like 0-24/57, and the part after the slash, 57, is the total. If the
    // header is absent, lastIndexOf() gives -1, mid(0) is empty and the conversion fails; a total
    // of * fails too. Both end in the exception.
    const qint64 total = range.mid(range.lastIndexOf('/') + 1).toLongLong(&ok);
    if (!ok)
        throw BackendError::invalidResponse(QStringLiteral("The answer carries no row count"));
    co_return total;
}

QCoro::Task<QVariant> QueryBuilder::runValue(QPointer<SupabaseClient> client, Prepared prepared)
{
    const HttpReply reply = co_await run(client, prepared);
    co_return decodeJson(reply.body);
}

QCoro::Task<> QueryBuilder::runMinimal(QPointer<SupabaseClient> client, Prepared prepared)
{
    // The answer is dropped, but a failed status still throws out of run().
    co_await run(client, prepared);
}

} // namespace backend
