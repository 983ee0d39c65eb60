#pragma once

#include "core/claims.h"
#include "db/table_store.h"
#include "rest/read_plan.h"

#include <QHash>
#include <QJsonArray>

#include <optional>

namespace localbackend {

// Runs read plans over the rows a caller may see: policies first, then
// embeds, filters, inner joins, ordering, windows and the output shape.
class ReadEngine {
public:
    ReadEngine(const TableStore &store, const Claims &claims);

    struct Page {
        QJsonArray rows;
        qint64 total = 0;   // rows before the window
    };
    // The window comes from the caller (query parameters and Range header).
    Page run(const ReadNode &root, qint64 offset, std::optional<qint64> limit);

    // Shapes given rows with the plan's select (embeds included), without filtering them.
    QJsonArray shape(const ReadNode &root, const QList<QJsonObject> &rows);

    // The same evaluation realtime uses for a single row.
    static std::optional<bool> evaluate(const Condition &condition, const QJsonObject &row,
                                        const QHash<QString, QJsonValue> &embeds = {});

private:
    struct Evaluated {
        QJsonObject row;
        QHash<QString, QJsonValue> embeds;
    };

    const QList<QJsonObject> &visibleRows(const TableDef &table);
    QList<Evaluated> evaluateLevel(const ReadNode &node, const QList<QJsonObject> &candidates,
                                   bool applyConditions);
    QJsonValue embedFor(const ReadNode &child, const QJsonObject &parentRow);
    QJsonObject project(const ReadNode &node, const Evaluated &item) const;

    const TableStore &m_store;
    Claims m_claims;
    QHash<QString, QList<QJsonObject>> m_visible;
    QHash<const ReadNode *, QHash<QString, QList<QJsonObject>>> m_groups;
};

} // namespace localbackend
