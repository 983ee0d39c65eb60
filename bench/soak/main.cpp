// Prints the memory over cycles of what a viewer repeats most, in the
// application's window against the local back end's demo catalogue, signed
// in with the demo account: 100 cycles of a film's details opened, the film
// played until it plays, the player and the details closed; then 100 cycles
// of every tab of the shell chosen in turn. The floor is the same number of
// cycles of a bare Qt Quick window showing a plain page and dropping it, in
// the same process before the rest. Each sample is the resident memory
// (VmRSS) and the allocator's bytes in use, taken after the player engines'
// teardown, the script engine's collector and malloc_trim, so that it counts
// what is still held. The first 10 cycles of each warm up (caches, fonts, the
// player engine loaded); the figure is the growth after them, in KiB per
// cycle (fitted over all of them and over the last half, which shows whether
// it settles) and as the ratio of memory after the last cycle to that after
// the warm-up, with the floor's beside it; then once more after a minute idle.
//
// In folders of its own, as the suites run (from the build folder):
//   QT_QPA_PLATFORM=offscreen ../tests/support/run_isolated.sh /tmp/soak bin/bench_soak [cycles]
#include "process_memory.h"

#include "local_backend.h"
#include "test_folders.h"
#include "shell_fixture.h"

#include "backend/auth_client.h"
#include "backend/supabase_client.h"
#include "controllers/movie_bookmarks_controller.h"
#include "media/media_engine.h"
#include "movie_detail_screen_state.h"
#include "movie_player_state.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "screens/wrapper_state.h"
#include "services/update_checker.h"
#include "utils/video_player_helper.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QtQml/QQmlExtensionPlugin>

#include <malloc.h>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

namespace {

constexpr int kDefaultCycles = 100;
constexpr int kWarmUpCycles = 10;
constexpr int kWaitMs = 20000;
constexpr int kIdleMs = 65000;
const char *const kFilmId = "1";

const char *const kPlainPage = R"(
import QtQuick

Rectangle {
    anchors.fill: parent
    color: "#101014"
    Column {
        anchors.centerIn: parent
        spacing: 12
        Text { text: "A plain page"; color: "white"; font.pixelSize: 32 }
        Repeater {
            model: 8
            Rectangle { width: 480; height: 40; radius: 8; color: "#2a2a33"
                        Text { anchors.centerIn: parent; text: "Row " + index; color: "white" } }
        }
    }
}
)";

bool waitForFrame(QQuickWindow *window)
{
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    window->update();
    return frames.wait(2000);
}

// Memory the allocator and the script engine hold without it being in use
// goes back before each sample, so that what stays is what is still held.
void releaseFreedMemory(QQmlEngine *engine)
{
    // A closed player's engine is destroyed on the global pool.
    QThreadPool::globalInstance()->waitForDone(10000);
    if (engine)
        engine->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
}

// One figure sampled after each cycle, the first entry before the first cycle.
struct Series
{
    QList<qint64> kib;

    qint64 at(int cycle) const { return kib.value(cycle, -1); }
    // The least-squares slope of the samples from cycle `from` to `to`, in
    // KiB per cycle: single samples move by tens of MiB with what the
    // player's threads hold at that moment.
    double perCycle(int from, int to) const
    {
        const int n = to - from + 1;
        double meanX = 0, meanY = 0;
        for (int i = from; i <= to; ++i) {
            meanX += i;
            meanY += double(at(i));
        }
        meanX /= n;
        meanY /= n;
        double covariance = 0, variance = 0;
        for (int i = from; i <= to; ++i) {
            covariance += (i - meanX) * (double(at(i)) - meanY);
            variance += (i - meanX) * (i - meanX);
        }
        return covariance / variance;
    }
    double ratio(int from, int to) const { return double(at(to)) / double(at(from)); }
};

// Resident memory, and the allocator's bytes in use (which leave out what
// it keeps free in its arenas), after each cycle.
struct Run
{
    const char *name;
    Series resident;
    Series heap;
    qint64 idleResidentKiB = -1;
    qint64 idleHeapKiB = -1;

