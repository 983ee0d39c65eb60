#pragma once

#include "backend_error.h"
#include "condition.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace backend {

class RealtimeChannel;
class SupabaseClient;

// A live query of one table: the whole current set of rows the user may
// read, delivered with rowsChanged() once subscribed and again after every
// change, keyed by the primary key and ordered by one column (nulls last).
//
// It subscribes first and reads second: changes that arrive while the first
// read (or the read after a reconnect) is on its way are kept and applied to
// its result, so none is lost. A failed read or a channel failure ends the
// stream with failed(); a dropped connection does not (it rejoins and reads
// again). Destroying the stream ends the subscription.
class TableStream : public QObject
{
    Q_OBJECT
public:
    struct Spec
    {
        QString table;
        QStringList primaryKey;
        QString orderBy;
        bool ascending = false;
        std::optional<Condition> filter;
    };

    ~TableStream() override;

    QVariantList rows() const;
    bool hasFailed() const { return m_failed; }

Q_SIGNALS:
    void rowsChanged(const QVariantList &rows);
    void failed(const backend::BackendError &error);

private:
    friend class SupabaseClient;
    TableStream(SupabaseClient *client, Spec spec);

    QCoro::Task<> readSnapshot();
    void onChange(const QVariantMap &data);
    void apply(const QVariantMap &data);
    void upsertRow(const QVariantMap &row);
    void removeRow(const QVariantMap &keyColumns);
    QString keyOf(const QVariantMap &row) const;
    void sortAndEmit();
    void fail(const BackendError &error);

    QPointer<SupabaseClient> m_client;
    Spec m_spec;
    std::unique_ptr<RealtimeChannel> m_channel;
    QList<QVariantMap> m_rows;
    QList<QVariantMap> m_pending; // changes that came while a read was running
    bool m_synced = false;
    bool m_failed = false;
    quint64 m_readGeneration = 0;
};

} // namespace backend
