/*
 * Loads a catalogue of titles by genre, holds it in one model per genre and keeps a copy in the
 * key-value store; Kind picks films or series. A whole load runs through loadCatalogue and apply
 * to replaceLists, which the stored record reaches through loadFromCache, while loadMoreForGenre
 * appends to a single model. Whole loads take a ticket and are applied only if it is still the
 * newest; each replacement bumps a generation that outdates pages asked before it. The controller
 * may be destroyed while a coroutine waits, so a QPointer to it is checked before members are
 * touched again.
 */
#include "genre_catalogue_controller.h"

#include "stored_age.h"

#include "platform/registry.h"
#include "backend/supabase_client.h"
#include "providers/edge_provider.h"
#include "services/shared_data_service.h"
#include "utils/clock.h"
#include "platform/detached_task.h"

#include <cmath>

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

// The store and the clock are held by reference and must outlive the controller, while the
// provider sits in a QPointer that turns null when it is destroyed. The Kind is copied but the key
// strings it points to are not, so they must live as long too.
GenreCatalogueController::GenreCatalogueController(const Kind &kind, EdgeProvider *edge, KeyValueStore &store,
                                                   const Clock &clock, QObject *parent)
    : Controller(parent), m_kind(kind), m_edge(edge), m_store(store), m_clock(clock)
{
}

QString GenreCatalogueController::unreachableText()
{
    return QStringLiteral("The catalogue could not be reached");
}

void GenreCatalogueController::onInit()
{
    startDetached(initializeWithSharedData(),
                  m_kind.films ? QStringLiteral("films catalogue") : QStringLiteral("series catalogue"));
}

QCoro::Task<> GenreCatalogueController::initializeWithSharedData()
{
    // A failure of the first attempt gets one more.
    QPointer<GenreCatalogueController> self(this);
    // C++ allows no co_await inside a catch handler, so a flag carries the failure out and the
    // second attempt runs after the block. Only an exception counts: a load that ends by setting
    // the error text returns normally and is not repeated.
    bool failed = false;
    try {
        co_await fetchAndCache();
    } catch (...) {
        failed = true;
    }
    if (failed && self)
        co_await fetchAndCache();
}

TitleListModel *GenreCatalogueController::modelForGenre(const QString &genre)
{
    // The reference points into the hash, where operator[] has just put a null pointer for a new
    // genre, so assigning through it stores the model. Models belong to the controller and are
    // emptied rather than deleted when a genre goes, so a pointer handed out stays good as long as
    // the controller.
    TitleListModel *&model = m_models[genre];
    if (!model)
        model = new TitleListModel(this);
    return model;
}

QVariantList GenreCatalogueController::titlesForGenre(const QString &genre) const
{
    // A model may exist merely because someone asked for it, so the genre must also be in
    // m_listed. Looking up with value() leaves the hash as it is.
    const TitleListModel *model = m_models.value(genre);
    return model && m_listed.contains(genre) ? model->items() : QVariantList();
}

QStringList GenreCatalogueController::listedGenres() const
{
    // A QSet has no fixed order; sorting gives the same answer for the same genres, though not the
    // order of m_genres.
    QStringList genres(m_listed.begin(), m_listed.end());
    genres.sort();
    return genres;
}

bool GenreCatalogueController::isLoadingMore(const QString &genre) const
{
    const TitleListModel *model = m_models.value(genre);
    return model && model->isLoading();
}

QCoro::Task<> GenreCatalogueController::fetchAndCache()
{
    if (holdsCatalogue() || isLoading())
        co_return;
    // The age is checked before the record is read, and a record that is not a map falls through
    // to a fresh load. When it is used, the loading state is not reported to the shared service,
    // just the data.
    if (isYoungerThan(m_store, m_clock, key(m_kind.dataTimeKey), kRecordLifetimeMs)
        && loadFromCache(m_store.read(key(m_kind.dataKey)))) {
        reportData(record());
        co_return;
    }
    QPointer<GenreCatalogueController> self(this);
    reportLoading(true);
    co_await loadFreshData();
    if (self)
        reportLoading(false);
}

