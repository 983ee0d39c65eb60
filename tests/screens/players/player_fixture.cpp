/*
 * Sets up what the player screen tests run on: a test backend, a key-value store on a fresh file,
 * the last-watched controller and a small window that shows a player state's video. start() has to
 * succeed first, because reset() uses the controller and show() the window that it creates. Shown
 * snack bar messages gather in one list, which reset() empties and waitForSnackBar() searches.
 */
#include "player_fixture.h"

#include "media/media_engine.h"
#include "media/video_view.h"
#include "platform/dialog_service.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "test_folders.h"
#include "utils/constants.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

using namespace std::chrono_literals;

namespace playertest {

PlayerScreenState::Timings fastTimings(std::chrono::milliseconds saveInterval)
{
    PlayerScreenState::Timings timings;
    timings.hideControls = 300ms;
    timings.saveInterval = saveInterval;
    timings.resumeQuestionDelay = 200ms;
    timings.resumeSeekPause = 50ms;
    timings.resumeSecondSeekPause = 20ms;
    return timings;
}

bool PlayerRig::start()
{
    MediaEngine::setAudioOutput(QStringLiteral("null"));
    if (!m_backend.start())
        return false;
    m_backend.gateway().registerGlobally();
    const QString file = testsupport::testDataDir() + QStringLiteral("/kv.sqlite");
    // A file left by an earlier run would bring its saved entries along; if there is none, the
    // failed removal does no harm.
    QFile::remove(file);
    m_store = std::make_unique<KeyValueStore>(file);
    if (!m_preferences.open())
        return false;
    if (!m_store->open())
        return false;
    // The factory hands out references to this rig's store and clock, so the destructor clears the
    // registry while both members still exist.
    m_lastWatched = Registry::global().put<LastWatchedController>(
            [this] { return std::make_unique<LastWatchedController>(*m_store, m_clock); });
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(320, 240);
    m_window->show();
    QObject::connect(&SnackBarQueue::messenger(), &SnackBarQueue::shown, &SnackBarQueue::messenger(),
                     [this](const QString &message) { m_snackBars.append(message); });
    return true;
}

PlayerRig::~PlayerRig()
{
    // What the players started without waiting (view counts) may still be on
    // its way: its owners go now, and their queued aborts are delivered while
    // the application still runs, so that no request is left suspended.
    Registry::global().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void PlayerRig::reset()
{
    delete m_view;
    m_view = nullptr;
    m_snackBars.clear();
    SnackBarQueue::messenger().clear();
    DialogService::instance().clear();
    m_lastWatched->clearAllContinueWatching();
    Constants::clearCachedCredentials();
    server().setMediaThrottle(0);
    server().setFunctionStatus(QStringLiteral("fetch-caddy-creds"), 200);
}

void PlayerRig::show(PlayerScreenState &state)
{
    // Deleting the old view also drops its connection to the previous state, as the view is that
    // connection's context object.
    delete m_view;
    m_view = new VideoView(m_window->contentItem());
    m_view->setSize(QSizeF(320, 240));
    QPointer<VideoView> view = m_view;
    QPointer<PlayerScreenState> watched = &state;
    QObject::connect(&state, &PlayerScreenState::playerChanged, m_view, [view, watched] {
        if (view && watched)
            view->setPlayer(watched->player());
    });
    // The signal reports only later changes, so a player that already exists is handed over here.
    m_view->setPlayer(state.player());
}

bool PlayerRig::waitForSnackBar(const QString &prefix, int timeoutMs)
{
    // Searches everything since the last reset(), so a message shown before the call also counts.
    const auto found = [&] {
        for (const QString &message : std::as_const(m_snackBars))
            if (message.startsWith(prefix))
                return true;
        return false;
    };
    return QTest::qWaitFor(found, timeoutMs);
}

QString PlayerRig::clipAddress(int clip)
{
    return m_backend.server().clipAddress(clip);
}

} // namespace playertest
