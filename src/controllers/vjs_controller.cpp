/*
 * Keeps a card and a title list for each VJ, fed from the store or the edge provider. Loads of all
 * channels gather their result apart from the live state and hand it to replaceChannels in one
 * step; m_loadTicket lets only the newest load apply. Single pages write straight into one VJ's
 * model and are dropped if m_generation moved while they waited. Page 0 means that only the card's
 * preview is held, 1 or more that real pages were opened. Complete loads and further pages of
 * listed VJs are written back to the store.
 */
#include "vjs_controller.h"

#include "genre_catalogue_controller.h"
#include "stored_age.h"

#include "backend/supabase_client.h"
#include "providers/edge_provider.h"
#include "utils/clock.h"
#include "platform/detached_task.h"

namespace {

// Each stored value has a time key beside it, written together with it and used to judge its age.
const QString dataKey = QStringLiteral("vjs_data");
const QString dataTimeKey = QStringLiteral("vjs_data_time");
const QString namesKey = QStringLiteral("vj_names");
const QString namesTimeKey = QStringLiteral("vj_names_time");

QVariantList ofContentType(const QVariantList &titles, const QString &type)
{
    QVariantList kept;
    for (const QVariant &title : titles) {
        // The match is exact, so a title with no type, or with another one, is counted neither as
        // a movie nor as a series.
        if (title.toMap().value(QStringLiteral("content_type")).toString() == type)
            kept.append(title);
    }
    return kept;
}

} // namespace

VJsController::VJsController(EdgeProvider *edge, KeyValueStore &store, const Clock &clock, QObject *parent)
    : Controller(parent), m_edge(edge), m_store(store), m_clock(clock)
{
}

void VJsController::onInit()
{
    startDetached(externalFetchVJs(), QStringLiteral("VJ channels"));
}

TitleListModel *VJsController::modelForVJ(const QString &name)
{
    // The reference points at the map's own slot, so the model made below is stored by the
    // assignment. Later calls for the name return the same model.
    TitleListModel *&model = m_models[name];
    if (!model)
        model = new TitleListModel(this);
    return model;
}

QVariantList VJsController::getVJContent(const QString &name) const
{
    // Looks the model up without creating one, so asking about an unknown name adds no entry and
    // gives an empty list.
    const TitleListModel *model = m_models.value(name);
    return model ? model->items() : QVariantList();
}

QVariantList VJsController::getVJMovies(const QString &name) const
{
    return ofContentType(getVJContent(name), QStringLiteral("movie"));
}

QVariantList VJsController::getVJSeries(const QString &name) const
{
    return ofContentType(getVJContent(name), QStringLiteral("series"));
}

// An empty map means that no card is held; loadChannels relies on this when a VJ's titles could
// not be fetched.
QVariantMap VJsController::getVJChannel(const QString &name) const
{
    for (const QVariant &channel : m_channels) {
        const QVariantMap card = channel.toMap();
        if (card.value(QStringLiteral("name")).toString() == name)
            return card;
    }
    return {};
}

QVariantMap VJsController::buildChannel(const QString &name, const QVariantList &titles, const QDateTime &now)
{
    // The counts cover this preview, not all of the VJ's titles. loadFromCache compares
    // contentCount with the stored list's length to tell a preview from opened pages.
    const QVariantList shown = titles.mid(0, kPreviewSize);
    // For example, "Big Cat" gets the id "big_cat" and the avatar "B".
    return { { QStringLiteral("id"), name.toLower().replace(QLatin1Char(' '), QLatin1Char('_')) },
             { QStringLiteral("name"), name },
             { QStringLiteral("avatar"), name.left(1).toUpper() },
             { QStringLiteral("contentCount"), shown.size() },
             { QStringLiteral("moviesCount"), ofContentType(shown, QStringLiteral("movie")).size() },
             { QStringLiteral("seriesCount"), ofContentType(shown, QStringLiteral("series")).size() },
             { QStringLiteral("lastUpdated"), now.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) },
             { QStringLiteral("recentContent"), shown.mid(0, 3) } };
}

