#pragma once

#include "access/access_rules.h"
#include "core/claims.h"
#include "db/change_feed.h"
#include "db/table_store.h"
#include "rest/read_plan.h"
#include "rest/request_limits.h"

#include <QJsonObject>
#include <QList>

namespace localbackend {

enum class Resolution { None, MergeDuplicates, IgnoreDuplicates };

// Inserts, upserts, updates and deletes rows with the checks Postgres makes:
// privileges, row policies, not-null, unique and foreign-key constraints.
// Runs inside the caller's transaction and records the changes it made.
class WriteEngine {
public:
    WriteEngine(TableStore &store, const Claims &claims, RequestBudget &budget)
        : m_store(store), m_claims(claims), m_budget(budget) {}

    struct InsertOptions {
        std::optional<QStringList> columns;
        QStringList onConflict;
        Resolution resolution = Resolution::None;
        bool missingDefault = false;
    };
    QList<QJsonObject> insert(const TableDef &table, const QJsonValue &body, const InsertOptions &options);
    // Both refuse a plan without filters on the table itself, as the hosted
    // service does, whoever asks.
    QList<QJsonObject> update(const TableDef &table, const ReadNode &plan, const QJsonValue &body);
    QList<QJsonObject> remove(const TableDef &table, const ReadNode &plan);

    const QList<RowChange> &changes() const { return m_changes; }

private:
    QJsonObject convertPayload(const TableDef &table, const QJsonObject &payload,
                               const QStringList &columns, bool missingAsDefault) const;
    void checkRow(const TableDef &table, const QJsonObject &row, const QJsonValue &selfKey) const;
    QList<QJsonObject> matchingRows(const TableDef &table, const ReadNode &plan, Command command) const;
    void removeRow(const TableDef &table, const QJsonObject &row);
    void record(const TableDef &table, RowChange::Type type, const QJsonObject &record,
                const QJsonObject &oldRecord);

    TableStore &m_store;
    Claims m_claims;
    RequestBudget &m_budget;
    QList<RowChange> m_changes;
};

} // namespace localbackend
