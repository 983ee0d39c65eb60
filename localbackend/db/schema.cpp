/*
 * Describes the exposed tables as data: columns, defaults, keys, links and realtime flags. Small
 * builder functions each return one TableDef, and the Schema constructor gathers them into a list
 * that does not change afterwards. Table creation, row reading and writing, and the change feed
 * all work from these definitions. The rest maps column types to Postgres names and fills in
 * column defaults for new rows.
 */
#include "db/schema.h"

#include "db/timestamp.h"

namespace localbackend {

namespace {

using T = ColumnType;
using D = ColumnDefault;

ColumnDef col(const char *name, ColumnType type, ColumnDefault def = D::None, bool notNull = false,
              const char *defaultText = nullptr)
{
    // The argument order differs from the struct's: def comes before notNull here but after it in
    // ColumnDef. defaultText matters only with D::Text.
    return ColumnDef{QString::fromLatin1(name), type, notNull, def,
                     defaultText ? QString::fromLatin1(defaultText) : QString()};
}

// Identity leaves the number to SQLite, which works because createStatement adds AUTOINCREMENT for
// it.
ColumnDef idColumn() { return col("id", T::Int8, D::Identity, true); }
ColumnDef createdAt() { return col("created_at", T::Timestamptz, D::Now, true); }

ForeignKeyDef fk(const char *table, const char *column, const char *refTable, bool cascade)
{
    // Follows Postgres's default naming, so seasons and serie_id give seasons_serie_id_fkey. The
    // target column is fixed to id, so a referenced table must have one.
    return ForeignKeyDef{QStringLiteral("%1_%2_fkey").arg(QLatin1String(table), QLatin1String(column)),
                         QString::fromLatin1(column), QString::fromLatin1(refTable),
                         QStringLiteral("id"), cascade};
}

// Columns shared by films and series.
QList<ColumnDef> titleColumns(const char *typeDefault)
{
    // List order is also the column order in the created table and in the SELECT lists. In col the
    // third argument is the default and the fourth is not-null, so title is required while views
    // may be null despite its default of zero.
    return {idColumn(),
            col("title", T::Text, D::None, true),
            col("type", T::Text, D::Text, false, typeDefault),
            col("genre", T::TextArray),
            col("vj", T::Int8),
            col("published", T::Bool, D::False, true),
            createdAt(),
            col("views", T::Int8, D::Zero),
            col("date", T::Date),
            col("trending", T::Bool, D::False),
            col("popular", T::Bool, D::False),
            col("latest", T::Bool, D::False),
            col("category", T::Text),
            col("cast_members", T::Jsonb),
            col("thumbnail_medium", T::Text),
            col("overview", T::Text),
            col("rating", T::Float8),
            col("runtime", T::Int8),
            col("trailer", T::Text),
            col("experience", T::Text)};
}

TableDef movies()
{
    // The two empty braces are the unique columns and the foreign keys; the link to vjs is
    // appended below. Without cascade, the definition does not ask for films to go when their vj
    // does.
    TableDef t{QStringLiteral("movies"), titleColumns("Movie"), QStringLiteral("id"), {}, {}, false};
    t.columns << col("duration", T::Int8) << col("video_link", T::Text);
    t.foreignKeys << fk("movies", "vj", "vjs", false);
    return t;
}

TableDef series()
{
    TableDef t{QStringLiteral("series"), titleColumns("Serie"), QStringLiteral("id"), {}, {}, false};
    t.foreignKeys << fk("series", "vj", "vjs", false);
    return t;
}

TableDef seasons()
{
    // The cascade flag marks seasons to go with their series. Episodes carry the same flag towards
    // seasons, so deleting a series is meant to reach two levels down.
    return TableDef{QStringLiteral("seasons"),
                    {idColumn(), col("serie_id", T::Int8, D::None, true),
                     col("season_number", T::Int8), col("order", T::Int8),
                     col("title", T::Text), col("published", T::Bool, D::False, true), createdAt()},
                    QStringLiteral("id"),
                    {},
                    {fk("seasons", "serie_id", "series", true)},
                    false};
}

TableDef episodes()
{
    // season_id is the link to the parent. season_number is a plain value that the schema does not
    // tie to the season's own number.
    return TableDef{QStringLiteral("episodes"),
                    {idColumn(), col("season_id", T::Int8, D::None, true), col("title", T::Text),
                     col("overview", T::Text), col("runtime", T::Int8), col("order", T::Int8),
                     col("episode_number", T::Int8), col("season_number", T::Int8),
                     col("thumbnail_medium", T::Text), col("video_link", T::Text),
                     col("published", T::Bool, D::False, true), col("air_date", T::Date),
                     col("views", T::Int8, D::Zero), createdAt()},
                    QStringLiteral("id"),
                    {},
                    {fk("episodes", "season_id", "seasons", true)},
                    false};
}

TableDef simpleNamed(const char *name)
{
    // Used for vjs and genres. Listing name as unique also makes createTables build an index on
    // it.
    return TableDef{QString::fromLatin1(name),
                    {idColumn(), col("name", T::Text, D::None, true), createdAt()},
                    QStringLiteral("id"),
                    {QStringLiteral("name")},
                    {},
                    false};
}

TableDef collections()
{
    // content_type_id is text without a foreign key, so the schema does not tie it to the int8 ids
    // of another table.
    return TableDef{QStringLiteral("collections"),
                    {idColumn(), col("name", T::Text, D::None, true), col("context", T::Text),
                     col("content_type", T::Text), col("content_type_id", T::Text),
                     col("active", T::Bool, D::True, true), col("order", T::Int8, D::Zero),
                     createdAt()},
                    QStringLiteral("id"),
                    {},
                    {},
                    false};
}

TableDef collectionsContent()
{
    // Only collection_id is a declared link. content_id has no foreign key, so deleting a film or
    // series does not cascade to these rows through the schema.
    return TableDef{QStringLiteral("collections_content"),
                    {idColumn(), col("collection_id", T::Int8, D::None, true),
                     col("content_id", T::Int8), col("order", T::Int8, D::Zero), createdAt()},
                    QStringLiteral("id"),
                    {},
                    {fk("collections_content", "collection_id", "collections", true)},
                    false};
}

TableDef collectionsCache()
{
    // key is an ordinary unique column; the primary key is still id.
    return TableDef{QStringLiteral("collections_cache"),
                    {idColumn(), col("key", T::Text, D::None, true), col("data", T::Jsonb),
                     createdAt()},
                    QStringLiteral("id"),
                    {QStringLiteral("key")},
                    {},
                    false};
}

TableDef profiles()
{
    // The id is a UUID with no default, so whoever inserts a profile has to supply it. SQLite
    // numbers only the Identity keys.
    return TableDef{QStringLiteral("profiles"),
                    {col("id", T::Uuid, D::None, true), col("email", T::Text), col("name", T::Text),
                     col("avatar_url", T::Text), createdAt(),
                     col("updated_at", T::Timestamptz, D::Now)},
                    QStringLiteral("id"),
                    {},
                    {},
                    false};
}

TableDef messages()
{
    // The final true puts this table in the realtime publication, so ChangeFeed announces its
    // changes. channelmessages is the only other table that has it.
    return TableDef{QStringLiteral("messages"),
                    {idColumn(), col("message", T::Text), col("sender_email", T::Text),
                     col("receiver_email", T::Text), col("type", T::Text, D::Text, false, "text"),
                     col("url", T::Text), createdAt(), col("sender_id", T::Uuid),
                     col("status", T::Text, D::Text, false, "sent"),
                     col("is_read", T::Bool, D::False), col("duration", T::Int8)},
                    QStringLiteral("id"),
                    {},
                    {},
                    true};
}

TableDef channelMessages()
{
    return TableDef{QStringLiteral("channelmessages"),
                    {idColumn(), col("message", T::Text), col("url", T::Text), createdAt()},
                    QStringLiteral("id"),
                    {},
                    {},
                    true};
}

TableDef notifications()
{
    return TableDef{QStringLiteral("notifications"),
                    {idColumn(), col("title", T::Text), col("message", T::Text), col("type", T::Text),
                     createdAt(), col("image_url", T::Text), col("link", T::Text),
                     col("meta_data", T::Jsonb)},
                    QStringLiteral("id"),
                    {},
                    {},
                    false};
}

} // namespace

const ColumnDef *TableDef::column(const QString &columnName) const
{
    // The pointer refers into this definition's own list and lasts as long as that list is
    // unchanged. Names are compared with regard to case.
    for (const ColumnDef &c : columns)
        if (c.name == columnName)
            return &c;
    return nullptr;
}

bool TableDef::isUnique(const QString &columnName) const
{
    // The primary key counts as unique although uniqueColumns does not list it.
    return columnName == primaryKey || uniqueColumns.contains(columnName);
}

const Schema &Schema::instance()
{
    // Built on first use; C++ makes that initialisation happen once even when several threads
    // arrive together.
    static const Schema schema;
    return schema;
}

Schema::Schema()
{
    // createTables walks the list in this order. Since foreign keys are not written into the SQL,
    // a table may come before one it refers to.
    m_tables = {simpleNamed("vjs"), simpleNamed("genres"), movies(), series(), seasons(),
                episodes(), collections(), collectionsContent(), collectionsCache(), profiles(),
                messages(), channelMessages(), notifications()};
}

const TableDef *Schema::table(const QString &name) const
{
    // Pointers given out here stay valid while the program runs, because the one instance is const
    // and its list is not changed after construction. RowChange can therefore hold a bare pointer.
    // An unknown name gives null.
    for (const TableDef &t : m_tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

QString postgresTypeName(ColumnType type)
{
    // There is no default case, so a compiler that warns about unhandled enum values will point
    // out a new ColumnType here.
    switch (type) {
    case T::Int8: return QStringLiteral("int8");
    case T::Float8: return QStringLiteral("float8");
    case T::Text: return QStringLiteral("text");
    case T::Bool: return QStringLiteral("bool");
    case T::Jsonb: return QStringLiteral("jsonb");
    // Postgres names an array type after its element type with a leading underscore.
    case T::TextArray: return QStringLiteral("_text");
    case T::Timestamptz: return QStringLiteral("timestamptz");
    case T::Date: return QStringLiteral("date");
    case T::Uuid: return QStringLiteral("uuid");
    }
    return {};
}

QString postgresDisplayTypeName(ColumnType type)
{
    switch (type) {
    case T::Int8: return QStringLiteral("bigint");
    case T::Float8: return QStringLiteral("double precision");
    case T::Text: return QStringLiteral("text");
    case T::Bool: return QStringLiteral("boolean");
    // Postgres words its complaint about bad jsonb input as "invalid input syntax for type json",
    // hence no "jsonb" here.
    case T::Jsonb: return QStringLiteral("json");
    case T::TextArray: return QStringLiteral("text[]");
    case T::Timestamptz: return QStringLiteral("timestamp with time zone");
    case T::Date: return QStringLiteral("date");
    case T::Uuid: return QStringLiteral("uuid");
    }
    return {};
}

QJsonObject withColumnDefaults(const TableDef &table, QJsonObject row)
{
    for (const ColumnDef &c : table.columns) {
        // A column that is present with null counts as given and stays null; only absent ones are
        // filled. For messages, {"status": null} keeps the null while a row without status gets
        // "sent".
        if (row.contains(c.name))
            continue;
        switch (c.defaultKind) {
        case ColumnDefault::None:
        case ColumnDefault::Identity:
            // For an Identity key the null is a signal: TableStore::insert leaves a null key out
            // so that SQLite assigns the number.
            row.insert(c.name, QJsonValue::Null);
            break;
        case ColumnDefault::Now:
            row.insert(c.name, timestamp::nowText());
            break;
        case ColumnDefault::False:
            row.insert(c.name, false);
            break;
        case ColumnDefault::True:
            row.insert(c.name, true);
            break;
        case ColumnDefault::Zero:
            row.insert(c.name, 0);
            break;
        case ColumnDefault::Text:
            row.insert(c.name, c.defaultText);
            break;
        }
    }
    // row was passed by value, so the caller's object is not changed.
    return row;
}

} // namespace localbackend
