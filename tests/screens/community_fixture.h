#pragma once

// The local back end with signed-in users for the community suites, and the
// support desk's writes through the service key.

#include "backend/supabase_client.h"
#include "installed.h"
#include "local_backend.h"
#include "platform/dialog_service.h"
#include "platform/file_picker.h"
#include "platform/navigator.h"
#include "platform/system_browser.h"

#include <QJsonObject>
#include <QNetworkAccessManager>

#include <memory>

namespace communitytest {

// A network stack that can be cut off: while offline every request goes to
// a port where nothing listens.
class SwitchableNetwork : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;
    bool offline = false;
    // Where requests go while offline: port 1 refuses them at once; a
    // listener that never answers makes them wait out their time-out.
    quint16 offlinePort = 1;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *body) override;
};

struct User
{
    QString email;
    QString id;
    std::unique_ptr<backend::SupabaseClient> client;
};

class Fixture
{
public:
    bool start();

    // A new account, signed in on a client of its own over `network`.
    User newUser(const QString &prefix, QNetworkAccessManager *network = nullptr);
    // The desk's message: from the seeded support account.
    qint64 deskWrites(const QString &message, const QString &receiver = {});
    qint64 serviceInsert(const QString &table, const QJsonObject &row);
    void clearMessages();

    testsupport::LocalBackend server;
    QNetworkAccessManager network;
    QString deskEmail = QStringLiteral("support@rudaviz.local");
    QString deskId;

    testsupport::Installed<DialogService> dialogs;
    testsupport::Installed<Navigator> navigator { dialogs };
    testsupport::Installed<SystemBrowser> browser;
    testsupport::Installed<FilePicker> picker;
};

// The texts of the rows' "message" column.
QStringList messagesOf(const QVariantList &rows);

} // namespace communitytest
