#pragma once

#include <QSqlDatabase>
#include <QString>

namespace localbackend {

// The SQLite file in the data folder: the exposed tables of the schema and
// the back end's own tables (accounts, sessions, stored objects, settings).
class Database {
public:
    bool open(const QString &path, QString *error);
    QSqlDatabase connection() const { return m_db; }

    // A small key-value store for the back end's own state.
    QString meta(const QString &key) const;
    void setMeta(const QString &key, const QString &value);

private:
    bool createTables(QString *error);
    QSqlDatabase m_db;
};

// Runs statements inside one transaction; rolls back unless committed.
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
