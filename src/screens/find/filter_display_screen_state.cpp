/*
 * Loads and holds the catalogue rows that match a filter choice. openWith() takes the choice over
 * and the remove methods shrink it; each then announces the choice and starts load(), which
 * queries films and seasons in turn and filters them by genre. Loads may overlap: m_ticket decides
 * whose answer is shown, and m_loadsRunning keeps isLoading true until the last has ended.
 */
#include "filter_display_screen_state.h"

#include "filter_queries.h"

#include "backend/backend_error.h"
#include "backend/supabase_client.h"
#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "widgets/browse/row_navigation.h"

namespace {

backend::SupabaseClient *catalogueClient()
{
    // Gives null when no EdgeProvider is registered; load() then returns without doing anything.
    EdgeProvider *edge = Registry::global().tryFind<EdgeProvider>();
    return edge ? edge->client() : nullptr;
}

} // namespace

FilterDisplayScreenState::FilterDisplayScreenState(QObject *parent)
    : FilterDisplayScreenState(catalogueClient(), parent)
{
}

FilterDisplayScreenState::FilterDisplayScreenState(backend::SupabaseClient *client, QObject *parent)
    : QObject(parent), m_client(client)
{
}

void FilterDisplayScreenState::openWith(const QVariant &choice)
{
    const QVariantMap map = choice.toMap();
    m_type = map.value(QStringLiteral("type"), QStringLiteral("All Types")).toString();
    m_genreNames = map.value(QStringLiteral("genreNames")).toStringList();
    m_vjIds = map.value(QStringLiteral("vjIds")).toList();
    m_vjNames = map.value(QStringLiteral("vjNames")).toStringList();
    // The names go with the ids position by position.
    while (m_vjNames.size() < m_vjIds.size())
        m_vjNames.append(m_vjIds.at(m_vjNames.size()).toString());
    // Cuts surplus names after the loop above has filled in missing ones with the id's text: ids
    // 4, 9 with the name "A" give "A", "9". removeVj() relies on equal lengths, as it removes the
    // same index from both lists.
    m_vjNames = m_vjNames.mid(0, m_vjIds.size());
    Q_EMIT choiceChanged();
    startLoad();
}

void FilterDisplayScreenState::removeGenre(int index)
{
    if (index < 0 || index >= m_genreNames.size())
        return;
    m_genreNames.removeAt(index);
    Q_EMIT choiceChanged();
    startLoad();
}

void FilterDisplayScreenState::removeVj(int index)
{
    if (index < 0 || index >= m_vjIds.size())
        return;
    m_vjIds.removeAt(index);
    m_vjNames.removeAt(index);
    Q_EMIT choiceChanged();
    startLoad();
}

void FilterDisplayScreenState::startLoad()
{
    startDetached(load(), QStringLiteral("filter results"));
}

QCoro::Task<> FilterDisplayScreenState::load()
{
    const bool films = m_type == QLatin1String("All Types") || m_type == QLatin1String("Movies");
    const bool series = m_type == QLatin1String("All Types") || m_type == QLatin1String("Series");
    if ((!films && !series) || !m_client)
        co_return;
    // The object can be destroyed during a co_await, so self is tested before members are touched
    // again.
    QPointer<FilterDisplayScreenState> self(this);
    const quint64 ticket = ++m_ticket;
    // Copies, so that both queries and the genre test use one choice even if a chip is removed
    // meanwhile.
    const QStringList genres = m_genreNames;
    const QVariantList vjIds = m_vjIds;
    changeLoads(+1);
    std::optional<QVariantList> found;
    try {
        QVariantList rows;
        if (films) {
            rows += filterqueries::filmsOfGenres(
                    co_await filterqueries::films(*m_client, vjIds).ownedBy(this).rows(), genres);
        }
        if (self && series && m_client) {
            rows += filterqueries::seasonsOfGenres(
                    co_await filterqueries::seasons(*m_client, vjIds).ownedBy(this).rows(), genres);
        }
        // Reached when no query threw; a failure of the seasons query also discards the films
        // already fetched.
        found = rows;
    } catch (const backend::BackendError &) {
    }
    if (!self)
        co_return;
    // If load 2 starts before load 1 has answered, m_ticket is 2 and the answer of load 1 is
    // dropped, whichever comes last.
    if (found && ticket == m_ticket) {
        m_results = *found;
        Q_EMIT resultsChanged();
    }
    // Also runs for failed and outdated loads, to balance the +1 above.
    changeLoads(-1);
}

void FilterDisplayScreenState::openResult(const QVariantMap &row)
{
    // A season row carries its series as a map, which is tested first; a row without one is taken
    // as a film and opens only if it has a medium thumbnail.
    const QVariantMap series = row.value(QStringLiteral("series")).toMap();
    if (!series.isEmpty()) {
        RowNavigation::openDetails(series);
        return;
    }
    if (!row.value(QStringLiteral("thumbnail_medium")).toString().isEmpty())
        RowNavigation::openDetails(row);
}

void FilterDisplayScreenState::openSearch()
{
    Navigator::instance().pushNamed(Routes::Search);
}

void FilterDisplayScreenState::changeLoads(int step)
{
    // Signals just the steps between 0 and 1 running loads; going from 1 to 2 changes nothing for
    // the view.
    const bool was = isLoading();
    m_loadsRunning += step;
    if (was != isLoading())
        Q_EMIT isLoadingChanged();
}