    void sample(QQmlEngine *engine)
    {
        releaseFreedMemory(engine);
        resident.kib.append(testsupport::residentKiB());
        const struct mallinfo2 info = mallinfo2();
        heap.kib.append(qint64((info.uordblks + info.hblkhd) / 1024));
    }
};

// Qt Quick frees the pictures no item shows any more by a timer, a few at a
// time every half minute: the idle sample shows what stays once it has run.
void idle(Run &run, QQmlEngine *engine)
{
    QTest::qWait(kIdleMs);
    run.sample(engine);
    run.idleResidentKiB = run.resident.kib.takeLast();
    run.idleHeapKiB = run.heap.kib.takeLast();
}

bool runCycles(int cycles, Run &run, QQmlEngine *engine, const std::function<bool()> &cycle)
{
    run.sample(engine);
    for (int i = 1; i <= cycles; ++i) {
        if (!cycle()) {
            std::fprintf(stderr, "%s: cycle %d failed\n", run.name, i);
            return false;
        }
        run.sample(engine);
        if (i % 10 == 0 || i == 1)
            std::printf("%s, cycle %3d: resident %8lld KiB, heap in use %8lld KiB\n", run.name, i,
                        static_cast<long long>(run.resident.at(i)), static_cast<long long>(run.heap.at(i)));
        std::fflush(stdout);
    }
    return true;
}

// The floor's cycle: the plain page made in a shown window, drawn, dropped.
bool floorCycle(QQmlEngine &engine, QQuickWindow &window)
{
    QQmlComponent component(&engine);
    component.setData(kPlainPage, QUrl(QStringLiteral("qrc:/soak/PlainPage.qml")));
    auto *page = qobject_cast<QQuickItem *>(component.create());
    if (!page)
        return false;
    page->setParentItem(window.contentItem());
    const bool drawn = waitForFrame(&window);
    delete page;
    return drawn && waitForFrame(&window);
}

// A cycle of the details and the film player: the details of the demo film,
// its film played until it plays, the player closed, the details closed.
bool detailsAndPlayerCycle(ShellWindow &shell)
{
    Navigator &navigator = Navigator::instance();
    // Each cycle starts the film from its beginning, with no offer to resume.
    VideoPlayerHelper::removeSavedProgress(QString::fromLatin1(kFilmId));
    navigator.pushNamed(QStringLiteral("/movie-details/") + QString::fromLatin1(kFilmId),
                        QVariantMap {{QStringLiteral("id"), QString::fromLatin1(kFilmId)}});
    QPointer<MovieDetailScreenState> details;
    if (!QTest::qWaitFor([&] {
            details = qobject_cast<MovieDetailScreenState *>(shell.findObject(QStringLiteral("movieDetailState")));
            return details && details->isLoaded() && !details->similarContent().isEmpty();
        }, kWaitMs) || !shell.waitForFrame())
        return false;

    details->play();
    QPointer<MoviePlayerState> player;
    if (!QTest::qWaitFor([&] {
            if (!player && ShellWindow::currentPage() == QLatin1String("MoviePlayer.qml"))
                player = shell.object<MoviePlayerState>();
            return player && player->isInitialized() && player->isPlaying();
        }, kWaitMs) || !shell.waitForFrame())
        return false;

    navigator.maybePop();
    if (!QTest::qWaitFor([&] {
            return !player && details && !details->isBusy()
                && ShellWindow::currentPage() == QLatin1String("MovieDetailScreen.qml");
        }, kWaitMs))
        return false;
    navigator.maybePop();
    return QTest::qWaitFor([&] { return !details && navigator.depth() == 1; }, kWaitMs);
}

// A cycle of the tabs: every tab of the shell chosen in turn, then the first.
bool tabsCycle(ShellWindow &shell)
{
    auto *wrapper = shell.object<WrapperState>();
    if (!wrapper)
        return false;
    for (int tab = 1; tab <= WrapperState::kTabCount; ++tab) {
        wrapper->onTabTapped(tab % WrapperState::kTabCount);
        if (!shell.waitForFrame())
            return false;
        QTest::qWait(30); // the tab's refresh answered from the store or the back end
    }
    return wrapper->selectedIndex() == 0;
}

