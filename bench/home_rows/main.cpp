// Prints, over 10 runs, the time EdgeProvider::getHome takes to build the
// home rows of 30 collections of 30 titles on the local back end (the shared
// cache emptied before each run) and the number of requests it sends, against
// the same requests sent by curl, as ratios: back to back on one connection,
// and in the phases the build allows (the cache and collections reads, then
// the title queries together, then the cache write; one curl run each, less
// the cost of starting the extra runs).
//
//   bench_home_rows
#include "curl_replay.h"
#include "home_catalogue.h"
#include "local_backend.h"
#include "test_folders.h"
#include "recording_network.h"

#include "backend/supabase_client.h"
#include "providers/edge_provider.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 10;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Whether the answer holds every row, each with its 30 titles.
bool complete(const EdgeResponse &response)
{
    const QVariantList rows = response.body.value(QStringLiteral("data")).toList();
    return response.isSuccess() && rows.size() == kCollections
        && std::all_of(rows.begin(), rows.end(), [](const QVariant &row) {
               return row.toMap().value(QStringLiteral("data")).toList().size() == kTitlesPerRow;
           });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        std::fprintf(stderr, "the reference needs the curl program (Debian package curl)\n");
        return 1;
    }
    // The fixture finds the local back end in the build tree, beside this program.
    testsupport::useBuildTreeOfThisProgram();
    testsupport::LocalBackend backend;
    testsupport::LocalBackend::Options options;
    options.seed = QStringLiteral("none");
    if (!backend.start(options) || !seedHomeCatalogue(backend)) {
        std::fprintf(stderr, "the local back end did not start or could not be seeded\n");
        return 1;
    }
    QTemporaryDir folder;
    RecordingNetwork network;
    backend::SupabaseClient client(backend.baseUrl(), backend.anonKey(), &network,
                                   folder.filePath(QStringLiteral("session.json")));
    EdgeProvider provider(&client);
    auto emptyCache = [&backend] {
        backend.serviceRequest("DELETE", QStringLiteral("/rest/v1/collections_cache?id=gt.0"));
    };

    QList<double> ours;
    QList<RecordedRequest> requests;
    for (int run = 0; run <= kRuns; ++run) { // run 0 warms up
        emptyCache();
        backend.resetRequestCounts();
        network.takeRequests();
        QElapsedTimer clock;
        clock.start();
        const EdgeResponse response = QCoro::waitFor(provider.getHome());
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        requests = network.takeRequests();
        if (!complete(response)) {
            std::fprintf(stderr, "run %d: the home rows are incomplete (status %d)\n", run, response.statusCode);
            return 1;
        }
        if (run == 0)
            continue;
        ours.append(elapsed);
        std::printf("run %2d: client %7.1f ms, %lld requests (%d received)\n", run, elapsed,
                    qlonglong(requests.size()), backend.requestCount(QStringLiteral("/rest/v1/")));
    }

    // The title queries come between the collections read and the cache write.
    qsizetype firstTitleQuery = 0;
    while (firstTitleQuery < requests.size()
           && !requests.at(firstTitleQuery).url.path().endsWith(QLatin1String("/rest/v1/collections")))
        ++firstTitleQuery;
    ++firstTitleQuery;
    const qsizetype cacheWrite = requests.size() - 1;
    if (firstTitleQuery >= cacheWrite || requests.at(cacheWrite).method != "POST") {
        std::fprintf(stderr, "the requests do not have the phases of a build\n");
        return 1;
    }
    CurlReplay backToBack;
    CurlReplay phased;
    if (!backToBack.addPhase(requests, folder.path(), false)
        || !phased.addPhase(requests.mid(0, firstTitleQuery), folder.path(), false)
        || !phased.addPhase(requests.mid(firstTitleQuery, cacheWrite - firstTitleQuery), folder.path(), true)
        || !phased.addPhase(requests.mid(cacheWrite), folder.path(), false)) {
        std::fprintf(stderr, "cannot write the curl configs\n");
        return 1;
    }
    QList<double> sequential;
    QList<double> inPhases;
    QList<double> startups;
    for (int run = 0; run <= kRuns; ++run) {
        emptyCache();
        const double oneRun = backToBack.run(curl);
        emptyCache();
        const double phases = phased.run(curl);
        const double startup = CurlReplay::startupCost(curl);
        if (oneRun < 0 || phases < 0 || startup < 0) {
            std::fprintf(stderr, "curl run %d failed\n", run);
            return 1;
        }
        if (run > 0) {
            sequential.append(oneRun);
            inPhases.append(phases);
            startups.append(startup);
            std::printf("run %2d: curl back to back %7.1f ms, in %d phases %7.1f ms (a bare start %.1f ms)\n", run,
                        oneRun, phased.phaseCount(), phases, startup);
        }
    }
    const double phasedReference = median(inPhases) - (phased.phaseCount() - 1) * median(startups);
    std::printf("home rows of %d collections x %d titles, median of %d runs: client %.1f ms, %lld requests "
                "(%lld title queries); curl back to back %.1f ms, in phases %.1f ms\n",
                kCollections, kTitlesPerRow, kRuns, median(ours), qlonglong(requests.size()),
                qlonglong(cacheWrite - firstTitleQuery), median(sequential), phasedReference);
    std::printf("ratio client/curl back to back: %.2f\n", median(ours) / median(sequential));
    std::printf("ratio client/curl in phases: %.2f\n", median(ours) / phasedReference);
    return 0;
}
