#pragma once

#include <QSqlDatabase>
#include <QString>

class QThread;

namespace localbackend {

// The SQLite file in the data folder: the exposed tables of the schema and
// the back end's own tables (accounts, sessions, stored objects, settings).
// Each thread gets its own connection to the file; readers run side by side
// (write-ahead log), writers take turns.
class Database {
public:
    bool open(const QString &path, QString *error);
    // The calling thread's connection, opened on first use.
    QSqlDatabase connection() const;

    // A small key-value store for the back end's own state.
    QString meta(const QString &key) const;
    void setMeta(const QString &key, const QString &value);

private:
    bool createTables(QString *error);
    QSqlDatabase m_db;
    QThread *m_owner = nullptr;
};

// Runs statements inside one transaction; rolls back unless committed.
// Transactions of all threads take turns: the write lock is held from the
// start, so a transaction never fails half-way for another one's write.
// Changes are best announced before it ends, so that they go out in commit order.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

QString quoteIdentifier(const QString &name);

} // namespace localbackend
