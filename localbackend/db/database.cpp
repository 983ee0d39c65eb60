#include "db/database.h"

#include "db/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <stdexcept>

namespace localbackend {

namespace {

QString sqliteType(ColumnType type)
{
    switch (type) {
    case ColumnType::Int8:
    case ColumnType::Bool:
        return QStringLiteral("INTEGER");
    case ColumnType::Float8:
        return QStringLiteral("REAL");
    default:
        return QStringLiteral("TEXT");
    }
}

QString createStatement(const TableDef &table)
{
    QStringList columns;
    for (const ColumnDef &c : table.columns) {
        QString line = quoteIdentifier(c.name) + u' ' + sqliteType(c.type);
        if (c.name == table.primaryKey)
            line += c.defaultKind == ColumnDefault::Identity
                ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT")
                : QStringLiteral(" PRIMARY KEY");
        columns << line;
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(quoteIdentifier(table.name), columns.join(QStringLiteral(", ")));
}

const char *const kInternalTables[] = {
    "CREATE TABLE IF NOT EXISTS backend_meta (key TEXT PRIMARY KEY, value TEXT)",
    "CREATE TABLE IF NOT EXISTS auth_users (id TEXT PRIMARY KEY, email TEXT UNIQUE NOT NULL,"
    " password_hash TEXT NOT NULL, user_metadata TEXT NOT NULL, created_at TEXT NOT NULL,"
    " updated_at TEXT NOT NULL, last_sign_in_at TEXT)",
    "CREATE TABLE IF NOT EXISTS auth_sessions (id TEXT PRIMARY KEY, user_id TEXT NOT NULL,"
    " created_at TEXT NOT NULL, revoked INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS auth_refresh_tokens (token_hash TEXT PRIMARY KEY,"
    " session_id TEXT NOT NULL, used INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS storage_objects (id TEXT PRIMARY KEY, bucket TEXT NOT NULL,"
    " name TEXT NOT NULL, file TEXT NOT NULL, content_type TEXT, cache_control TEXT,"
    " size INTEGER NOT NULL, owner TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL,"
    " UNIQUE (bucket, name))",
};

} // namespace

QString quoteIdentifier(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool Database::open(const QString &path, QString *error)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("localbackend"));
    m_db.setDatabaseName(path);
    if (!m_db.open()) {
        *error = m_db.lastError().text();
        return false;
    }
    QSqlQuery pragma(m_db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return createTables(error);
}

bool Database::createTables(QString *error)
{
    QSqlQuery query(m_db);
    Transaction transaction(m_db);
    for (const TableDef &table : Schema::instance().tables()) {
        if (!query.exec(createStatement(table))) {
            *error = query.lastError().text();
            return false;
        }
    }
    for (const char *statement : kInternalTables) {
        if (!query.exec(QString::fromLatin1(statement))) {
            *error = query.lastError().text();
            return false;
        }
    }
    transaction.commit();
    return true;
}

QString Database::meta(const QString &key) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT value FROM backend_meta WHERE key = ?"));
    query.addBindValue(key);
    if (query.exec() && query.next())
        return query.value(0).toString();
    return {};
}

void Database::setMeta(const QString &key, const QString &value)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO backend_meta (key, value) VALUES (?, ?)"));
    query.addBindValue(key);
    query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    m_open = m_db.transaction();
    if (!m_open)
        throw std::runtime_error(m_db.lastError().text().toStdString());
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (m_open && !m_db.commit())
        throw std::runtime_error(m_db.lastError().text().toStdString());
    m_open = false;
}

} // namespace localbackend
