#pragma once

#include "db/schema.h"
#include "rest/filter_syntax.h"
#include "rest/query_string.h"
#include "rest/select_syntax.h"
#include "rest/text_search.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

namespace localbackend {

// How an embedded table joins its parent.
struct Relationship {
    const TableDef *child = nullptr;
    QString parentColumn;
    QString childColumn;
    bool toOne = false;
};

// A filter compiled against a table: names resolved, literals typed.
struct Condition {
    enum class Kind { Column, EmbedNull, Tree };
    Kind kind = Kind::Column;
    bool negated = false;

    const ColumnDef *column = nullptr;
    FilterOp op = FilterOp::Eq;
    QJsonValue operand;
    QList<QJsonValue> list;
    QString pattern;
    std::shared_ptr<const QRegularExpression> regex;   // match, imatch
    QString isValue;
    std::shared_ptr<const TextSearchQuery> textQuery;

    QString embedKey;       // EmbedNull: output key of the embedded resource
    bool expectNull = true;

    bool conjunction = true;
    std::vector<Condition> children;
};

struct OrderKey {
    const ColumnDef *column = nullptr;
    bool descending = false;
    bool nullsFirst = false;
};

struct OutputItem {
    enum class Kind { AllColumns, Column, Embed };
    Kind kind = Kind::Column;
    const ColumnDef *column = nullptr;
    QString key;
    int embedIndex = -1;
};

// One level of a read: the root table or an embedded one.
struct ReadNode {
    const TableDef *table = nullptr;
    Relationship relation;
    QString outputKey;
    bool inner = false;
    bool hidden = false;
    QList<OutputItem> output;
    std::vector<ReadNode> embeds;
    std::vector<Condition> conditions;
    QList<OrderKey> orders;
    std::optional<qint64> limit;
    std::optional<qint64> offset;
};

// The reserved parameters that are not part of the read itself.
struct WriteParams {
    std::optional<QStringList> columns;
    QStringList onConflict;
};

// Builds the plan of a request; throws RestError for unknown names and bad syntax.
ReadNode planRead(const TableDef &table, const QueryPairs &params, WriteParams *writeParams = nullptr);

// A filter as realtime bindings write it ("column=op.value"), on the root table only.
Condition planSingleFilter(const TableDef &table, const QString &column, const QString &opExpr);

} // namespace localbackend