QCoro::Task<> GenreCatalogueController::refresh()
{
    QPointer<GenreCatalogueController> self(this);
    changeRefreshes(+1);
    // A background refresh leaves isLoading false, which is what sets it apart from a fresh load.
    // Neither branch checks for a load already running: the new one takes a higher ticket and the
    // older answer is dropped.
    if (holdsCatalogue())
        co_await backgroundRefresh();
    else
        co_await loadFreshData();
    if (self)
        changeRefreshes(-1);
}

void GenreCatalogueController::startRefresh()
{
    startDetached(refresh(), QStringLiteral("catalogue refresh"));
}

QCoro::Task<> GenreCatalogueController::loadFreshData()
{
    QPointer<GenreCatalogueController> self(this);
    const quint64 ticket = ++m_loadTicket;
    changeFreshLoads(+1);
    const std::optional<Loaded> loaded = co_await loadCatalogue();
    if (!self)
        co_return;
    if (ticket == m_loadTicket)
        apply(loaded);
    // The count goes down for an overtaken load as well, since it went up for it. It does so after
    // apply, so the lists are in place when isLoading turns false.
    changeFreshLoads(-1);
}

QCoro::Task<> GenreCatalogueController::backgroundRefresh()
{
    QPointer<GenreCatalogueController> self(this);
    const quint64 ticket = ++m_loadTicket;
    const std::optional<Loaded> loaded = co_await loadCatalogue();
    if (self && ticket == m_loadTicket)
        apply(loaded);
}

QCoro::Task<std::optional<GenreCatalogueController::Loaded>> GenreCatalogueController::loadCatalogue()
{
    QPointer<GenreCatalogueController> self(this);
    const std::optional<QStringList> genres = co_await fetchGenresWithCache();
    if (!self || !genres)
        co_return std::nullopt;
    // Say genres A, B and C are listed and B's page fails: A and C get new titles, B keeps those
    // it holds, and complete turns false. Had B no list yet, it would be left out of the lists
    // while staying in the genres.
    Loaded loaded;
    loaded.genres = *genres;
    // One genre after another; a genre whose page fails keeps what it holds.
    for (const QString &genre : *genres) {
        const std::optional<QVariantList> page = co_await fetchPage(genre, 1, m_kind.firstPageLimit);
        if (!self)
            co_return std::nullopt;
        if (page) {
            loaded.lists.insert(genre, *page);
        } else {
            loaded.complete = false;
            if (m_listed.contains(genre))
                loaded.lists.insert(genre, titlesForGenre(genre));
        }
    }
    // The featured titles are a separate, shorter page of the first genre. With no genres there is
    // nothing to ask, and the empty result still counts as complete.
    if (!genres->isEmpty()) {
        const std::optional<QVariantList> featured = co_await fetchPage(genres->first(), 1, kFeaturedLimit);
        if (!self)
            co_return std::nullopt;
        loaded.complete = loaded.complete && featured.has_value();
        loaded.featured = featured.value_or(m_featured);
    }
    co_return loaded;
}

QCoro::Task<std::optional<QStringList>> GenreCatalogueController::fetchGenresWithCache()
{
    if (isYoungerThan(m_store, m_clock, key(m_kind.genresTimeKey), kGenresLifetimeMs)) {
        const QVariant stored = m_store.read(key(m_kind.genresKey));
        // A stored value of another type is passed over and the list is asked for again, even
        // while its time is recent.
        if (stored.typeId() == QMetaType::QVariantList)
            co_return stored.toStringList();
    }
    QPointer<GenreCatalogueController> self(this);
    if (!m_edge)
        co_return std::nullopt;
    std::optional<QStringList> fetched;
    if (m_kind.films)
        fetched = co_await m_edge->tryGetMovieGenres();
    else
        fetched = co_await m_edge->tryGetSeriesGenres();
    // Only an answer is stored; a failure leaves the stored list as it was.
    if (self && fetched) {
        m_store.write(key(m_kind.genresKey), *fetched);
        m_store.write(key(m_kind.genresTimeKey), m_clock.nowMSecs());
    }
    co_return fetched;
}

