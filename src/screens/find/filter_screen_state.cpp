/*
 * Loads the filter's choices and tracks what the user picks. load() starts in the constructor and
 * fetches backdrop films, genres and VJs one after another. Each genre and VJ list has a list of
 * flags with the same indexes for the tiles, while separate lists hold the picked names and ids;
 * the toggle methods and reset() change both sides together. submit() passes the picked lists on
 * to the results route.
 */
#include "filter_screen_state.h"

#include "filter_queries.h"

#include "backend/backend_error.h"
#include "backend/supabase_client.h"
#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "routes.h"

#include <cmath>

namespace {

backend::SupabaseClient *catalogueClient()
{
    // Gives null without a registered EdgeProvider; load() then fetches nothing and simply ends
    // the loading state.
    EdgeProvider *edge = Registry::global().tryFind<EdgeProvider>();
    return edge ? edge->client() : nullptr;
}

} // namespace

FilterScreenState::FilterScreenState(QObject *parent)
    : FilterScreenState(catalogueClient(), parent)
{
}

FilterScreenState::FilterScreenState(backend::SupabaseClient *client, QObject *parent)
    : QObject(parent), m_client(client)
{
    startDetached(load(), QStringLiteral("filter choices"));
}

QStringList FilterScreenState::types() const
{
    return { QStringLiteral("All Types"), QStringLiteral("Movies"), QStringLiteral("Series") };
}

QCoro::Task<> FilterScreenState::load()
{
    // Tells after each co_await whether this object still exists; members must not be touched once
    // it is null.
    QPointer<FilterScreenState> self(this);
    // Each list on its own: one that fails stays empty, the others still come.
    if (m_client) {
        try {
            const QVariantList rows = co_await filterqueries::newestFilms(*m_client, kBackdropCount).ownedBy(this).rows();
            // An empty answer is treated like a failed one: the list stays as it was and no signal
            // goes out.
            if (self && !rows.isEmpty()) {
                m_backdrop = rows;
                Q_EMIT listsChanged();
            }
        } catch (const backend::BackendError &) {
        }
    }
    for (const QString &table : { QStringLiteral("genres"), QStringLiteral("vjs") }) {
        if (!self || !m_client)
            break;
        try {
            const QVariantList rows = co_await filterqueries::namesOf(*m_client, table).ownedBy(this).rows();
            if (!self || rows.isEmpty())
                continue;
            if (table == QLatin1String("genres")) {
                m_genres = rows;
                // The flags must be as long as the list, because toggleGenre() checks its index
                // against m_genres and then uses it on the flags. The same goes for the VJs below.
                m_genreSelected = falseFlags(rows.size());
            } else {
                m_vjs = rows;
                m_vjSelected = falseFlags(rows.size());
            }
            Q_EMIT listsChanged();
            // The flags are announced by choiceChanged, not listsChanged, so both signals are
            // needed.
            Q_EMIT choiceChanged();
        } catch (const backend::BackendError &) {
        }
    }
    if (!self)
        co_return;
    // Comes after all three requests, whether they succeeded or not, so a failure does not leave
    // the screen loading.
    m_loading = false;
    Q_EMIT isLoadingChanged();
}

void FilterScreenState::chooseType(int index)
{
    const QStringList all = types();
    // Choosing the current type again is ignored and emits nothing.
    if (index < 0 || index >= all.size() || all.at(index) == m_selectedType)
        return;
    m_selectedType = all.at(index);
    Q_EMIT choiceChanged();
}

void FilterScreenState::toggleGenre(int index)
{
    if (index < 0 || index >= m_genres.size())
        return;
    const QString name = m_genres.at(index).toMap().value(QStringLiteral("name")).toString();
    const bool selected = !m_genreSelected.at(index).toBool();
    m_genreSelected[index] = selected;
    // Names are kept in the order they were picked, not in the order of the tiles. removeOne()
    // takes out a single entry, so another picked genre of the same name would stay.
    if (selected)
        m_selectedGenres.append(name);
    else
        m_selectedGenres.removeOne(name);
    Q_EMIT choiceChanged();
}

void FilterScreenState::toggleVj(int index)
{
    if (index < 0 || index >= m_vjs.size())
        return;
    const QVariantMap vj = m_vjs.at(index).toMap();
    const QVariant id = vj.value(QStringLiteral("id"));
    const QString name = vj.value(QStringLiteral("name")).toString();
    const bool selected = !m_vjSelected.at(index).toBool();
    m_vjSelected[index] = selected;
    if (selected) {
        // Id and name are appended together, so position n in one list belongs to position n in
        // the other.
        m_selectedVjIds.append(id);
        m_selectedVjNames.append(name);
    } else {
        // The id and the name leave together, so both lists stay parallel.
        const qsizetype at = m_selectedVjIds.indexOf(id);
        if (at >= 0) {
            m_selectedVjIds.removeAt(at);
            m_selectedVjNames.removeAt(at);
        }
    }
    Q_EMIT choiceChanged();
}

void FilterScreenState::reset()
{
    m_selectedType = QStringLiteral("All Types");
    // Fresh flags at the length of the loaded lists; the lists themselves stay, so nothing is
    // fetched again.
    m_genreSelected = falseFlags(m_genres.size());
    m_vjSelected = falseFlags(m_vjs.size());
    m_selectedGenres.clear();
    m_selectedVjIds.clear();
    m_selectedVjNames.clear();
    Q_EMIT choiceChanged();
}

QVariantMap FilterScreenState::choice() const
{
    // The keys must match those that FilterDisplayScreenState::openWith() reads; it falls back to
    // defaults for a missing one.
    return { { QStringLiteral("type"), m_selectedType },
             { QStringLiteral("genreNames"), m_selectedGenres },
             { QStringLiteral("vjIds"), m_selectedVjIds },
             { QStringLiteral("vjNames"), m_selectedVjNames } };
}

void FilterScreenState::submit() const
{
    Navigator::instance().pushNamed(Routes::FilterResults, choice());
}

QString FilterScreenState::backgroundFor(int index) const
{
    if (m_backdrop.isEmpty() || index < 0)
        return {};
    // Wraps around when there are more tiles than posters: with 10 posters, tile 13 gets poster 3.
    // Negative indexes are turned away above, since their remainder would be negative too.
    return m_backdrop.at(index % m_backdrop.size()).toMap().value(QStringLiteral("thumbnail_medium")).toString();
}

int FilterScreenState::columnsFor(qreal windowWidth)
{
    // A width of 500 gives 500 / 120 = 4.17, so 4 columns; a width of 90 would give 0 and is
    // raised to 1.
    return std::max(1, int(std::floor(windowWidth / kTileWidth)));
}

QVariantList FilterScreenState::falseFlags(qsizetype count)
{
    return QVariantList(count, false);
}
