/*
 * Fetches the titles of one actor and turns them into rows for display. load() lets one fetch
 * through per object and starts loadFilmography() detached, which drops the open title, builds
 * each row with row() and emits changed() once the outcome is stored. DetailRecords decides a
 * row's year and whether it is a series.
 */
#include "actor_filmography_state.h"

#include "detail_records.h"

#include "backend/supabase_client.h"
#include "platform/detached_task.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"

#include <QPointer>

namespace {

QString firstText(const QVariantMap &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QVariant value = map.value(QLatin1String(key));
        if (value.isValid() && !value.isNull() && !value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

} // namespace

QVariantMap ActorFilmographyState::row(const QVariantMap &title)
{
    QString name = firstText(title, { "title", "name" });
    return { { QStringLiteral("record"), title },
             { QStringLiteral("title"), name.isEmpty() ? QStringLiteral("Unknown") : name },
             { QStringLiteral("poster"), firstText(title, { "cover", "poster_url", "thumbnail_medium" }) },
             { QStringLiteral("isSeries"), DetailRecords::filmographyIsSeries(title) },
             { QStringLiteral("year"), DetailRecords::filmographyYear(title) } };
}

void ActorFilmographyState::load(const QString &actorName, const QVariantMap &openTitle)
{
    if (m_started)
        return;
    // Set before the fetch starts and not cleared after a failure, so another try needs a new
    // object.
    m_started = true;
    startDetached(loadFilmography(actorName, openTitle), QStringLiteral("ActorFilmographyState: load"));
}

QCoro::Task<> ActorFilmographyState::loadFilmography(QString actorName, QVariantMap openTitle)
{
    const QString failed = QStringLiteral("Failed to load filmography");
    QPointer<ActorFilmographyState> self(this);
    EdgeProvider *provider = Registry::global().tryFind<EdgeProvider>();
    if (!provider) {
        m_error = failed;
        // Loading is true from construction, so this path must end it too, or the sheet would keep
        // waiting.
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    const EdgeResponse response = co_await provider->getContentByActor(actorName);
    // The sheet may have closed during the fetch; members must not be touched then.
    if (!self)
        co_return;
    m_loading = false;
    // Any status from 200 to 299 counts as success; otherwise the rows stay as they were.
    if (response.statusCode < 200 || response.statusCode > 299) {
        m_error = failed;
    } else {
        m_titles.clear();
        for (const QVariant &title : DetailRecords::otherTitles(response.body.value(QStringLiteral("data")).toList(), openTitle))
            m_titles.append(row(title.toMap()));
    }
    Q_EMIT changed();
}
