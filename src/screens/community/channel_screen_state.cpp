/*
 * Fills the post model from a live table stream that is opened on construction and can be reopened
 * through subscribe(). Each delivery replaces the posts, the waiting flag and the count together,
 * and a failure empties them, so the three stay in step.
 */
#include "channel_screen_state.h"

#include "backend/supabase_client.h"
#include "backend/table_stream.h"
#include "platform/registry.h"
#include "platform/system_browser.h"
#include "providers/edge_provider.h"
#include "utils/message_format.h"

namespace {

backend::SupabaseClient *sharedClient()
{
    EdgeProvider *provider = Registry::global().tryFind<EdgeProvider>();
    return provider ? provider->client() : nullptr;
}

} // namespace

ChannelScreenState::ChannelScreenState(QObject *parent)
    : ChannelScreenState(sharedClient(), parent)
{
}

ChannelScreenState::ChannelScreenState(backend::SupabaseClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
    subscribe();
}

// Defined here because the header only forward-declares TableStream, and unique_ptr needs the full
// type to delete it.
ChannelScreenState::~ChannelScreenState() = default;

void ChannelScreenState::subscribe()
{
    // The old stream goes first, so its deliveries can no longer reach the model.
    m_stream.reset();
    if (!m_client)
        return;
    m_stream = m_client->stream(QStringLiteral("channelmessages"), { QStringLiteral("id") },
                                QStringLiteral("created_at"), false);
    connect(m_stream.get(), &backend::TableStream::rowsChanged, this, [this](const QVariantList &rows) {
        // The posts are in place before either signal goes out, so a view that jumps to the end on
        // delivered() finds the new last post.
        m_posts.replace(rows);
        m_waiting = false;
        m_count = int(rows.size());
        Q_EMIT stateChanged();
        if (!rows.isEmpty())
            Q_EMIT delivered();
    });
    connect(m_stream.get(), &backend::TableStream::failed, this, [this] {
        m_posts.replace({});
        m_waiting = false;
        m_count = 0;
        Q_EMIT stateChanged();
    });
}

void ChannelScreenState::launchUrl(const QString &url)
{
    if (MessageFormat::isWebAddress(url))
        SystemBrowser::instance().open(QUrl(url, QUrl::StrictMode));
}