void printSummary(const char *what, const char *name, const Series &series, int cycles)
{
    const int half = kWarmUpCycles + (cycles - kWarmUpCycles) / 2;
    std::printf("%s, %s: before %lld KiB, after the warm-up's %d cycles %lld KiB, after %d cycles %lld KiB; "
                "after the warm-up %+.1f KiB per cycle, over the last half %+.1f KiB per cycle; "
                "ratio after/after warm-up %.3f\n",
                name, what, static_cast<long long>(series.at(0)), kWarmUpCycles,
                static_cast<long long>(series.at(kWarmUpCycles)), cycles, static_cast<long long>(series.at(cycles)),
                series.perCycle(kWarmUpCycles, cycles), series.perCycle(half, cycles),
                series.ratio(kWarmUpCycles, cycles));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int cycles = argc > 1 ? QByteArray(argv[1]).toInt() : kDefaultCycles;
    if (cycles <= kWarmUpCycles + 1) {
        std::fprintf(stderr, "usage: bench_soak [cycles > %d]\n", kWarmUpCycles + 1);
        return 2;
    }
    MediaEngine::setAudioOutput(QStringLiteral("null"));
    UpdateChecker::setChecksAllowed(false);
    // The fixture finds the local back end in the build tree, beside this program.
    testsupport::useBuildTreeOfThisProgram();
    testsupport::LocalBackend backend;
    if (!backend.start()) {
        std::fprintf(stderr, "the local back end did not start\n");
        return 1;
    }

    Run floor {"floor (plain page)", {}, {}};
    {
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(1280, 800);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)
            || !runCycles(cycles, floor, &engine, [&] { return floorCycle(engine, window); }))
            return 1;
    }

    ShellWindow shell;
    backend::SupabaseClient &client = shell.services().connectBackEnd(backend.baseUrl(), backend.anonKey());
    QCoro::waitFor(client.auth().signInWithPassword(backend.demoEmail(), backend.demoPassword()));
    shell.services().registerStartupControllers();
    KeyValueStore *store = &KeyValueStore::instance();
    shell.services().registry().put<MovieBookmarksController>(
            [store] { return std::make_unique<MovieBookmarksController>(*store); });
    if (!shell.open(1280, 800) || !shell.pushShell()) {
        std::fprintf(stderr, "the application's window did not open\n");
        return 1;
    }
    QQmlEngine *engine = qmlEngine(shell.window());
    Run player {"details and film player", {}, {}};
    Run tabs {"every tab", {}, {}};
    if (!runCycles(cycles, player, engine, [&] { return detailsAndPlayerCycle(shell); }))
        return 1;
    idle(player, engine);
    if (!runCycles(cycles, tabs, engine, [&] { return tabsCycle(shell); }))
        return 1;
    idle(tabs, engine);

    for (const Run *run : {&floor, &player, &tabs}) {
        printSummary("resident", run->name, run->resident, cycles);
        printSummary("heap in use", run->name, run->heap, cycles);
        if (run->idleResidentKiB >= 0)
            std::printf("%s, after %d s idle: resident %lld KiB, heap in use %lld KiB\n", run->name,
                        kIdleMs / 1000, static_cast<long long>(run->idleResidentKiB),
                        static_cast<long long>(run->idleHeapKiB));
    }
    // The floor's growth is the noise a Qt Quick window alone makes.
    std::printf("resident growth per cycle after the warm-up against the floor's (%+.1f KiB): "
                "details and film player %.1f, every tab %.1f\n",
                floor.resident.perCycle(kWarmUpCycles, cycles),
                player.resident.perCycle(kWarmUpCycles, cycles) / floor.resident.perCycle(kWarmUpCycles, cycles),
                tabs.resident.perCycle(kWarmUpCycles, cycles) / floor.resident.perCycle(kWarmUpCycles, cycles));
    return 0;
}
