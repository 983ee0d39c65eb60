#include "edge_provider.h"

#include "backend/backend_error.h"
#include "backend/supabase_client.h"

EdgeProvider::EdgeProvider(backend::SupabaseClient *client, QObject *parent)
    : Controller(parent), m_client(client)
{
}

backend::SupabaseClient &EdgeProvider::backendClient() const
{
    if (!m_client) {
        throw backend::BackendError(0, backend::BackendError::NotConfiguredCode,
                                    QStringLiteral("The back-end client is gone"));
    }
    return *m_client;
}
