/*
 * Sets up the controller under test around a downloader of its own and a clock whose sleeps cost
 * about a millisecond. startGateway() must succeed first, because it creates the network manager
 * and the registered gateway; a rig then builds the downloader, and make() adds the controller
 * once a test has prepared its records. The controller holds plain pointers to the rig's
 * downloader and clock, so both must outlive it.
 */
#include "controller_fixture.h"

#include "test_folders.h"

#include "platform/snack_bar_queue.h"
#include "providers/edge_provider.h"

#include <QCoro/QCoroTimer>

#include <algorithm>

namespace downloadtest {

QCoro::Task<> SteppingClock::sleep(std::chrono::milliseconds delay)
{
    // The clock moves before the coroutine suspends, so whoever resumes sees the whole delay gone.
    // A delay of 3900 is recorded as 3900, yet only the millisecond below passes, which still
    // gives the event loop a turn.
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
    // The controller goes first because it points at the downloader.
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

bool titledSnackBarSays(const QString &title, const QString &message)
{
    SnackBarQueue &queue = SnackBarQueue::titled();
    QList<SnackBar> all = queue.pending();
    // The bar on screen joins the waiting ones, so a message is found in either state.
    if (queue.showing())
        all.prepend(queue.current());
    return std::any_of(all.begin(), all.end(),
                       [&](const SnackBar &bar) { return bar.title == title && bar.message == message; });
}

bool ControllerSuite::startGateway()
{
    if (!startBackend(m_backend))
        return false;
    m_network = std::make_unique<QNetworkAccessManager>();
    m_client = std::make_unique<backend::SupabaseClient>(m_backend.baseUrl(), m_backend.anonKey(), m_network.get(),
                                                         testsupport::testDataDir() + QStringLiteral("/session.json"));
    Registry::install(&m_registry);
    m_registry.put<EdgeProvider>([this] { return std::make_unique<EdgeProvider>(m_client.get()); });
    return true;
}

} // namespace downloadtest
