#pragma once

#include "platform/app_lifecycle.h"
#include "platform/dialog_service.h"
#include "platform/keep_awake.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "platform/permissions.h"
#include "platform/preference_store.h"
#include "platform/push_client.h"
#include "platform/registry.h"
#include "platform/file_picker.h"
#include "platform/system_browser.h"
#include "services/app_settings.h"
#include "services/update_service.h"
#include "theme/theme_manager.h"

#include <QString>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QUrl;

namespace backend {
class SupabaseClient;
}

// The shared objects of one run: the key-value and preference stores, the
// HTTP stack, the platform's services (settings, life cycle, permissions,
// browser, push, keep-awake, dialogs, navigation), the theme, the update
// checks, the back-end client and the controller registry. The start routine
// builds one (each test builds its own) and hands every object by constructor
// to what needs it; only QML singletons and the states QML creates reach them
// through the thin `instance()` wrappers installed here. Members go in
// reverse order, each after what uses it: the controllers first, the stores
// last.
class AppServices
{
public:
    AppServices();
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // Opens both stores in the application's data folder, then makes the
    // theme manager, which reads the stored choice; false with the file and
    // the reason in `failure`.
    bool openStores(QString *failure = nullptr);
    // The back-end client over the shared HTTP stack, holding the session an
    // earlier run stored. Throws std::invalid_argument for an address that
    // is not http(s).
    backend::SupabaseClient &connectBackEnd(const QUrl &url, const QString &anonKey);
    // The first registration pass, in start-up order; each registration runs
    // its controller's init hook at once. Without a client every back-end
    // operation of these controllers fails.
    void registerStartupControllers();

    KeyValueStore &keyValueStore() { return m_store; }
    PreferenceStore &preferences() { return m_preferences; }
    QNetworkAccessManager &network() { return m_network; }
    backend::SupabaseClient *client() const { return m_client.get(); }
    Registry &registry() { return m_registry; }
    AppSettings &settings() { return m_settings; }
    AppLifecycle &lifecycle() { return m_lifecycle; }
    SystemBrowser &browser() { return m_browser; }
    PushClient &push() { return m_push; }
    UpdateService &updates() { return m_updates; }

private:
    KeyValueStore m_store;
    PreferenceStore m_preferences;
    // The process's one HTTP stack; the QML engine's image disk cache is
    // attached to it in platform/network_access.
    QNetworkAccessManager &m_network;
    AppSettings m_settings;
    AppLifecycle m_lifecycle;
    Permissions m_permissions;
    SystemBrowser m_browser;
    FilePicker m_filePicker;
    PushClient m_push;
    KeepAwake m_keepAwake;
    DialogService m_dialogs;
    // Closes the top dialog before a page.
    Navigator m_navigator { m_dialogs };
    std::optional<ThemeManager> m_theme;
    // Its checker reads the settings and opts push in or out.
    UpdateService m_updates;
    std::unique_ptr<backend::SupabaseClient> m_client;
    Registry m_registry;
};

// The first registration pass over objects made elsewhere (the root's own, or
// a benchmark's): the controllers in start-up order, each given what it needs.
void registerStartupControllers(Registry &registry, backend::SupabaseClient *client, KeyValueStore &store);