QCoro::Task<> VJsController::externalFetchVJs()
{
    // A young enough record is shown at once, and if it is older than kRefreshAfterMs a refresh
    // also runs behind it. Without a usable record the channels are loaded in the foreground.
    if (isYoungerThan(m_store, m_clock, dataTimeKey, kRecordLifetimeMs)) {
        const std::optional<qint64> storedTime = m_store.read(dataTimeKey).toLongLong();
        // The held channels already are that record, or newer: pages of VJs
        // opened since stay.
        const bool alreadyHeld = !m_channels.isEmpty() && m_heldRecordTime == storedTime;
        if (alreadyHeld || loadFromCache(m_store.read(dataKey))) {
            const std::optional<qint64> age = storedAge(m_store, m_clock, dataTimeKey);
            if (age && *age > kRefreshAfterMs && !m_backgroundRefreshRunning)
                startDetached(backgroundRefresh(), QStringLiteral("VJ channels refresh"));
            co_return;
        }
    }
    // A fresh load already under way will bring the channels, so a second one is not started.
    if (isLoading())
        co_return;
    co_await loadFreshData(false);
}

QCoro::Task<> VJsController::refreshVJChannels()
{
    // Unlike externalFetchVJs, this neither looks at the stored record nor waits for a running
    // load; the newer ticket makes the older load's result be dropped.
    setSelectedVJ({});
    co_await loadFreshData(true);
}

void VJsController::startRefreshVJChannels()
{
    startDetached(refreshVJChannels(), QStringLiteral("VJ channels refresh"));
}

QCoro::Task<> VJsController::loadFreshData(bool askNamesAgain)
{
    QPointer<VJsController> self(this);
    const quint64 ticket = ++m_loadTicket;
    changeFreshLoads(+1);
    const std::optional<Loaded> loaded = co_await loadChannels(askNamesAgain);
    if (!self)
        co_return;
    // An overtaken load skips only the apply. The step back below must still happen, or the count
    // of fresh loads would never return to where it was.
    if (ticket == m_loadTicket)
        apply(loaded);
    changeFreshLoads(-1);
}

QCoro::Task<> VJsController::backgroundRefresh()
{
    if (m_backgroundRefreshRunning)
        co_return;
    QPointer<VJsController> self(this);
    // The ticket is shared with loadFreshData, so whichever load started last wins, whether it
    // runs in the foreground or behind.
    const quint64 ticket = ++m_loadTicket;
    setBackgroundRefreshRunning(true);
    const std::optional<Loaded> loaded = co_await loadChannels(false);
    if (!self)
        co_return;
    if (ticket == m_loadTicket)
        apply(loaded);
    setBackgroundRefreshRunning(false);
}

// Collects names, cards, titles and pages into a Loaded without changing the live channels.
// Nothing is returned when the names cannot be had or the controller or provider goes away; one
// VJ's failure only marks the result incomplete.
QCoro::Task<std::optional<VJsController::Loaded>> VJsController::loadChannels(bool askNamesAgain)
{
    QPointer<VJsController> self(this);
    const std::optional<QStringList> names = co_await fetchVJNamesWithCache(askNamesAgain);
    if (!self || !names || !m_edge)
        co_return std::nullopt;
    Loaded loaded;
    loaded.names = *names;
    // One VJ after another; a VJ whose titles fail keeps its card and titles.
    for (const QString &name : *names) {
        const std::optional<QVariantList> preview = co_await m_edge->tryGetVJsByVJ(1, name, kPreviewSize);
        if (!self || !m_edge)
            co_return std::nullopt;
        // With askNamesAgain set this branch is skipped, so an asked-for refresh takes every
        // answered VJ back to its preview at page 0.
        if (preview && !askNamesAgain && pageForVJ(name) >= 1) {
            // A VJ's opened pages stay as they are; only its card is new.
            loaded.channels.insert(name, { buildChannel(name, *preview, m_clock.now()), getVJContent(name),
                                           pageForVJ(name) });
        } else if (preview) {
            loaded.channels.insert(name, { buildChannel(name, *preview, m_clock.now()), *preview, 0 });
        } else {
            loaded.complete = false;
            const QVariantMap held = getVJChannel(name);
            // A VJ that fails and has no card yet is left out; replaceChannels then passes over
            // its name.
            if (!held.isEmpty())
                loaded.channels.insert(name, { held, getVJContent(name), pageForVJ(name) });
        }
    }
    co_return loaded;
}

