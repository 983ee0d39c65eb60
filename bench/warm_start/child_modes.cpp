#include "child_modes.h"

#include "process_memory.h"
#include "process_probe.h"
#include "quick_items.h"

#include "app.h"
#include "app_services.h"
#include "backend/supabase_client.h"
#include "controllers/list_controller.h"
#include "platform/env_file.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/route_entry.h"
#include "startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTimeoutMs = 60000;
constexpr int kSettleMs = 1000;
constexpr int kScrollMs = 120000;

QQuickWindow *firstQuickWindow()
{
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            return quick;
    }
    return nullptr;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void collectShownImages(QQuickItem *item, const QRectF &window, QList<QQuickItem *> &images)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (item->inherits("QQuickImage") && !item->property("source").toUrl().isEmpty()
        && sceneRect(item).intersects(window))
        images.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectShownImages(child, window, images);
}

QQuickItem *firstShownNamed(QQuickItem *item, const QString &name, const QRectF &window)
{
    return testsupport::firstItem(item, [&](QQuickItem *at) {
        return at->objectName() == name && sceneRect(at).intersects(window);
    }, true);
}

// Whether the first home row on screen shows posters: each of its pictures
// in the window has loaded or failed, and at least one has loaded.
bool homeRowPostersShown(QQuickWindow *window)
{
    const QRectF area(0, 0, window->width(), window->height());
    QQuickItem *row = firstShownNamed(window->contentItem(), QStringLiteral("homeRow"), area);
    if (!row)
        return false;
    QList<QQuickItem *> images;
    collectShownImages(row, area, images);
    // Image.Ready 1, Image.Error 3: a picture that cannot be read shows the
    // card's fallback, which counts as shown.
    const auto status = [](QQuickItem *image) { return image->property("status").toInt(); };
    return std::all_of(images.begin(), images.end(), [&](QQuickItem *image) { return status(image) == 1 || status(image) == 3; })
        && std::any_of(images.begin(), images.end(), [&](QQuickItem *image) { return status(image) == 1; });
}

// Reports the resident memory after the settling time, then ends the loop.
void reportMemoryAndQuit(const char *key)
{
    QTimer::singleShot(kSettleMs, qApp, [key] {
        probe::report(key, testsupport::residentKiB());
        QCoreApplication::exit(0);
    });
}

// Watches the client's window from the moment the application exists.
void watchClientWindow()
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll] {
        QQuickWindow *window = firstQuickWindow();
        if (!window)
            return;
        poll->disconnect();
        // Frames keep coming while the images load, so that readiness is seen.
        auto *frames = new QTimer(window);
        frames->setInterval(16);
        QObject::connect(frames, &QTimer::timeout, window, [window] { window->update(); });
        frames->start();
        probe::onFirstFrameWhen(window, [window] { return homeRowPostersShown(window); },
                                [frames](qint64 at) {
                                    frames->stop();
                                    probe::report("frame", at);
                                    reportMemoryAndQuit("rss");
                                });
    });
    poll->start();
    QTimer::singleShot(kTimeoutMs, qApp, [] {
        std::fprintf(stderr, "no home-row posters within %d ms\n", kTimeoutMs);
        QCoreApplication::exit(2);
    });
}

template<typename Condition>
bool waitUntil(Condition condition, int timeoutMs = kTimeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int runClient(int argc, char *argv[])
{
    // Runs once the application that runMainApp makes exists.
    qAddPreRoutine([] { QTimer::singleShot(0, qApp, watchClientWindow); });
    // The client sees no argument of the bench's.
    int clientArgc = argc > 0 ? 1 : 0;
    return runMainApp(clientArgc, argv);
}

int runBare(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(1280, 800);
    probe::onFirstFrameWhen(&window, [] { return true; }, [](qint64 at) {
        probe::report("frame", at);
        reportMemoryAndQuit("rss");
    });
    window.show();
    return app.exec();
}

int runScroll(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("rudavizezarizi"));
    AppServices services;
    QString failure;
    if (!services.openStores(&failure)) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    configureServices(EnvFile::load(), services);
    services.registerStartupControllers();
    RudavizEZAriziAppState::defineRoutes();
    QQmlApplicationEngine engine;
    loadApplicationWindow(engine);
    QQuickWindow *window = firstQuickWindow();
    if (!window) {
        std::fprintf(stderr, "the window did not open\n");
        return 1;
    }
    const QString genre = qEnvironmentVariable("BENCH_GENRE");
    const int titles = qEnvironmentVariableIntValue("BENCH_TITLES");
    const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(genre));
    const QString query = QString(encoded).replace(QStringLiteral("%20"), QStringLiteral("+"));
    // The row screen over the shell, once the splash has handed over.
    const auto current = [] {
        const RouteEntry *entry = Navigator::instance().current();
        return entry ? entry->page().fileName() : QString();
    };
    if (!waitUntil([&] { return current() == QLatin1String("Wrapper.qml"); })) {
        std::fprintf(stderr, "the shell did not open (the page is %s)\n", qPrintable(current()));
        return 1;
    }
    // Low enough that a group of 20 titles does not fit: a row screen whose
    // groups fit its view cannot scroll, and so never asks for a next page.
    window->resize(1280, 300);
    Navigator::instance().pushNamed(QStringLiteral("/movie-row/%1?title=%2&id=movies_%2").arg(encoded, query),
                                    {}, RouteTransition::Instant);
    QPointer<ListController> list;
    QPointer<QQuickItem> view;
    const QRectF area(0, 0, window->width(), window->height());
    if (!waitUntil([&] {
            list = Registry::global().tryFind<ListController>(QStringLiteral("movie_row_") + genre);
            view = firstShownNamed(window->contentItem(), QStringLiteral("rowGroups"), area);
            return list && view && list->titles().count() > 0 && !list->isLoading();
        })) {
        std::fprintf(stderr, "the row screen showed no titles\n");
        return 1;
    }
    settle(kSettleMs);
    probe::report("rss_before", testsupport::residentKiB());

    const qint64 started = probe::monotonicNs();
    const auto atEnd = [&view] {
        const qreal end = view->property("originY").toReal() + view->property("contentHeight").toReal()
                - view->height();
        return view->property("contentY").toReal() >= end - 1;
    };
    // A screen's height at a time, a frame apart, as a fast scroll would.
    const bool done = waitUntil([&] {
        if (!list || !view)
            return true;
        if (list->titles().count() >= titles && !list->isLoading() && atEnd())
            return true;
        if (!atEnd()) {
            const qreal end = view->property("originY").toReal() + view->property("contentHeight").toReal()
                    - view->height();
            view->setProperty("contentY", std::min(end, view->property("contentY").toReal() + view->height()));
        }
        settle(16);
        return false;
    }, kScrollMs);
    if (!list || !view) {
        std::fprintf(stderr, "the row screen went while scrolling (the page is %s)\n", qPrintable(current()));
        return 1;
    }
    // A scroll that ran out of time reports how far it came.
    if (!done)
        std::fprintf(stderr, "scrolling reached %d of %d titles in %d ms\n", list->titles().count(), titles, kScrollMs);
    probe::report("scroll_ms", (probe::monotonicNs() - started) / 1000000);
    probe::report("titles", list->titles().count());
    settle(kSettleMs);
    probe::report("rss_after", testsupport::residentKiB());
    // The figures are out; the bench does not wait for the teardown.
    std::_Exit(0);
}
