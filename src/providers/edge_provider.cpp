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

QObject *EdgeProvider::requestOwner() const
{
    // The operations are const because they leave the gateway as it is;
    // owning a request changes nothing of it either.
    return const_cast<EdgeProvider *>(this);
}

void EdgeProvider::rethrowIfCanceled(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const backend::BackendError &error) {
        if (error.isCanceled())
            throw;
    } catch (...) {
    }
}
