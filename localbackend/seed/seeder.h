#pragma once

#include "auth/auth_service.h"
#include "db/database.h"
#include "storage/storage_service.h"

#include <QJsonObject>

namespace localbackend {

// Fills a fresh data folder with the demo catalogue (seed/catalogue.json),
// the community rows (seed/community.json), the demo account
// (seed/settings.json), the support desk's accounts and a poster for every
// title. Runs once per folder.
class Seeder {
public:
    Seeder(Database &database, AuthService &auth, StorageService &storage, const QString &mainOrigin,
           const QString &mediaOrigin);

    QString demoEmail() const;
    bool seed(QString *error);

private:
    struct PosterJob {
        QString objectName;
        QString title;
        QString caption;
        QByteArray jpeg;
    };
    QList<PosterJob> posterJobs(const QJsonObject &catalogue) const;
    void paintAll(QList<PosterJob> &jobs) const;
    QString posterUrl(const QString &objectName) const;
    QString clipUrl(int clip) const;
    void insertCatalogue(const QJsonObject &catalogue);
    void insertCommunity(const QJsonObject &community, const AuthUser &demo);
    // The support desk's accounts (marked support, with passwords nobody is
    // told), created in a fresh folder and added to a folder seeded before
    // they existed; the seed's rows from their addresses are theirs.
    bool ensureSupportDesk(QString *error);

    Database &m_database;
    AuthService &m_auth;
    StorageService &m_storage;
    QString m_mainOrigin;
    QString m_mediaOrigin;
    QJsonObject m_settings;
};

} // namespace localbackend
