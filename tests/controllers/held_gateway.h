#pragma once

// A catalogue gateway whose network can hold back one answer, so that a
// test decides when a slow answer arrives; and a fresh key-value store.

#include "../backend/holding_network.h"

#include "backend/supabase_client.h"
#include "platform/key_value_store.h"
#include "providers/edge_provider.h"

#include <memory>

namespace hometest {

class HeldGateway
{
public:
    HeldGateway(const QUrl &url, const QString &anonKey);

    backendtest::HoldingNetworkAccessManager &network() { return m_network; }
    EdgeProvider &provider() { return *m_provider; }

private:
    backendtest::HoldingNetworkAccessManager m_network;
    std::unique_ptr<backend::SupabaseClient> m_client;
    std::unique_ptr<EdgeProvider> m_provider;
};

// An empty store in a new file of the suite's data folder.
std::unique_ptr<KeyValueStore> freshStore(const QString &name = QStringLiteral("kv"));

} // namespace hometest
