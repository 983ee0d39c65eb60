#pragma once

#include <QJsonValue>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// One SQLite file holding a single table of keys and JSON values: the engine
// under the key-value store and the preference store.
//
// Crash safety: every write is one auto-committed statement in WAL mode with
// synchronous=FULL, so a write that returned has been synced to the file, and
// a process killed in the middle of a write leaves the previous value (SQLite
// ignores WAL frames without a commit record when it opens the file again).
// WAL rather than the rollback journal because a commit then costs one sync of
// the log instead of the journal's several syncs and file creations, which
// keeps the small writes made on the UI thread in the low milliseconds; that is
// why callers may write synchronously where they do not wait for the result.
//
// Single-threaded: use it from the thread that opened it.
class SqliteKeyTable
{
public:
    explicit SqliteKeyTable(QString filePath);
    ~SqliteKeyTable();
    SqliteKeyTable(const SqliteKeyTable &) = delete;
    SqliteKeyTable &operator=(const SqliteKeyTable &) = delete;

    // Creates the file and its folder when missing. Calling it again once open
    // does nothing and returns true.
    bool open();
    bool isOpen() const;
    QString filePath() const { return m_filePath; }
    // What the last failed operation reported, naming the file.
    QString lastError() const { return m_lastError; }

    // Empty when the key is absent, the table is not open or the read failed.
    std::optional<QJsonValue> read(const QString &key) const;
    bool contains(const QString &key) const;
    // Refuses an undefined value. Returns once the value is on disk.
    bool write(const QString &key, const QJsonValue &value);
    // True also when the key was absent.
    bool remove(const QString &key);

private:
    bool fail(const QString &what, const QString &reason) const;

    QString m_filePath;
    QString m_connectionName;
    QSqlDatabase m_database;
    mutable QString m_lastError;
};
