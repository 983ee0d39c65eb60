// Prints, over 5 runs each, the time from the first registration pass of
// start-up to the moment every tab's controller holds its data, and the
// requests the back end received meanwhile: cold (an empty key-value store,
// the back end's shared home cache emptied) and warm (the store the cold run
// left, its records fresh), side by side, with warm/cold as ratios. Each run
// starts with a new client and no open connection. Runs against the local
// back end's demo catalogue.
//
//   bench_controller_start
#include "local_backend.h"
#include "test_folders.h"

#include "backend/supabase_client.h"
#include "controllers/home_controller.h"
#include "controllers/movies_controller.h"
#include "controllers/series_controller.h"
#include "controllers/vjs_controller.h"
#include "platform/key_value_store.h"
#include "platform/network_access.h"
#include "platform/registry.h"
#include "app_services.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kTimeoutMs = 30000;

// A tab and when its controller holds the data it shows. A controller that
// start-up registers gets one line here.
struct Tab
{
    const char *name;
    std::function<bool()> held;
};

const std::vector<Tab> &tabs()
{
    static const std::vector<Tab> all {
        { "home rows", [] {
             const auto *home = Registry::global().tryFind<HomeController>();
             return home && !home->rows().isEmpty() && !home->rows().first().toMap().isEmpty();
         } },
        { "films", [] {
             const auto *movies = Registry::global().tryFind<MoviesController>();
             return movies && !movies->genres().isEmpty() && !movies->isLoading();
         } },
        { "series", [] {
             const auto *series = Registry::global().tryFind<SeriesController>();
             return series && !series->genres().isEmpty() && !series->isLoading();
         } },
        { "VJ channels", [] {
             const auto *vjs = Registry::global().tryFind<VJsController>();
             return vjs && !vjs->channels().isEmpty() && !vjs->isLoading();
         } },
    };
    return all;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Start
{
    double ms = -1; // -1: not every tab held its data in time
    int requests = 0;
};

// One start on `store`: the first registration pass over a new client, then
// the event loop until every tab holds its data.
Start startOnce(testsupport::LocalBackend &backend, KeyValueStore &store, const QString &folder)
{
    Registry registry;
    Registry::install(&registry);
    KeyValueStore::setInstance(&store);
    QNetworkAccessManager network;
    backend::SupabaseClient client(backend.baseUrl(), backend.anonKey(), &network,
                                   folder + QStringLiteral("/session.json"));
    backend.resetRequestCounts();
    QElapsedTimer clock;
    clock.start();
    registerStartupControllers(registry, &client, store);
    const auto allHeld = [] {
        return std::all_of(tabs().begin(), tabs().end(), [](const Tab &tab) { return tab.held(); });
    };
    QDeadlineTimer deadline(kTimeoutMs);
    while (!allHeld() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    Start start;
    if (allHeld())
        start.ms = double(clock.nsecsElapsed()) / 1e6;
    // Loads still running when the data was held count too.
    QDeadlineTimer settle(300);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    start.requests = backend.requestCount(QStringLiteral("/rest/v1/"));
    registry.clear();
    Registry::install(nullptr);
    return start;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The fixture finds the local back end in the build tree, beside this program.
    testsupport::useBuildTreeOfThisProgram();
    testsupport::LocalBackend backend;
    if (!backend.start()) {
        std::fprintf(stderr, "the local back end did not start\n");
        return 1;
    }
    QTemporaryDir folder;
    QList<double> coldTimes, warmTimes;
    QList<double> coldRequests, warmRequests;
    for (int run = 0; run <= kRuns; ++run) { // run 0 warms up
        backend.serviceRequest("DELETE", QStringLiteral("/rest/v1/collections_cache?id=gt.0"));
        KeyValueStore store(folder.filePath(QStringLiteral("kv-%1.sqlite").arg(run)));
        if (!store.open()) {
            std::fprintf(stderr, "cannot open the store: %s\n", qPrintable(store.lastError()));
            return 1;
        }
        const Start cold = startOnce(backend, store, folder.path());
        const Start warm = startOnce(backend, store, folder.path());
        KeyValueStore::setInstance(nullptr);
        if (cold.ms < 0 || warm.ms < 0) {
            std::fprintf(stderr, "run %d: a tab's data was not held within %d ms\n", run, kTimeoutMs);
            return 1;
        }
        if (run == 0)
            continue;
        coldTimes.append(cold.ms);
        warmTimes.append(warm.ms);
        coldRequests.append(cold.requests);
        warmRequests.append(warm.requests);
        std::printf("run %d: cold %7.1f ms, %3d requests; warm %7.1f ms, %3d requests\n", run, cold.ms,
                    cold.requests, warm.ms, warm.requests);
    }
    QStringList names;
    for (const Tab &tab : tabs())
        names.append(QString::fromLatin1(tab.name));
    std::printf("controllers' start until %s held, median of %d runs: cold %.1f ms, %.0f requests; "
                "warm %.1f ms, %.0f requests\n",
                qPrintable(names.join(QStringLiteral(", "))), kRuns, median(coldTimes), median(coldRequests),
                median(warmTimes), median(warmRequests));
    std::printf("ratio warm/cold: time %.3f, requests %.2f\n", median(warmTimes) / median(coldTimes),
                median(warmRequests) / median(coldRequests));
    return 0;
}
