/*
 * Keeps keys and JSON text in one table of an SQLite file, over a Qt SQL connection of its own.
 * open() makes the folder, the connection and the table; after that each operation prepares its
 * own statement with the key bound as a parameter. Errors go through fail() into the last error
 * text, which a later successful read or write leaves in place.
 */
#include "sqlite_key_table.h"

#include "json_text.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Qt keeps connections in a process-wide list by name, and adding a name again replaces the
// earlier connection. The counter gives SqliteKeyTable-0, SqliteKeyTable-1 and so on, and being
// atomic it stays unique across threads.
QString uniqueConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("SqliteKeyTable-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

SqliteKeyTable::SqliteKeyTable(QString filePath)
    : m_filePath(std::move(filePath))
    , m_connectionName(uniqueConnectionName())
{ }

SqliteKeyTable::~SqliteKeyTable()
{
    // Not valid means open() never reached addDatabase(), so there is no connection to remove.
    if (!m_database.isValid())
        return;
    m_database.close();
    // removeDatabase wants no handle left on the connection.
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool SqliteKeyTable::open()
{
    if (isOpen())
        return true;
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return fail(QStringLiteral("cannot open"), QStringLiteral("cannot create its folder"));

    // A failed open() leaves the connection registered, so a retry reuses it instead of adding the
    // same name again.
    if (!m_database.isValid()) {
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_database.setDatabaseName(m_filePath);
    }
    if (!m_database.open())
        return fail(QStringLiteral("cannot open"), m_database.lastError().text());

    // journal_mode answers with the mode it could set; where WAL is not
    // possible SQLite keeps its rollback journal, which with synchronous=FULL
    // is just as safe, only slower.
    QSqlQuery query(m_database);
    for (const char *statement : {
             "PRAGMA journal_mode=WAL",
             "PRAGMA synchronous=FULL",
             "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, "
             "value TEXT NOT NULL)",
         }) {
        if (!query.exec(QString::fromLatin1(statement))) {
            const QString reason = query.lastError().text();
            // Closing makes isOpen() false, so a table that is only partly set up refuses reads
            // and writes and the next open() runs all the statements again.
            m_database.close();
            return fail(QStringLiteral("cannot open"), reason);
        }
    }
    m_lastError.clear();
    return true;
}

bool SqliteKeyTable::isOpen() const
{
    return m_database.isOpen();
}

std::optional<QJsonValue> SqliteKeyTable::read(const QString &key) const
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("SELECT value FROM entries WHERE key = ?"));
    query.addBindValue(key);
    if (!query.exec()) {
        fail(QStringLiteral("cannot read ") + key, query.lastError().text());
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return JsonText::read(query.value(0).toString().toUtf8());
}

bool SqliteKeyTable::contains(const QString &key) const
{
    if (!isOpen())
        return false;
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("SELECT 1 FROM entries WHERE key = ?"));
    query.addBindValue(key);
    // A failed query returns false just as an absent key does, but also sets the last error.
    if (!query.exec())
        return fail(QStringLiteral("cannot read ") + key, query.lastError().text());
    return query.next();
}

bool SqliteKeyTable::write(const QString &key, const QJsonValue &value)
{
    if (!isOpen())
        return fail(QStringLiteral("cannot write ") + key, QStringLiteral("not open"));
    if (value.isUndefined())
        return fail(QStringLiteral("cannot write ") + key, QStringLiteral("undefined value"));
    QSqlQuery query(m_database);
    // The key is the primary key, so OR REPLACE overwrites an existing entry where a plain INSERT
    // would fail.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO entries (key, value) VALUES (?, ?)"));
    query.addBindValue(key);
    // The bare JSON text keeps the file readable with any SQLite tool.
    query.addBindValue(QString::fromUtf8(JsonText::write(value)));
    if (!query.exec())
        return fail(QStringLiteral("cannot write ") + key, query.lastError().text());
    return true;
}

bool SqliteKeyTable::remove(const QString &key)
{
    if (!isOpen())
        return fail(QStringLiteral("cannot remove ") + key, QStringLiteral("not open"));
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("DELETE FROM entries WHERE key = ?"));
    query.addBindValue(key);
    // A DELETE that matches no row still succeeds, hence true for an absent key.
    if (!query.exec())
        return fail(QStringLiteral("cannot remove ") + key, query.lastError().text());
    return true;
}

// Returns false so that callers can record the error and return in one statement. It is const,
// with a mutable error text, because read() and contains() report through it too.
bool SqliteKeyTable::fail(const QString &what, const QString &reason) const
{
    // The three-argument arg() fills all places in one pass, so a %2 inside the path or key stays
    // as it is.
    m_lastError = QStringLiteral("%1: %2 (%3)").arg(m_filePath, what, reason);
    return false;
}