QCoro::Task<std::optional<QVariantList>> GenreCatalogueController::fetchPage(QString genre, int page,
                                                                             int limit) const
{
    if (!m_edge)
        co_return std::nullopt;
    // The two provider calls take limit and page in opposite order. Both are ints, so the compiler
    // would not notice a swap.
    if (m_kind.films)
        co_return co_await m_edge->tryGetMoviesByGenre(genre, limit, page);
    co_return co_await m_edge->tryGetSeriesByGenre(genre, page, limit);
}

void GenreCatalogueController::apply(const std::optional<Loaded> &loaded)
{
    if (!loaded) {
        setError(unreachableText());
        return;
    }
    // An incomplete load is still shown, because it holds the new pages next to the kept ones, but
    // it is not stored as a full catalogue.
    replaceLists(*loaded);
    if (loaded->complete) {
        setError({});
        cacheData();
    } else {
        // What was stored before the outage stays stored.
        setError(unreachableText());
    }
}

bool GenreCatalogueController::loadFromCache(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap record = stored.toMap();
    Loaded loaded;
    loaded.genres = record.value(QStringLiteral("genres")).toStringList();
    const QVariantMap lists = record.value(key(m_kind.mapKey)).toMap();
    for (auto it = lists.cbegin(); it != lists.cend(); ++it)
        loaded.lists.insert(it.key(), it.value().toList());
    loaded.featured = record.value(QStringLiteral("featured")).toList();
    ++m_loadTicket;   // a load still running would bring older lists
    replaceLists(loaded);
    setError({});
    return true;
}

void GenreCatalogueController::replaceLists(const Loaded &loaded)
{
    // The generation moves first, so a page still on its way is recognised as outdated. Genres are
    // set before the models change, hence a handler of genresChanged can still see the old lists;
    // catalogueReplaced comes last, when lists, pages and featured titles all agree.
    ++m_generation;
    setGenres(loaded.genres);
    // Genres no longer listed lose their lists.
    for (const QString &genre : std::as_const(m_listed)) {
        if (!loaded.lists.contains(genre))
            modelForGenre(genre)->clear();
    }
    m_listed.clear();
    m_pages.clear();
    for (auto it = loaded.lists.cbegin(); it != loaded.lists.cend(); ++it) {
        TitleListModel *model = modelForGenre(it.key());
        model->replace(it.value());
        model->setError({});
        m_listed.insert(it.key());
        m_pages.insert(it.key(), pageHeldBy(it.value().size()));
    }
    setFeatured(loaded.featured);
    Q_EMIT catalogueReplaced();
}

int GenreCatalogueController::pageHeldBy(qsizetype titles) const
{
    // Page n > 1 holds the titles after (n - 1) × the further pages' limit, so
    // a list is complete up to the page that reaches its length.
    if (titles <= m_kind.firstPageLimit)
        return 1;
    // With a first limit of 50 and further pages of 20, a list of 70 titles gives 70 / 20 = 3.5,
    // rounded up to page 4, so page 5 is asked for next. Dividing as integers would give 3 and
    // fetch page 4 again.
    return int(std::ceil(double(titles) / m_kind.morePageLimit));
}

