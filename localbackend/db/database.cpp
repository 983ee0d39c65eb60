/*
 * Opens the SQLite file, creates whatever tables it lacks, and hands out one connection per
 * thread. open runs first: it records the owning thread and registers the main connection, which
 * connection() later clones for other threads. Transaction serialises writers inside the process
 * with one shared mutex and then takes SQLite's own write lock. Failures during open mostly come
 * back as error text, while later ones are thrown as std::runtime_error.
 */
#include "db/database.h"

#include "db/schema.h"

#include <QRecursiveMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <stdexcept>

namespace localbackend {

namespace {

QString sqliteType(ColumnType type)
{
    // The default covers text, JSON, arrays, timestamps, dates and UUIDs, which are all stored as
    // TEXT.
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
        // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY, so an Identity key has to
        // be an Int8 column. AUTOINCREMENT also keeps the ids of deleted rows from being used
        // again.
        if (c.name == table.primaryKey)
            line += c.defaultKind == ColumnDefault::Identity
                ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT")
                : QStringLiteral(" PRIMARY KEY");
        columns << line;
    }
    // Only names, types and the key reach the SQL. Not-null, unique, default and foreign key rules
    // stay in the TableDef, so SQLite does not enforce them. An existing table is left as it is,
    // so a column added to the schema later does not appear in it.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(quoteIdentifier(table.name), columns.join(QStringLiteral(", ")));
}

const char *const kInternalTables[] = {
    "CREATE TABLE IF NOT EXISTS backend_meta (key TEXT PRIMARY KEY, value TEXT)",
    "CREATE TABLE IF NOT EXISTS auth_users (id TEXT PRIMARY KEY, email TEXT UNIQUE NOT NULL,"
    " password_hash TEXT NOT NULL, user_metadata TEXT NOT NULL, created_at TEXT NOT NULL,"
    " updated_at TEXT NOT NULL, last_sign_in_at TEXT, app_metadata TEXT NOT NULL DEFAULT '{}')",
    "CREATE TABLE IF NOT EXISTS auth_sessions (id TEXT PRIMARY KEY, user_id TEXT NOT NULL,"
    " created_at TEXT NOT NULL, revoked INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS auth_refresh_tokens (token_hash TEXT PRIMARY KEY,"
    " session_id TEXT NOT NULL, used INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS storage_objects (id TEXT PRIMARY KEY, bucket TEXT NOT NULL,"
    " name TEXT NOT NULL, file TEXT NOT NULL, content_type TEXT, cache_control TEXT,"
    " size INTEGER NOT NULL, owner TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL,"
    " UNIQUE (bucket, name))",
};

// Waits for another connection's write instead of failing at once.
const QString kConnectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000");
const QString kMainConnection = QStringLiteral("localbackend");

QRecursiveMutex &writeLock()
{
    // Recursive, so a thread that already holds the lock does not block itself. A second BEGIN on
    // the same connection still fails and throws.
    static QRecursiveMutex lock;
    return lock;
}

void exec(QSqlDatabase db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw std::runtime_error(query.lastError().text().toStdString());
}

} // namespace

QString quoteIdentifier(const QString &name)
{
    // Doubling inner quotes is SQL's escape, so a"b becomes "a""b". Quoting also lets a keyword
    // such as order serve as a column name.
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool Database::open(const QString &path, QString *error)
{
    m_owner = QThread::currentThread();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kMainConnection);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(kConnectOptions);
    if (!m_db.open()) {
        *error = m_db.lastError().text();
        return false;
    }
    QSqlQuery pragma(m_db);
    // Write-ahead mode is stored in the file, so the connections cloned later get it without
    // asking.
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return createTables(error);
}

bool Database::createTables(QString *error)
{
    QSqlQuery query(m_db);
    // SQLite can roll back table creation too, so each early return below undoes the whole setup
    // through the destructor.
    Transaction transaction(m_db);
    for (const TableDef &table : Schema::instance().tables()) {
        if (!query.exec(createStatement(table))) {
            *error = query.lastError().text();
            return false;
        }
        // Unique columns are checked on every write: look them up by index.
        for (const QString &column : table.uniqueColumns) {
            // A plain index, not a unique one: it speeds up the lookup but does not reject
            // duplicates itself. For vjs and name it is called vjs_name_idx.
            const QString index = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                      .arg(quoteIdentifier(table.name + u'_' + column + QStringLiteral("_idx")),
                                           quoteIdentifier(table.name), quoteIdentifier(column));
            if (!query.exec(index)) {
                *error = query.lastError().text();
                return false;
            }
        }
    }
    for (const char *statement : kInternalTables) {
        if (!query.exec(QString::fromLatin1(statement))) {
            *error = query.lastError().text();
            return false;
        }
    }
    // Folders made before accounts had app metadata gain the column.
    bool hasAppMetadata = false;
    // Field 1 of each table_info row is the column name. A table just created above already has
    // the column, so only an older one is altered.
    query.exec(QStringLiteral("PRAGMA table_info(auth_users)"));
    while (query.next())
        hasAppMetadata = hasAppMetadata || query.value(1).toString() == QStringLiteral("app_metadata");
    // SQLite adds a NOT NULL column only with a non-null default, which the existing rows then
    // take.
    if (!hasAppMetadata
        && !query.exec(QStringLiteral("ALTER TABLE auth_users ADD COLUMN app_metadata TEXT NOT NULL DEFAULT '{}'"))) {
        *error = query.lastError().text();
        return false;
    }
    transaction.commit();
    return true;
}

QSqlDatabase Database::connection() const
{
    // Qt allows a connection to be used only in the thread that created it, so the main one goes
    // to its owner alone.
    if (QThread::currentThread() == m_owner)
        return m_db;
    // The thread object's address in hexadecimal makes the name, so later calls from the same
    // thread find the same connection.
    const QString name = QStringLiteral("localbackend-%1").arg(quintptr(QThread::currentThread()), 0, 16);
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    // Cloning by name rather than by object avoids touching the main connection from this thread.
    QSqlDatabase db = QSqlDatabase::cloneDatabase(kMainConnection, name);
    db.setConnectOptions(kConnectOptions);
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    // Unlike the journal mode, synchronous belongs to the connection and must be set on each one.
    exec(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
    // The thread ends with the process (the worker pool keeps its threads),
    // so the connection is never removed.
    return db;
}

QString Database::meta(const QString &key) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT value FROM backend_meta WHERE key = ?"));
    query.addBindValue(key);
    // A missing key and a failed query both give a null string.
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
    writeLock().lock();
    try {
        // IMMEDIATE takes SQLite's write lock now. A plain BEGIN would take it at the first write,
        // where it can fail after reads have been done.
        exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    } catch (...) {
        // The destructor does not run when the constructor throws, so the mutex has to be released
        // here.
        writeLock().unlock();
        throw;
    }
    m_open = true;
}

Transaction::~Transaction()
{
    // Roll back before unlocking, so the next writer does not start while this transaction is
    // still open.
    if (m_open)
        m_db.rollback();
    writeLock().unlock();
}

void Transaction::commit()
{
    // If the commit fails, m_open stays true and the destructor rolls back. The mutex is held
    // until destruction, not just until commit, which leaves room to announce changes in order.
    if (m_open && !m_db.commit())
        throw std::runtime_error(m_db.lastError().text().toStdString());
    m_open = false;
}

} // namespace localbackend
