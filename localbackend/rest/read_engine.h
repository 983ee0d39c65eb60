#pragma once

#include "core/claims.h"
#include "db/table_store.h"
#include "rest/read_plan.h"
#include "rest/request_limits.h"

#include <QHash>
#include <QJsonArray>

#include <optional>

namespace localbackend {

// Runs read plans over the rows a caller may see: policies first, then the
// filters that need no embed, the embeds that filters need, ordering and
// windows; only the rows that remain get their other embeds and the output
// shape. An embed is computed once per parent key and shared; its size still
// counts each time the answer holds it.
class ReadEngine {
public:
    ReadEngine(const TableStore &store, const Claims &claims, RequestBudget &budget);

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
    // An embed's value with the rows and bytes it adds to an answer.
    struct Embedded {
        QJsonValue value;
        qint64 rows = 0;
        qint64 bytes = 0;
    };
    struct Evaluated {
        QJsonObject row;
        QHash<QString, Embedded> embeds;
    };

    QList<QJsonObject> candidates(const ReadNode &root);
    const QList<QJsonObject> &visibleRows(const TableDef &table);
    QList<Evaluated> select(const ReadNode &node, const QList<QJsonObject> &candidates, qint64 offset,
                            std::optional<qint64> limit, qint64 *total);
    void addEmbeds(const ReadNode &node, Evaluated &item, bool forFiltersOnly);
    const Embedded &embedFor(const ReadNode &child, const QJsonObject &parentRow);
    Embedded project(const ReadNode &node, const Evaluated &item) const;

    const TableStore &m_store;
    Claims m_claims;
    RequestBudget &m_budget;
    QHash<QString, QList<QJsonObject>> m_visible;
    QHash<const ReadNode *, QHash<QString, QList<QJsonObject>>> m_groups;
    QHash<const ReadNode *, QHash<QString, Embedded>> m_embedded;
};

} // namespace localbackend
