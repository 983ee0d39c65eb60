#pragma once

#include <QByteArray>
#include <QString>

namespace localbackend {

// The project's secrets, generated on first start into DIR/keys.json (mode 0600).
struct Keys {
    QString anonKey;
    QString serviceKey;
    QByteArray jwtSecret;
    QString mediaUsername;
    QString mediaPassword;
    QString createdAt;
};

class KeyStore {
public:
    // Loads DIR/keys.json or creates it; false with a reason on failure.
    static bool loadOrCreate(const QString &dataDir, Keys *keys, QString *error);
};

} // namespace localbackend
