/*
 * Reads and writes the session as one JSON file at a path fixed on construction.
 */
#include "session_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace backend {

QString SessionStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QStringLiteral("/auth-session.json");
}

SessionStore::SessionStore(QString path) : m_path(std::move(path)) { }

std::optional<Session> SessionStore::load() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A missing file, broken JSON and an incomplete session all come back as no session.
    return Session::fromJson(file.readAll());
}

bool SessionStore::save(const Session &session) const
{
    // Succeeds too when the folder already exists.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Restrict the temporary file before the tokens go into it.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Returning before commit() discards the temporary file and leaves the previous session in
    // place.
    if (!file.setPermissions(ownerOnly))
        return false;
    file.write(session.toJson());
    // A failed write is reported here, as commit() returns false after a write error.
    return file.commit();
}

void SessionStore::clear() const
{
    QFile::remove(m_path);
}

} // namespace backend
