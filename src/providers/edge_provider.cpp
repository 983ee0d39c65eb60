#include "edge_provider.h"

#include "backend/supabase_client.h"

EdgeProvider::EdgeProvider(backend::SupabaseClient *client, QObject *parent)
    : Controller(parent), m_client(client)
{
}
