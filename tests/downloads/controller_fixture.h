#pragma once

// A download controller on its own downloader, folder and task database,
// with the media-server credentials fetched from the local back end through
// Constants, and a clock that does not wait.

#include "download_fixture.h"
#include "installed.h"

#include "backend/supabase_client.h"
#include "controllers/download_clock.h"
#include "controllers/download_controller.h"
#include "platform/background_downloader.h"
#include "platform/dialog_service.h"
#include "platform/permissions.h"
#include "platform/registry.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <memory>

namespace downloadtest {

// Time that moves only when someone sleeps; every sleep is recorded.
class SteppingClock : public DownloadClock
{
public:
    QDateTime now() const override { return m_now; }
    QCoro::Task<> sleep(std::chrono::milliseconds delay) override;
    void advance(std::chrono::milliseconds by) { m_now = m_now.addMSecs(by.count()); }

    QList<qint64> sleeps;

private:
    QDateTime m_now = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
};

struct ControllerRig
{
    ControllerRig(QNetworkAccessManager *network, const QString &folder, int maxParallel = 4);
    ~ControllerRig();

    // Builds the controller (after the test prepared the downloader).
    DownloadController &make();

    QString folder;
    QString database;
    SteppingClock clock;
    std::unique_ptr<BackgroundDownloader> downloader;
    std::unique_ptr<DownloadController> owned;
    DownloadController *controller = nullptr;
};

// The status of a job as the controller mirrors it.
DownloadJobStatus mirroredStatus(const DownloadController &controller, const QString &taskId);

// Whether the titled snack-bar queue shows or holds this title and message.
bool titledSnackBarSays(const QString &title, const QString &message);

// What a controller suite runs against: the local back end with its media
// server, a client whose gateway the registry hands out (the media-server
// credentials come through it), and the shared objects the code under test
// reaches without a composition root.
class ControllerSuite : public QObject
{
protected:
    // Starts the back end and installs the registry with the gateway.
    bool startGateway();

    testsupport::Installed<DialogService> m_dialogs;
    testsupport::Installed<Permissions> m_permissions;

    testsupport::LocalBackend m_backend;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<backend::SupabaseClient> m_client;
    Registry m_registry;
    std::unique_ptr<ControllerRig> m_rig;
    int m_round = 0;
};

} // namespace downloadtest
