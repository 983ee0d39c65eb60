#include "controller_fixture.h"

#include <QCoro/QCoroTimer>

namespace downloadtest {

QCoro::Task<> SteppingClock::sleep(std::chrono::milliseconds delay)
{
    sleeps.append(delay.count());
    advance(delay);
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
}

ControllerRig::ControllerRig(QNetworkAccessManager *network, const QString &base, int maxParallel)
    : folder(base + QStringLiteral("/Documents/rudavizezarizi"))
    , database(base + QStringLiteral("/data/tasks.sqlite"))
{
    BackgroundDownloader::Options options;
    options.databasePath = database;
    options.maxParallelTransfers = maxParallel;
    options.retryDelay = [](int) { return std::chrono::milliseconds(50); };
    downloader = std::make_unique<BackgroundDownloader>(network, options);
    downloader->setRequestTimeout(DownloadController::kRequestTimeout);
    downloader->trackTasks();
}

ControllerRig::~ControllerRig()
{
    owned.reset();
    downloader.reset();
}

DownloadController &ControllerRig::make()
{
    DownloadController::Dependencies dependencies;
    dependencies.downloader = downloader.get();
    dependencies.downloadFolder = folder;
    dependencies.clock = &clock;
    owned = std::make_unique<DownloadController>(dependencies);
    controller = owned.get();
    controller->onInit();
    return *controller;
}

DownloadJobStatus mirroredStatus(const DownloadController &controller, const QString &taskId)
{
    const auto job = controller.task(taskId);
    return job ? job->status : DownloadJobStatus::notFound;
}

} // namespace downloadtest
