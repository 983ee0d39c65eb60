#pragma once

// The player screens' states against the local back end: its demo catalogue,
// its media server and its credentials function, the continue-watching list
// on a store of its own, and a window whose video view shows the state's
// player (the software path when headless).

#include "catalogue_fixture.h"
#include "manual_clock.h"

#include "controllers/last_watched_controller.h"
#include "installed.h"
#include "platform/dialog_service.h"
#include "platform/keep_awake.h"
#include "platform/navigator.h"
#include "platform/system_browser.h"
#include "platform/key_value_store.h"
#include "platform/preference_store.h"
#include "player_screen_state.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QStringList>

#include <memory>

class VideoView;

namespace playertest {

constexpr int kOpenWaitMs = 20000;

// Short delays: what takes seconds in the application takes a few hundred
// milliseconds here, in the same order.
PlayerScreenState::Timings fastTimings(std::chrono::milliseconds saveInterval);

class PlayerRig
{
public:
    ~PlayerRig();
    bool start();
    void reset();

    cataloguetest::CatalogueBackend &backend() { return m_backend; }
    testsupport::LocalBackend &server() { return m_backend.server(); }
    LastWatchedController &lastWatched() { return *m_lastWatched; }

    // Shows the state's player in the rig's window (the view follows the
    // state's player as it is created and released).
    void show(PlayerScreenState &state);
    // Error and plain snack bars shown since the last reset.
    QStringList snackBars() const { return m_snackBars; }
    bool waitForSnackBar(const QString &prefix, int timeoutMs = kOpenWaitMs);

    QString clipAddress(int clip);

private:
    testsupport::Installed<DialogService> m_dialogs;
    testsupport::Installed<Navigator> m_navigator { m_dialogs };
    testsupport::Installed<KeepAwake> m_keepAwake;
    testsupport::Installed<SystemBrowser> m_browser;
    // The film player reads its picture-in-picture geometry when it opens.
    testsupport::Installed<PreferenceStore> m_preferences;
    cataloguetest::CatalogueBackend m_backend;
    std::unique_ptr<KeyValueStore> m_store;
    ManualClock m_clock;
    LastWatchedController *m_lastWatched = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    VideoView *m_view = nullptr;
    QStringList m_snackBars;
};

} // namespace playertest
