#pragma once

// The catalogue controllers against the local back end's demo catalogue:
// a gateway whose network can hold back one answer, a key-value store of
// the suite's own and a clock the test moves by hand.

#include "../backend/holding_network.h"
#include "../backend/task_runner.h"
#include "local_backend.h"
#include "manual_clock.h"

#include "backend/supabase_client.h"
#include "platform/key_value_store.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace controllertest {

using backendtest::run;
using namespace std::chrono_literals;

using ManualClock = ::ManualClock;

// Runs the event loop until the condition holds, at most `limitMs` (by
// default as long as an answer of the local back end may take).
bool waitFor(const std::function<bool()> &condition, int limitMs = testsupport::kAnswerLimitMs);

class CatalogueFixture
{
public:
    bool start();
    // A fresh store (an empty file) for the next case.
    void resetStore();

    testsupport::LocalBackend &server() { return m_server; }
    EdgeProvider *edge() { return m_edge.get(); }
    KeyValueStore &store() { return *m_store; }
    ManualClock &clock() { return m_clock; }
    backendtest::HoldingNetworkAccessManager &network() { return m_network; }

    // Requests under /rest/v1/ (or a table's path) since the last reset.
    int restRequests(const QString &table = {}) const;
    void resetRequests() { m_server.resetRequestCounts(); }
    // Adds published titles with the genre, older than every demo title.
    bool addTitles(const QString &table, const QString &genre, int count, int vj = 1);
    // Reopens the store's file, as a restart does.
    void reopenStore();

private:
    testsupport::LocalBackend m_server;
    backendtest::HoldingNetworkAccessManager m_network;
    std::unique_ptr<backend::SupabaseClient> m_client;
    std::unique_ptr<EdgeProvider> m_edge;
    std::unique_ptr<KeyValueStore> m_store;
    ManualClock m_clock;
    QString m_storePath;
    int m_storeNumber = 0;
    int m_nextId = 10000;
    // Controllers find their neighbours (the shared data flags) here; it
    // goes first, before the objects its controllers hold.
    Registry m_registry;
};

} // namespace controllertest
