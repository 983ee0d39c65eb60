#pragma once

#include "session.h"

#include <QString>

#include <optional>

namespace backend {

// Keeps the session between runs in one file that only the user may read
// (mode 0600), written atomically.
class SessionStore
{
public:
    // "auth-session.json" in the application's data folder.
    static QString defaultPath();

    explicit SessionStore(QString path);

    QString path() const { return m_path; }
    std::optional<Session> load() const;
    bool save(const Session &session) const;
    void clear() const;

private:
    QString m_path;
};

} // namespace backend
