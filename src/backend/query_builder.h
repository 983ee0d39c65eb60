#pragma once

#include "backend_error.h"
#include "condition.h"
#include "http_transport.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <utility>

namespace backend {

class SupabaseClient;

struct OrderBy
{
    bool ascending = false;
    bool nullsFirst = false;
    // The embedded resource whose rows are ordered ("seasons",
    // "seasons.episodes"); empty for the top-level rows.
    QString referencedTable {};
};

struct UpsertOptions
{
    // Columns of the unique constraint to merge on; empty = the primary key.
    QString onConflict {};
    bool ignoreDuplicates = false;
};

// One request to the REST table interface, written as table, select,
// filters, orderings and row window, then run by one of the awaitable
// endings (rows, single, maybeSingle, count, value, execute). Each ending
// copies what it needs, so the builder may be a temporary.
//
// Column names, select strings and embed paths come from code; every value
// is quoted by the builder. Failures throw BackendError.
class QueryBuilder
{
public:
    QueryBuilder(QPointer<SupabaseClient> client, QString resourcePath);

    QueryBuilder &select(const QString &columns);

    QueryBuilder &where(const Condition &condition, const QString &referencedTable = {});
    QueryBuilder &whereNot(const Condition &condition, const QString &referencedTable = {});
    QueryBuilder &eq(const QString &column, const QVariant &value);
    QueryBuilder &neq(const QString &column, const QVariant &value);
    QueryBuilder &gt(const QString &column, const QVariant &value);
    QueryBuilder &gte(const QString &column, const QVariant &value);
    QueryBuilder &lt(const QString &column, const QVariant &value);
    QueryBuilder &lte(const QString &column, const QVariant &value);
    QueryBuilder &in(const QString &column, const QVariantList &values);
    QueryBuilder &is(const QString &column, Condition::IsValue value);
    QueryBuilder &notNull(const QString &column);
    QueryBuilder &ilike(const QString &column, const LikePattern &pattern);
    QueryBuilder &ilikeContains(const QString &column, const QString &text);
    QueryBuilder &contains(const QString &column, const QVariantList &elements);
    QueryBuilder &containsJson(const QString &column, const QVariant &json);
    QueryBuilder &textSearch(const QString &column, const QString &query,
                             Condition::TextSearch type = Condition::TextSearch::Plain,
                             const QString &config = {});
    // or=(...): at least one of the conditions holds.
    QueryBuilder &anyOf(QList<Condition> conditions, const QString &referencedTable = {});

    // Several orderings apply in the order given.
    QueryBuilder &order(const QString &column, const OrderBy &how = {});
    QueryBuilder &limit(int count, const QString &referencedTable = {});
    // Rows from..to of the result, counted from 0, both included.
    QueryBuilder &range(int from, int to, const QString &referencedTable = {});
    // The request fails with a time-out BackendError when it takes longer;
    // without one the client's default limit applies.
    QueryBuilder &timeout(std::chrono::milliseconds limit);
    // The request is aborted when the owner is destroyed (the ending then
    // throws a "canceled" BackendError); without one it belongs to the client.
    QueryBuilder &ownedBy(QObject *owner);

    // Writes. Updates and deletes are refused without a filter.
    QueryBuilder &insert(const QVariant &rowOrRows);
    QueryBuilder &upsert(const QVariant &rowOrRows, const UpsertOptions &options = {});
    QueryBuilder &update(const QVariantMap &values);
    QueryBuilder &remove();

    // The rows read, or written (then returned by the back end).
    QCoro::Task<QVariantList> rows() const;
    // Exactly one row; otherwise BackendError with code PGRST116 (406).
    QCoro::Task<QVariantMap> single() const;
    // One row or none; more than one fails like single().
    QCoro::Task<std::optional<QVariantMap>> maybeSingle() const;
    // The exact number of matching rows, without reading them.
    QCoro::Task<qint64> count() const;
    // The answer's JSON as it comes (a function's scalar result); null when empty.
    QCoro::Task<QVariant> value() const;
    // Runs a write without asking for the rows back.
    QCoro::Task<> execute() const;

    // The address the read would use; for logs and tests.
    QUrl url() const;

    friend class SupabaseClient;

private:
    enum class Action { Read, Insert, Upsert, Update, Delete, Call };
    enum class Ending { Rows, Single, Count, Value, Minimal };

    struct Prepared
    {
        HttpCall call;
        std::optional<BackendError> refusal;
    };

    static QueryBuilder call(QPointer<SupabaseClient> client, const QString &function,
                             const QVariantMap &arguments);

    Prepared prepare(Ending ending) const;
    QString queryString() const;
    using Parameters = QList<std::pair<QString, QString>>;
    static void setParameter(Parameters &parameters, const QString &key, const QString &value,
                             bool append);
    QueryBuilder &write(Action action, const QVariant &body);

    static QCoro::Task<HttpReply> run(QPointer<SupabaseClient> client, Prepared prepared);
    static QCoro::Task<QVariantList> runRows(QPointer<SupabaseClient> client, Prepared prepared);
    static QCoro::Task<QVariantMap> runSingle(QPointer<SupabaseClient> client, Prepared prepared);
    static QCoro::Task<std::optional<QVariantMap>> runMaybeSingle(QPointer<SupabaseClient> client,
                                                                  Prepared prepared);
    static QCoro::Task<qint64> runCount(QPointer<SupabaseClient> client, Prepared prepared);
    static QCoro::Task<QVariant> runValue(QPointer<SupabaseClient> client, Prepared prepared);
    static QCoro::Task<> runMinimal(QPointer<SupabaseClient> client, Prepared prepared);

    QPointer<SupabaseClient> m_client;
    QString m_resourcePath; // "rest/v1/<table>" or "rest/v1/rpc/<function>"
    Action m_action = Action::Read;
    QString m_select;
    Parameters m_filters;
    Parameters m_orders; // per embed path
    Parameters m_window; // limit and offset, per embed path
    QVariant m_body;
    UpsertOptions m_upsert;
    std::chrono::milliseconds m_timeout { 0 };
    QPointer<QObject> m_owner;
};

} // namespace backend
