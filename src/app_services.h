#pragma once

#include "platform/key_value_store.h"
#include "platform/preference_store.h"
#include "platform/registry.h"

#include <QString>

#include <memory>

class QNetworkAccessManager;
class QUrl;

namespace backend {
class SupabaseClient;
}

// The shared objects of one run: the key-value and preference stores, the
// HTTP stack, the back-end client and the controller registry. The start
// routine builds one (each test builds its own) and hands every object by
// constructor to what needs it; only QML singletons and the states QML
// creates reach them through the thin instance wrappers installed here.
// Members go in reverse order: the controllers first, the stores last.
class AppServices
{
public:
    AppServices();
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // Opens both stores in the application's data folder; false with the
    // file and the reason in `failure`.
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

private:
    KeyValueStore m_store;
    PreferenceStore m_preferences;
    // The process's one HTTP stack; the QML engine's image disk cache is
    // attached to it in platform/network_access.
    QNetworkAccessManager &m_network;
    std::unique_ptr<backend::SupabaseClient> m_client;
    Registry m_registry;
};

// The first registration pass over objects made elsewhere (the root's own, or
// a benchmark's): the controllers in start-up order, each given what it needs.
void registerStartupControllers(Registry &registry, backend::SupabaseClient *client, KeyValueStore &store);