QCoro::Task<std::optional<QStringList>> VJsController::fetchVJNamesWithCache(bool askAgain)
{
    // Stored names are used only while young and of list type; otherwise, or when askAgain is set,
    // the provider is asked.
    if (!askAgain && isYoungerThan(m_store, m_clock, namesTimeKey, kNamesLifetimeMs)) {
        const QVariant stored = m_store.read(namesKey);
        if (stored.typeId() == QMetaType::QVariantList)
            co_return stored.toStringList();
    }
    if (!m_edge)
        co_return std::nullopt;
    QPointer<VJsController> self(this);
    const std::optional<QStringList> fetched = co_await m_edge->tryGetVJNames();
    // Only an answer is stored; a failure leaves the stored names as they were.
    if (self && fetched) {
        m_store.write(namesKey, *fetched);
        m_store.write(namesTimeKey, m_clock.nowMSecs());
    }
    co_return fetched;
}

void VJsController::apply(const std::optional<Loaded> &loaded)
{
    // Without a result the shown channels stay and only the error is set.
    if (!loaded) {
        setError(GenreCatalogueController::unreachableText());
        return;
    }
    replaceChannels(*loaded);
    // An incomplete load is shown but not stored, so the last stored record and its time remain
    // and the partial one never passes for a fresh record.
    if (loaded->complete) {
        setError({});
        cacheData();
    } else {
        setError(GenreCatalogueController::unreachableText());
    }
}

void VJsController::replaceChannels(const Loaded &loaded)
{
    // Page requests still waiting compare this number and drop their answers, which belong to the
    // lists being replaced here.
    ++m_generation;
    // This walks the old names, so it must come before m_names is cleared. Models of VJs that are
    // gone are emptied rather than deleted, which keeps pointers handed out by modelForVJ valid.
    for (const QString &name : std::as_const(m_names)) {
        if (!loaded.channels.contains(name))
            modelForVJ(name)->clear();
    }
    m_names.clear();
    m_pages.clear();
    QVariantList cards;
    // The order of the names decides the order of the cards; a name without a channel gets neither
    // a card nor a page.
    for (const QString &name : loaded.names) {
        const auto it = loaded.channels.constFind(name);
        if (it == loaded.channels.cend())
            continue;
        cards.append(it->card);
        m_names.append(name);
        m_pages.insert(name, it->page);
        TitleListModel *model = modelForVJ(name);
        model->replace(it->titles);
        model->setError({});
    }
    m_channels = cards;
    Q_EMIT channelsChanged();
}