QCoro::Task<> GenreCatalogueController::loadMoreForGenre(QString genre)
{
    TitleListModel *model = modelForGenre(genre);
    if (model->isLoading())
        co_return;
    QPointer<GenreCatalogueController> self(this);
    // Set before the first wait, so a second call for the genre returns at the check above. It is
    // reset before the generation is compared; otherwise a dropped answer would leave the genre
    // loading for good.
    model->setLoading(true);
    const int page = pageForGenre(genre);
    const quint64 generation = m_generation;
    const std::optional<QVariantList> answer = co_await fetchPage(genre, page + 1, m_kind.morePageLimit);
    if (!self)
        co_return;
    model->setLoading(false);
    if (generation != m_generation)
        co_return;   // the lists were replaced while the page was on its way
    if (!answer) {
        model->setError(unreachableText());
        co_return;
    }
    model->setError({});
    if (answer->isEmpty())
        co_return;   // the same page is asked for next time
    // Pages of different sizes overlap; a title already shown is not repeated.
    model->appendNew(*answer);
    // The page moves on even when all its titles were already shown. With limits of 50 and 20,
    // page 2 covers titles 21 to 40 of a list that has 50; without the step the same page would be
    // fetched again and again.
    m_listed.insert(genre);
    m_pages.insert(genre, page + 1);
    cacheData();
}

void GenreCatalogueController::startLoadMoreForGenre(const QString &genre)
{
    startDetached(loadMoreForGenre(genre), QStringLiteral("more titles of a genre"));
}

QVariantMap GenreCatalogueController::record() const
{
    QVariantMap lists;
    for (const QString &genre : m_listed)
        lists.insert(genre, titlesForGenre(genre));
    return { { QStringLiteral("genres"), m_genres },
             { key(m_kind.mapKey), lists },
             { QStringLiteral("featured"), m_featured },
             { QStringLiteral("timestamp"), m_clock.nowMSecs() } };
}

void GenreCatalogueController::cacheData()
{
    const QVariantMap current = record();
    // The data goes before its time: if the second write does not happen, new data merely looks
    // old, whereas the other order could make old data look new. A further page also comes through
    // here and so restarts the record's 15 minutes.
    m_store.write(key(m_kind.dataKey), current);
    m_store.write(key(m_kind.dataTimeKey), m_clock.nowMSecs());
    reportData(current);
}

void GenreCatalogueController::setGenres(const QStringList &genres)
{
    if (genres == m_genres)
        return;
    m_genres = genres;
    Q_EMIT genresChanged();
}

void GenreCatalogueController::setFeatured(const QVariantList &featured)
{
    if (featured == m_featured)
        return;
    m_featured = featured;
    Q_EMIT featuredChanged();
}

void GenreCatalogueController::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void GenreCatalogueController::changeFreshLoads(int step)
{
    // Loads can overlap, so they are counted and a signal goes out only when the count leaves or
    // reaches zero: 0, 1, 2, 1, 0 signals twice. anyRefreshChanged goes along because
    // isAnyRefreshInProgress is worked out from this count and the refreshes.
    const bool was = isLoading();
    m_freshLoads += step;
    if (was != isLoading()) {
        Q_EMIT isLoadingChanged();
        Q_EMIT anyRefreshChanged();
    }
}

void GenreCatalogueController::changeRefreshes(int step)
{
    const bool was = isRefreshing();
    m_refreshes += step;
    if (was != isRefreshing()) {
        Q_EMIT isRefreshingChanged();
        Q_EMIT anyRefreshChanged();
    }
}

void GenreCatalogueController::reportLoading(bool loading)
{
    SharedDataService *shared = Registry::global().tryFind<SharedDataService>();
    if (!shared)
        return;
    if (m_kind.films)
        shared->setMoviesLoading(loading);
    else
        shared->setSeriesLoading(loading);
}

void GenreCatalogueController::reportData(const QVariantMap &record)
{
    // The service is looked up at each report and may not be registered; the controller then works
    // on without it.
    SharedDataService *shared = Registry::global().tryFind<SharedDataService>();
    if (!shared)
        return;
    if (m_kind.films)
        shared->setMoviesDataAvailable(record);
    else
        shared->setSeriesDataAvailable(record);
}
