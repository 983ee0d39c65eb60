/*
 * Keeps a local copy of a table's rows in step with the server. Each subscription of the channel
 * starts a snapshot read; changes that arrive meanwhile wait in m_pending and are applied on top
 * of the result, while later ones are applied at once. Both paths end in sortAndEmit(), which
 * delivers the whole list. fail() ends the stream for good, and a read still running then drops
 * its result.
 */
#include "table_stream.h"

#include "filter_syntax.h"
#include "realtime_channel.h"
#include "supabase_client.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>

namespace backend {

namespace {

const QString realtimeErrorCode = QStringLiteral("realtime_error");

QJsonArray bindingsFor(const TableStream::Spec &spec, const QString &filter)
{
    QJsonObject binding { { QStringLiteral("event"), QStringLiteral("*") },
                          { QStringLiteral("schema"), QStringLiteral("public") },
                          { QStringLiteral("table"), spec.table } };
    // Without a filter the member is left out, and the binding names the whole table.
    if (!filter.isEmpty())
        binding.insert(QStringLiteral("filter"), filter);
    return { binding };
}

// The counter is shared by all streams, so two streams of one table get different topics: the
// first two on "films" end in films:1 and films:2.
QString nextTopic(const QString &table)
{
    static quint64 counter = 0;
    return QStringLiteral("realtime:public:%1:%2").arg(table).arg(++counter);
}

// Numbers by value, everything else as text; missing values after the rest
// whichever the direction, as the REST read orders them.
bool before(const QVariant &a, const QVariant &b, bool ascending)
{
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    if (aNull || bNull)
        return !aNull && bNull;
    int order;
    // As numbers 9 comes before 10, as text "10" would come before "9"; when just one side is a
    // number, both are compared as text.
    if (syntax::isNumber(a) && syntax::isNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        order = x < y ? -1 : x > y ? 1 : 0;
    } else {
        order = QString::compare(a.toString(), b.toString());
    }
    return ascending ? order < 0 : order > 0;
}

} // namespace

TableStream::TableStream(SupabaseClient *client, Spec spec)
    : m_client(client), m_spec(std::move(spec))
{
    const QString filter = m_spec.filter ? m_spec.filter->realtimeFilter() : QString();
    if (m_spec.filter && filter.isEmpty()) {
        // Waits for the event loop, because nobody can have connected to failed() while the
        // constructor is still running.
        QTimer::singleShot(0, this, [this] {
            fail(BackendError(0, realtimeErrorCode,
                              QStringLiteral("A stream filter must be a comparison or an in-list")));
        });
        return;
    }
    m_channel = std::make_unique<RealtimeChannel>(&client->realtime(), nextTopic(m_spec.table),
                                                  bindingsFor(m_spec, filter));
    // The signals are connected before subscribe(), so that none it leads to is missed. Every
    // further subscribed signal starts a fresh read.
    connect(m_channel.get(), &RealtimeChannel::subscribed, this, [this] { readSnapshot(); });
    connect(m_channel.get(), &RealtimeChannel::postgresChange, this, &TableStream::onChange);
    connect(m_channel.get(), &RealtimeChannel::failed, this,
            [this](const QString &reason) { fail(BackendError(0, realtimeErrorCode, reason)); });
    m_channel->subscribe();
}

TableStream::~TableStream() = default;

QVariantList TableStream::rows() const
{
    QVariantList rows;
    rows.reserve(m_rows.size());
    for (const QVariantMap &row : m_rows)
        rows.append(row);
    return rows;
}

QCoro::Task<> TableStream::readSnapshot()
{
    QPointer<TableStream> self(this);
    // Numbers this read, so that a newer one overrides it. If the channel subscribes again during
    // read 1, read 2 raises the member to 2; read 1 then finds 1 != 2 and leaves without touching
    // the rows or the pending changes, which belong to read 2.
    const quint64 generation = ++m_readGeneration;
    // What came before this read is in its result.
    m_synced = false;
    m_pending.clear();
    if (!m_client) {
        fail(BackendError(0, BackendError::NotConfiguredCode, QStringLiteral("The back-end client is gone")));
        co_return;
    }

    QueryBuilder query = m_client->from(m_spec.table).select(QStringLiteral("*")).ownedBy(this);
    if (m_spec.filter)
        query.where(*m_spec.filter);
    if (!m_spec.orderBy.isEmpty())
        query.order(m_spec.orderBy, { .ascending = m_spec.ascending });

    QVariantList snapshot;
    // The error is carried out of the try block, so that it too passes the check below: the stream
    // may have been destroyed during the wait, and an outdated read must not end it.
    std::optional<BackendError> failure;
    try {
        snapshot = co_await query.rows();
    } catch (const BackendError &error) {
        failure = error;
    }
    if (!self || generation != m_readGeneration || m_failed)
        co_return;
    if (failure) {
        fail(*failure);
        co_return;
    }
    m_rows.clear();
    for (const QVariant &row : std::as_const(snapshot))
        m_rows.append(row.toMap());
    // A change the snapshot already contains does no harm by being applied again: rows are matched
    // by key, so it replaces its row instead of adding a second.
    for (const QVariantMap &change : std::as_const(m_pending))
        apply(change);
    m_pending.clear();
    m_synced = true;
    sortAndEmit();
}

void TableStream::onChange(const QVariantMap &data)
{
    if (!m_synced) {
        m_pending.append(data);
        return;
    }
    apply(data);
    sortAndEmit();
}

void TableStream::apply(const QVariantMap &data)
{
    const QString type = data.value(QStringLiteral("type")).toString();
    const QVariantMap record = data.value(QStringLiteral("record")).toMap();
    const QVariantMap old = data.value(QStringLiteral("old_record")).toMap();
    if (type == QLatin1String("DELETE")) {
        // A deletion is matched by the key columns in the old record; the new record is not used.
        removeRow(old);
    } else if (type == QLatin1String("INSERT") || type == QLatin1String("UPDATE")) {
        // An update that changed the key replaces the row under its old key.
        if (!old.isEmpty() && keyOf(old) != keyOf(record))
            removeRow(old);
        upsertRow(record);
    }
}

// The separator keeps composite keys apart: the parts 1 and 23 must not give the same key as 12
// and 3. The specification has to name at least one column, since with none all rows would share
// the empty key.
QString TableStream::keyOf(const QVariantMap &row) const
{
    QStringList parts;
    for (const QString &column : m_spec.primaryKey)
        parts.append(syntax::json(row.value(column)));
    return parts.join(QChar(0x1f));
}

void TableStream::upsertRow(const QVariantMap &row)
{
    const QString key = keyOf(row);
    for (QVariantMap &existing : m_rows) {
        if (keyOf(existing) == key) {
            existing = row;
            return;
        }
    }
    m_rows.append(row);
}

void TableStream::removeRow(const QVariantMap &keyColumns)
{
    const QString key = keyOf(keyColumns);
    m_rows.removeIf([&](const QVariantMap &row) { return keyOf(row) == key; });
}

// The stable sort leaves rows with equal values in their present order. Without an order column
// the snapshot's order stays and new rows come last.
void TableStream::sortAndEmit()
{
    if (!m_spec.orderBy.isEmpty()) {
        const QString column = m_spec.orderBy;
        const bool ascending = m_spec.ascending;
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [&](const QVariantMap &a, const QVariantMap &b) {
                             return before(a.value(column), b.value(column), ascending);
                         });
    }
    emit rowsChanged(rows());
}

// The first failure counts and later ones are ignored. The signal goes out last, when the channel
// is already detached and the state is final.
void TableStream::fail(const BackendError &error)
{
    if (m_failed)
        return;
    m_failed = true;
    m_synced = false;
    if (m_channel) {
        m_channel->disconnect(this);
        // Not deleted here: this may run inside one of the channel's own signals.
        m_channel.release()->deleteLater();
    }
    emit failed(error);
}

} // namespace backend