bool VJsController::loadFromCache(const QVariant &stored)
{
    // Anything but a map is refused before any state changes, and externalFetchVJs then goes on to
    // a fresh load.
    if (stored.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap record = stored.toMap();
    const QVariantMap content = record.value(QStringLiteral("vjContent")).toMap();
    Loaded loaded;
    for (const QVariant &channel : record.value(QStringLiteral("channels")).toList()) {
        const QVariantMap card = channel.toMap();
        const QString name = card.value(QStringLiteral("name")).toString();
        const QVariantList titles = content.value(name).toList();
        // A list longer than the card's preview came from pages of 20.
        const int page = titles.size() > card.value(QStringLiteral("contentCount")).toInt()
                ? int((titles.size() + kPageSize - 1) / kPageSize)
                : 0;
        loaded.names.append(name);
        loaded.channels.insert(name, { card, titles, page });
    }
    ++m_loadTicket;   // a load still running would bring older channels
    replaceChannels(loaded);
    setError({});
    bool isNumber = false;
    const qint64 time = m_store.read(dataTimeKey).toLongLong(&isNumber);
    // Remembering the record's time lets externalFetchVJs see that this record is already held and
    // skip reading it again.
    m_heldRecordTime = isNumber ? std::optional<qint64>(time) : std::nullopt;
    return true;
}

void VJsController::cacheData()
{
    QVariantMap content;
    for (const QString &name : std::as_const(m_names))
        content.insert(name, getVJContent(name));
    // One clock reading serves the record, its time key and m_heldRecordTime. They must be equal,
    // or the next externalFetchVJs would load the record over the held channels.
    const qint64 now = m_clock.nowMSecs();
    m_store.write(dataKey, QVariantMap { { QStringLiteral("channels"), m_channels },
                                         { QStringLiteral("vjContent"), content },
                                         { QStringLiteral("timestamp"), now } });
    m_store.write(dataTimeKey, now);
    m_heldRecordTime = now;
}

QCoro::Task<> VJsController::loadVJContent(QString name)
{
    setSelectedVJ(name);
    // Opened pages that hold titles are shown as they are. A preview, or a first page that came
    // back empty, is asked for again.
    if (pageForVJ(name) >= 1 && !getVJContent(name).isEmpty())
        co_return;
    co_await loadFirstPage(name);
}

void VJsController::startLoadVJContent(const QString &name)
{
    startDetached(loadVJContent(name), QStringLiteral("a VJ's titles"));
}

QCoro::Task<> VJsController::loadFirstPage(QString name)
{
    TitleListModel *model = modelForVJ(name);
    // The model's loading flag allows one page request per VJ at a time; loadMoreVJContent tests
    // the same flag.
    if (model->isLoading() || !m_edge)
        co_return;
    QPointer<VJsController> self(this);
    model->setLoading(true);
    const quint64 generation = m_generation;
    const std::optional<QVariantList> answer = co_await m_edge->tryGetVJsByVJ(1, name, kPageSize);
    if (!self)
        co_return;
    // Loading is switched off before the generation is compared. Otherwise a dropped answer would
    // leave the flag set and block every later request for this VJ.
    model->setLoading(false);
    if (generation != m_generation)
        co_return;
    if (!answer) {
        model->setError(GenreCatalogueController::unreachableText());
        co_return;
    }
    model->setError({});
    // The first page takes the preview's place instead of being added to it.
    model->replace(*answer);
    m_pages.insert(name, 1);
}

QCoro::Task<> VJsController::loadMoreVJContent(QString name)
{
    // With only a preview held, the next step is page 1, not page 2.
    if (pageForVJ(name) < 1) {
        co_await loadFirstPage(name);
        co_return;
    }
    TitleListModel *model = modelForVJ(name);
    if (model->isLoading() || !m_edge)
        co_return;
    QPointer<VJsController> self(this);
    model->setLoading(true);
    // The page is advanced only after a non-empty answer: with 2 held, 3 is asked for, and a
    // failure leaves 2 in place.
    const int page = pageForVJ(name);
    const quint64 generation = m_generation;
    const std::optional<QVariantList> answer = co_await m_edge->tryGetVJsByVJ(page + 1, name, kPageSize);
    if (!self)
        co_return;
    model->setLoading(false);
    if (generation != m_generation)
        co_return;
    if (!answer) {
        model->setError(GenreCatalogueController::unreachableText());
        co_return;
    }
    model->setError({});
    if (answer->isEmpty())
        co_return;   // the same page is asked for next time
    // Titles already held are skipped by id, so pages that overlap do not show a title twice.
    model->appendNew(*answer);
    m_pages.insert(name, page + 1);
    // cacheData stores only the VJs in m_names, so for any other name there would be nothing new
    // to write.
    if (m_names.contains(name))
        cacheData();
}

void VJsController::startLoadMoreVJContent(const QString &name)
{
    startDetached(loadMoreVJContent(name), QStringLiteral("more of a VJ's titles"));
}

void VJsController::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void VJsController::setSelectedVJ(const QString &name)
{
    if (name == m_selectedVJ)
        return;
    m_selectedVJ = name;
    Q_EMIT selectedVJChanged();
}

void VJsController::changeFreshLoads(int step)
{
    // The state is compared before and after the step, so overlapping loads raise the signal only
    // when isLoading() really changes.
    const bool was = isLoading();
    m_freshLoads += step;
    if (was != isLoading())
        Q_EMIT isLoadingChanged();
}

void VJsController::setBackgroundRefreshRunning(bool running)
{
    if (running == m_backgroundRefreshRunning)
        return;
    m_backgroundRefreshRunning = running;
    Q_EMIT isRefreshingChanged();
}
