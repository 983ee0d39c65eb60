/*
 * Carries out inserts, updates and deletes on one table on behalf of a caller. A request body is
 * converted to column values, then table privileges, row rules and constraints are checked before
 * the store is touched. Each row written or removed is also appended to m_changes through
 * record(), after the store call. update() and remove() share matchingRows() to choose their
 * targets, and insert() and update() share checkRow() for the constraints.
 */
#include "rest/write_engine.h"

#include "access/access_rules.h"
#include "db/timestamp.h"
#include "db/value_codec.h"
#include "rest/read_engine.h"
#include "rest/rest_error.h"

#include <QJsonArray>
#include <QSet>

namespace localbackend {

namespace {

RestError invalidBody(const QString &message)
{
    RestError e;
    e.code = QStringLiteral("PGRST102");
    e.message = message;
    return e;
}

RestError unknownColumn(const TableDef &table, const QString &column)
{
    RestError e;
    e.code = QStringLiteral("PGRST204");
    e.message = QStringLiteral("Could not find the '%1' column of '%2' in the schema cache")
                    .arg(column, table.name);
    return e;
}

// Refuses an update or delete without filters, which would otherwise reach each row that the
// caller may change.
void requireFilter(const ReadNode &plan, const char *command)
{
    if (!plan.conditions.empty())
        return;
    RestError e;
    e.code = QStringLiteral("21000");
    e.message = QStringLiteral("%1 requires a WHERE clause").arg(QLatin1String(command));
    throw e;
}

// Strings are shown bare, without the quotes of JSON, so that details read like "Key (id)=(5)".
QString keyText(const QJsonValue &v)
{
    return v.isString() ? v.toString() : values::jsonText(v);
}

QStringList objectKeys(const QJsonObject &object)
{
    return object.keys();
}

} // namespace

void WriteEngine::record(const TableDef &table, RowChange::Type type, const QJsonObject &recordRow,
                         const QJsonObject &oldRecord)
{
    // The entry keeps a pointer to the table definition, which must therefore outlive the list of
    // changes.
    m_changes.append(RowChange{&table, type, recordRow, oldRecord, timestamp::nowMicros()});
}

QJsonObject WriteEngine::convertPayload(const TableDef &table, const QJsonObject &payload,
                                        const QStringList &columns, bool missingAsDefault) const
{
    QJsonObject row;
    for (const QString &name : columns) {
        const ColumnDef *column = table.column(name);
        if (!column)
            throw unknownColumn(table, name);
        // With columns title and year and a payload holding just title, year is either left out,
        // so that a default can apply, or set to an explicit null.
        if (!payload.contains(name)) {
            if (!missingAsDefault)
                row.insert(name, QJsonValue::Null);
            continue;
        }
        row.insert(name, values::fromBody(payload.value(name), *column));
    }
    return row;
}


// selfKey is undefined for a new row. For an update it is the key the row had before the change,
// so that the row does not count as a duplicate of itself.
void WriteEngine::checkRow(const TableDef &table, const QJsonObject &row, const QJsonValue &selfKey) const
{
    for (const ColumnDef &c : table.columns) {
        // A new row may still lack its identity value at this point; an update may not set that
        // column to null if it is declared not null.
        const bool assignedLater = c.defaultKind == ColumnDefault::Identity && selfKey.isUndefined();
        if (c.notNull && row.value(c.name).isNull() && !assignedLater) {
            RestError e;
            e.code = QStringLiteral("23502");
            e.message = QStringLiteral("null value in column \"%1\" of relation \"%2\" violates not-null constraint")
                            .arg(c.name, table.name);
            throw e;
        }
    }
    const QStringList uniques = QStringList{table.primaryKey} + table.uniqueColumns;
    for (const QString &name : uniques) {
        const QJsonValue value = row.value(name);
        // Nulls never clash, so several rows may hold null in the same unique column.
        if (value.isNull())
            continue;
        // Looked up by the database, so a large insert stays linear.
        if (m_store.otherRowHolds(table, name, value, selfKey)) {
            RestError e;
            e.httpStatus = 409;
            e.code = QStringLiteral("23505");
            // Builds the constraint name in the Postgres manner: for table movies the key gives
            // "movies_pkey" and a unique column title gives "movies_title_key".
            e.message = QStringLiteral("duplicate key value violates unique constraint \"%1\"")
                            .arg(name == table.primaryKey ? table.name + QStringLiteral("_pkey")
                                                          : table.name + u'_' + name + QStringLiteral("_key"));
            e.details = QStringLiteral("Key (%1)=(%2) already exists.").arg(name, keyText(value));
            throw e;
        }
    }
    for (const ForeignKeyDef &fk : table.foreignKeys) {
        const QJsonValue value = row.value(fk.column);
        // A null foreign key refers to nothing and needs no target row.
        if (value.isNull())
            continue;
        const TableDef *target = Schema::instance().table(fk.refTable);
        if (!m_store.readByKey(*target, value)) {
            RestError e;
            e.httpStatus = 409;
            e.code = QStringLiteral("23503");
            e.message = QStringLiteral("insert or update on table \"%1\" violates foreign key constraint \"%2\"")
                            .arg(table.name, fk.name);
            e.details = QStringLiteral("Key (%1)=(%2) is not present in table \"%3\".")
                            .arg(fk.column, keyText(value), fk.refTable);
            throw e;
        }
    }
}

QList<QJsonObject> WriteEngine::insert(const TableDef &table, const QJsonValue &body,
                                       const InsertOptions &options)
{
    QList<QJsonObject> payloads;
    if (body.isObject()) {
        payloads << body.toObject();
    } else if (body.isArray()) {
        for (const QJsonValue &item : body.toArray()) {
            if (!item.isObject())
                throw invalidBody(QStringLiteral("All object keys must match"));
            payloads << item.toObject();
        }
    } else {
        throw invalidBody(QStringLiteral("Empty or invalid json"));
    }

    QStringList columns;
    // With an explicit column list the payload keys are not compared, and convertPayload() ignores
    // keys outside the list.
    if (options.columns) {
        columns = *options.columns;
    } else if (!payloads.isEmpty()) {
        columns = objectKeys(payloads.first());
        // Without a list the first object sets the columns and the others must have the same keys:
        // [{"a":1},{"a":1,"b":2}] is refused.
        const QSet<QString> expected(columns.begin(), columns.end());
        for (const QJsonObject &p : payloads) {
            const QStringList keys = objectKeys(p);
            if (QSet<QString>(keys.begin(), keys.end()) != expected)
                throw invalidBody(QStringLiteral("All object keys must match"));
        }
    }
    // Checked for the whole request before the loop, so an unknown column is reported before any
    // row is written, and even when there are no rows.
    for (const QString &name : columns)
        if (!table.column(name))
            throw unknownColumn(table, name);

    const bool anonymous = m_claims.role == Claims::Role::Anon;
    // Merging may turn an insert into an update, so it needs both privileges up front, whether or
    // not a duplicate turns up.
    if (!access::hasPrivilege(m_claims, table, Command::Insert, columns)
        || (options.resolution == Resolution::MergeDuplicates
            && !access::hasPrivilege(m_claims, table, Command::Update, columns)))
        throw RestError::permissionDenied(table.name, anonymous);

    QString conflictColumn = table.primaryKey;
    if (!options.onConflict.isEmpty()) {
        // The conflict target must be exactly one column that is unique; otherwise one value could
        // match several rows.
        if (options.onConflict.size() != 1 || !table.column(options.onConflict.first())
            || !table.isUnique(options.onConflict.first())) {
            RestError e;
            e.code = QStringLiteral("42P10");
            e.message = QStringLiteral("there is no unique or exclusion constraint matching the ON CONFLICT specification");
            throw e;
        }
        conflictColumn = options.onConflict.first();
    }
    const ColumnDef &conflictDef = *table.column(conflictColumn);

    QList<QJsonObject> written;
    for (const QJsonObject &payload : payloads) {
        m_budget.checkTime();
        const bool missingAsDefault = options.missingDefault || !options.columns;
        // The two versions are kept apart on purpose: a new row is stored with its defaults, but a
        // merge writes only the provided values, so that defaults do not overwrite stored data.
        const QJsonObject provided = convertPayload(table, payload, columns, missingAsDefault);
        const QJsonObject candidate = withColumnDefaults(table, provided);

        if (options.resolution != Resolution::None && !candidate.value(conflictColumn).isNull()) {
            std::optional<QJsonObject> existing;
            // The table is read again for each payload, so a second payload with the same conflict
            // value finds the row written by the first.
            for (const QJsonObject &row : m_store.readAll(table))
                if (values::equal(row.value(conflictColumn), candidate.value(conflictColumn), conflictDef.type))
                    existing = row;
            if (existing) {
                // Skipped duplicates do not appear in the returned rows.
                if (options.resolution == Resolution::IgnoreDuplicates)
                    continue;
                // The row rules are applied twice: here to the row as it stands, and below to the
                // merged row, which the caller must be allowed to leave behind.
                if (!access::canUpdate(m_claims, table, *existing)) {
                    RestError e = RestError::rowLevelSecurity(table.name, anonymous);
                    e.message = QStringLiteral("new row violates row-level security policy (USING expression) for table \"%1\"")
                                    .arg(table.name);
                    throw e;
                }
                QJsonObject merged = *existing;
                for (auto it = provided.begin(); it != provided.end(); ++it)
                    merged.insert(it.key(), it.value());
                if (!access::canKeepUpdate(m_claims, table, merged))
                    throw RestError::rowLevelSecurity(table.name, anonymous);
                // When the conflict column is not the primary key, the payload may change the key.
                // The old key finds the row to update, and the merged one reads it back.
                const QJsonValue key = existing->value(table.primaryKey);
                checkRow(table, merged, key);
                m_store.update(table, key, provided);
                const QJsonObject stored = *m_store.readByKey(table, merged.value(table.primaryKey));
                record(table, RowChange::Type::Update, stored, *existing);
                written << stored;
                continue;
            }
        }
        // Judged with the defaults filled in, because a rule may depend on a column that the
        // payload left out.
        if (!access::canInsert(m_claims, table, candidate))
            throw RestError::rowLevelSecurity(table.name, anonymous);
        checkRow(table, candidate, QJsonValue::Undefined);
        const QJsonObject stored = m_store.insert(table, candidate);
        record(table, RowChange::Type::Insert, stored, {});
        written << stored;
    }
    return written;
}

// Collects the rows before the caller writes anything, so a change cannot affect which rows match.
// Rows the caller may not see or change are skipped without an error.
QList<QJsonObject> WriteEngine::matchingRows(const TableDef &table, const ReadNode &plan,
                                             Command command) const
{
    QList<QJsonObject> rows;
    for (const QJsonObject &row : m_store.readAll(table)) {
        m_budget.checkTime();
        if (!access::canSee(m_claims, table, row))
            continue;
        const bool allowed = command == Command::Update ? access::canUpdate(m_claims, table, row)
                                                        : access::canDelete(m_claims, table, row);
        if (!allowed)
            continue;
        bool keep = true;
        for (const Condition &c : plan.conditions)
            if (ReadEngine::evaluate(c, row) != std::optional<bool>(true)) {
                keep = false;
                break;
            }
        if (keep)
            rows << row;
    }
    return rows;
}

QList<QJsonObject> WriteEngine::update(const TableDef &table, const ReadNode &plan, const QJsonValue &body)
{
    if (!body.isObject())
        throw invalidBody(QStringLiteral("Empty or invalid json"));
    requireFilter(plan, "UPDATE");
    const QJsonObject payload = body.toObject();
    const QStringList columns = objectKeys(payload);
    // The columns are the payload's own keys, so none can be missing and the last argument makes
    // no difference here.
    const QJsonObject changes = convertPayload(table, payload, columns, true);
    const bool anonymous = m_claims.role == Claims::Role::Anon;
    if (!access::hasPrivilege(m_claims, table, Command::Update, columns))
        throw RestError::permissionDenied(table.name, anonymous);
    // An empty object changes nothing, but the filter and privilege checks above still apply to
    // it.
    if (changes.isEmpty())
        return {};

    QList<QJsonObject> written;
    for (const QJsonObject &old : matchingRows(table, plan, Command::Update)) {
        QJsonObject merged = old;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            merged.insert(it.key(), it.value());
        // matchingRows() approved the old row; this judges the new one, so an update cannot move a
        // row to a state the caller may not leave it in.
        if (!access::canKeepUpdate(m_claims, table, merged))
            throw RestError::rowLevelSecurity(table.name, anonymous);
        const QJsonValue key = old.value(table.primaryKey);
        checkRow(table, merged, key);
        // Only the changed columns are written; the merged row serves the checks. The old key is
        // used because the changes may include a new one.
        m_store.update(table, key, changes);
        const QJsonObject stored = *m_store.readByKey(table, merged.value(table.primaryKey));
        record(table, RowChange::Type::Update, stored, old);
        written << stored;
    }
    return written;
}

// Works depth first: rows that refer to this one are dealt with before it goes, so children are
// removed and recorded ahead of their parent. A reference that does not cascade throws before this
// row is removed.
void WriteEngine::removeRow(const TableDef &table, const QJsonObject &row)
{
    const QJsonValue key = row.value(table.primaryKey);
    for (const TableDef &other : Schema::instance().tables()) {
        for (const ForeignKeyDef &fk : other.foreignKeys) {
            if (fk.refTable != table.name)
                continue;
            for (const QJsonObject &child : m_store.readAll(other)) {
                if (!values::equal(child.value(fk.column), row.value(fk.refColumn),
                                   table.column(fk.refColumn)->type))
                    continue;
                if (fk.cascadeOnDelete) {
                    removeRow(other, child);
                    continue;
                }
                RestError e;
                e.httpStatus = 409;
                e.code = QStringLiteral("23503");
                e.message = QStringLiteral("update or delete on table \"%1\" violates foreign key constraint \"%2\" on table \"%3\"")
                                .arg(table.name, fk.name, other.name);
                e.details = QStringLiteral("Key (%1)=(%2) is still referenced from table \"%3\".")
                                .arg(fk.refColumn, keyText(row.value(fk.refColumn)), other.name);
                throw e;
            }
        }
    }
    m_store.remove(table, key);
    record(table, RowChange::Type::Delete, {}, row);
}

QList<QJsonObject> WriteEngine::remove(const TableDef &table, const ReadNode &plan)
{
    requireFilter(plan, "DELETE");
    if (!access::hasPrivilege(m_claims, table, Command::Delete))
        throw RestError::permissionDenied(table.name, m_claims.role == Claims::Role::Anon);
    // These copies are taken before the deletion, so the returned rows show the contents as they
    // were. Rows removed by a cascade are recorded as changes but not added to this list.
    const QList<QJsonObject> rows = matchingRows(table, plan, Command::Delete);
    for (const QJsonObject &row : rows)
        removeRow(table, row);
    return rows;
}

} // namespace localbackend
