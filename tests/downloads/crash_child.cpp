// A downloading process for the crash test: it starts (or, when its task
// database already holds one, resumes) the download of one file the way the
// application does, and reports on standard output:
//   tasks <n> <ids...>   what the task database held at start
//   queued <id>          a new download was queued
//   bytes <n>            bytes on disk, with each progress report
//   complete             the file is whole
//
//   downloads_crash_child URL SUPABASE_URL ANON_KEY FOLDER DATABASE
#include "backend/supabase_client.h"
#include "providers/edge_provider.h"
#include "controllers/download_controller.h"
#include "platform/background_downloader.h"
#include "platform/registry.h"
#include "utils/constants.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTextStream>

#include <QCoro/QCoroTask>

#include <cmath>

namespace {

void say(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}

QCoro::Task<> startIfNew(DownloadController *controller, QString url)
{
    if (!controller->downloader()->allRecords().isEmpty())
        co_return;
    DownloadStartValues values;
    values.contentTitle = QStringLiteral("Big");
    const std::optional<QString> taskId = co_await controller->startDownload(url, QStringLiteral("Big"), QString(), values);
    if (!taskId) {
        say(QStringLiteral("refused"));
        QCoreApplication::exit(2);
        co_return;
    }
    say(QStringLiteral("queued ") + *taskId);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 64;
    const QString url = args.at(1);
    QNetworkAccessManager network;
    backend::SupabaseClient client(QUrl(args.at(2)), args.at(3), &network, args.at(5) + QStringLiteral(".session"));
    // The media-server credentials come through the registered gateway's client.
    Registry registry;
    Registry::install(&registry);
    registry.put<EdgeProvider>([&client] { return std::make_unique<EdgeProvider>(&client); });

    BackgroundDownloader::Options options;
    options.databasePath = args.at(5);
    options.retryDelay = [](int) { return std::chrono::milliseconds(200); };
    BackgroundDownloader downloader(&network, options);
    DownloadController::init(&downloader);
    QStringList ids;
    for (const DownloadJob &job : downloader.allRecords())
        ids.append(job.taskId);
    say(QStringLiteral("tasks %1 %2").arg(ids.size()).arg(ids.join(QLatin1Char(' '))).trimmed());

    const QString folder = args.at(4);
    DownloadController *controller = Registry::global().put<DownloadController>([&downloader, folder] {
        DownloadController::Dependencies dependencies;
        dependencies.downloader = &downloader;
        dependencies.downloadFolder = folder;
        return std::make_unique<DownloadController>(dependencies);
    });
    // What the downloads screen does when it is first built.
    controller->handleUpdateListener();
    QObject::connect(controller, &DownloadController::progressChanged, controller, [controller] {
        for (auto it = controller->progress().begin(); it != controller->progress().end(); ++it) {
            const qint64 size = controller->expectedSizes().value(it.key());
            if (it.value() >= 0 && size > 0)
                say(QStringLiteral("bytes %1").arg(std::llround(it.value() * double(size))));
        }
    });
    QObject::connect(controller, &DownloadController::tasksChanged, controller, [controller] {
        const QList<DownloadJob> &tasks = controller->tasks();
        if (!tasks.isEmpty() && std::all_of(tasks.begin(), tasks.end(), [](const DownloadJob &job) {
                return job.status == DownloadJobStatus::complete;
            })) {
            say(QStringLiteral("complete"));
            QCoreApplication::exit(0);
        }
    });
    startIfNew(controller, url);
    const int code = app.exec();
    Registry::global().clear();
    return code;
}
