/*
 * Loads one title's record and derives from it what the details screen shows, then passes the
 * user's actions to handlers, controllers and the navigator. Setting the title id starts two
 * detached fetches: getDetails() stores the record, emits the change signals and then fetches the
 * views, while getSimilar() fills the similar titles. The getters compute their answers from the
 * stored record on each call, so the signals must follow every change of it. The controllers come
 * from the registry and may be absent; each use checks for that.
 */
#include "movie_detail_screen_state.h"

#include "detail_records.h"

#include "controllers/last_watched_controller.h"
#include "controllers/maintenance_controller.h"
#include "controllers/movie_bookmarks_controller.h"
#include "handlers/movie_detail_handler.h"
#include "platform/app_lifecycle.h"
#include "backend/supabase_client.h"
#include "platform/detached_task.h"
#include "platform/dialog_request.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "services/app_settings.h"
#include "services/deep_link_service.h"
#include "services/movie_service.h"
#include "utils/feedback.h"

#include <QUrl>

#include <memory>

namespace {

const QString kErrorOccurred = QStringLiteral("Error Occurred");

// A missing or null value gives "", so views get an empty text rather than an invalid value.
QString textOf(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// The order of the keys is their priority, and an empty text counts as missing.
QString firstText(const QVariantMap &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString text = textOf(map, key);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// Percent-encoding keeps the id within one path segment; "12" gives "/movie-details/12".
QString detailsRoute(const QVariant &id)
{
    return QStringLiteral("/movie-details/") + QString::fromUtf8(QUrl::toPercentEncoding(id.toString()));
}

} // namespace

MovieDetailScreenState::MovieDetailScreenState(QObject *parent)
    : QObject(parent)
{
    const Registry &registry = Registry::global();
    m_provider = registry.tryFind<EdgeProvider>();
    m_lastWatched = registry.tryFind<LastWatchedController>();
    m_bookmarks = registry.tryFind<MovieBookmarksController>();
    m_maintenance = registry.tryFind<MaintenanceController>();
    // Being a child of this object, the handler is destroyed with it.
    m_handler = new MovieDetailHandler(m_provider, this);
    connect(m_handler, &MovieDetailHandler::busyChanged, this, &MovieDetailScreenState::busyChanged);
    // Changes in the controllers are passed on as this object's own signals, because the getters
    // combine controller data with the record.
    if (m_lastWatched)
        connect(m_lastWatched, &LastWatchedController::continueWatchingChanged, this,
                &MovieDetailScreenState::continueWatchingChanged);
    if (m_bookmarks)
        connect(m_bookmarks, &BookmarkListController::bookmarksChanged, this,
                &MovieDetailScreenState::bookmarkedChanged);
    if (m_maintenance)
        connect(m_maintenance, &MaintenanceController::isInMaintenanceChanged, this,
                &MovieDetailScreenState::maintenanceChanged);
    // Coming back to the foreground reloads the record. The id check avoids a fetch, and its error
    // bar, before a title has been set.
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycle::State state) {
        if (state == AppLifecycle::Resumed && !m_titleId.isEmpty())
            refresh();
    });
}

MovieDetailScreenState::~MovieDetailScreenState() = default;

void MovieDetailScreenState::setTitleId(const QString &id)
{
    // Setting the same id again does not reload; refresh() does that.
    if (id == m_titleId)
        return;
    m_titleId = id;
    Q_EMIT titleIdChanged();
    start();
}

// The details go first: for an id that cannot be used they show the error bar, and getSimilar()
// relies on that to end silently.
void MovieDetailScreenState::start()
{
    startDetached(getDetails(), QStringLiteral("MovieDetailScreenState: details"));
    startDetached(getSimilar(), QStringLiteral("MovieDetailScreenState: similar titles"));
}

// Reloads the record and its views; the similar titles stay as loaded.
void MovieDetailScreenState::refresh()
{
    startDetached(getDetails(), QStringLiteral("MovieDetailScreenState: details"));
}

QCoro::Task<> MovieDetailScreenState::getDetails()
{
    // An id that is neither digits nor a UUID never reaches a query.
    if (!DeepLinkService::isValidTitleId(m_titleId) || !m_provider) {
        ShowSnackBar::showErrorSnackBar(kErrorOccurred);
        co_return;
    }
    // The screen may close during either await below, so each one is followed by a check of this
    // guard before a member is touched.
    QPointer<MovieDetailScreenState> self(this);
    const EdgeResponse response = co_await m_provider->getDetail(m_titleId);
    if (!self)
        co_return;
    // The members have not been changed yet, so a failed refresh leaves the record already on
    // screen in place.
    if (!response.isSuccess()) {
        ShowSnackBar::showErrorSnackBar(kErrorOccurred);
        co_return;
    }
    const QVariantMap record = response.body.value(QStringLiteral("data")).toMap();
    // The genres, the record and the flag are all set before the first signal, because a handler
    // may call a getter at once and hero() reads both the genres and the record.
    m_genres = DetailRecords::genreNames(record);
    m_movieData = record;
    // The new record may differ from the one handed to the last-watched list, so the next play
    // hands it on again.
    m_recordHandedOn = false;
    Q_EMIT movieDataChanged();
    Q_EMIT heroChanged();
    // Seasons, continue-watching and the bookmark state are worked out from the record, so they
    // are announced here although no controller changed.
    Q_EMIT seasonChanged();
    Q_EMIT continueWatchingChanged();
    Q_EMIT bookmarkedChanged();

    // The views come from a second request after the record has been announced, so the page need
    // not wait for them. Until then hero() shows the previous count.
    const qint64 views = co_await MovieService::fetchViews(record);
    if (!self)
        co_return;
    m_views = views;
    Q_EMIT viewsChanged();
    // hero() contains the view count, so it has to be announced a second time.
    Q_EMIT heroChanged();
}

QCoro::Task<> MovieDetailScreenState::getSimilar()
{
    if (!DeepLinkService::isValidTitleId(m_titleId) || !m_provider)
        co_return; // the details fetch has said so already
    QPointer<MovieDetailScreenState> self(this);
    const EdgeResponse response = co_await m_provider->getSimilar(m_titleId);
    if (!self)
        co_return;
    if (!response.isSuccess()) {
        ShowSnackBar::showErrorSnackBar(kErrorOccurred);
        co_return;
    }
    m_similar = response.body.value(QStringLiteral("data")).toList();
    Q_EMIT similarContentChanged();
}

bool MovieDetailScreenState::isMovie() const
{
    return MovieService::isMovie(m_movieData);
}

QString MovieDetailScreenState::imageBase() const
{
    return AppSettings::instance().imageBaseUrl;
}

// Builds a map with the same keys for any record, even an empty one, so the view can bind to each
// without testing. Pictures fall back in order: a record without "backdrop" uses "cover", then
// "thumbnail_medium".
QVariantMap MovieDetailScreenState::hero() const
{
    const QVariantMap &record = m_movieData;
    QVariantMap hero;
    hero.insert(QStringLiteral("title"), textOf(record, "title"));
    hero.insert(QStringLiteral("overview"), textOf(record, "overview"));
    hero.insert(QStringLiteral("picture"), firstText(record, { "cover", "thumbnail_medium" }));
    hero.insert(QStringLiteral("backdrop"), firstText(record, { "backdrop", "cover", "thumbnail_medium" }));
    hero.insert(QStringLiteral("poster"), textOf(record, "thumbnail_medium"));
    hero.insert(QStringLiteral("quickYear"), DetailRecords::quickYear(record));
    hero.insert(QStringLiteral("quickRuntime"), DetailRecords::quickRuntime(record));
    hero.insert(QStringLiteral("quickRating"), DetailRecords::quickRating(record));
    hero.insert(QStringLiteral("statsRating"), DetailRecords::statsRating(record));
    hero.insert(QStringLiteral("views"), QString::number(m_views));
    hero.insert(QStringLiteral("duration"), DetailRecords::durationText(record));
    hero.insert(QStringLiteral("statsYear"), DetailRecords::statsYear(record));
    const QVariant vj = record.value(QStringLiteral("vj"));
    // A "vj" that is not an object gives "" here, while the episode rows use
    // DetailRecords::vjName() with its "Unknown".
    hero.insert(QStringLiteral("vjName"), vj.typeId() == QMetaType::QVariantMap ? textOf(vj.toMap(), "name") : QString());
    hero.insert(QStringLiteral("firstGenre"), m_genres.isEmpty() ? QString() : m_genres.first());
    hero.insert(QStringLiteral("experience"), textOf(record, "experience"));
    return hero;
}

// Each member carries its photo in two sizes, w185 for the card and w500 for the sheet. A photo
// stored as a full "http" address is the same in both.
QVariantList MovieDetailScreenState::castMembers() const
{
    QVariantList members;
    const QString base = imageBase();
    for (const QVariant &member : DetailRecords::castMembers(m_movieData.value(QStringLiteral("cast_members")))) {
        const QVariantMap map = member.toMap();
        members.append(QVariantMap { { QStringLiteral("name"), DetailRecords::castName(map) },
                                     { QStringLiteral("role"), DetailRecords::castRole(map) },
                                     { QStringLiteral("cardPhoto"), DetailRecords::castPhoto(map, QStringLiteral("/t/p/w185"), base) },
                                     { QStringLiteral("sheetPhoto"), DetailRecords::castPhoto(map, QStringLiteral("/t/p/w500"), base) } });
    }
    return members;
}

// Tests whether the field holds a value, not whether it has members: an empty list gives true
// while castMembers() is empty.
bool MovieDetailScreenState::hasCast() const
{
    const QVariant cast = m_movieData.value(QStringLiteral("cast_members"));
    return cast.isValid() && !cast.isNull();
}

QVariantMap MovieDetailScreenState::trailer() const
{
    QString title = firstText(m_movieData, { "name", "title" });
    if (title.isEmpty())
        title = QStringLiteral("Trailer");
    return { { QStringLiteral("url"), textOf(m_movieData, "trailer") },
             { QStringLiteral("thumbnail"), textOf(m_movieData, "thumbnail_medium") },
             { QStringLiteral("title"), title } };
}

QVariantList MovieDetailScreenState::seasons() const
{
    return m_movieData.value(QStringLiteral("seasons")).toList();
}

int MovieDetailScreenState::selectedSeasonIndex() const
{
    // A refresh may deliver fewer seasons than before: a stored index of 3 with two seasons left
    // reads as 0. The result is also 0 when there are no seasons, so callers must check for an
    // empty list before using it.
    return m_selectedSeason >= 0 && m_selectedSeason < seasons().size() ? m_selectedSeason : 0;
}

QVariantList MovieDetailScreenState::seasonChips() const
{
    QVariantList chips;
    const QVariantList list = seasons();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int number = DetailRecords::seasonNumber(list.at(i).toMap(), int(i));
        // The title shows the season's number but the index is its position: if the first season
        // is number 2, its chip reads "Season 2" with index 0. selectSeason() expects the index.
        chips.append(QVariantMap { { QStringLiteral("title"), QStringLiteral("Season %1").arg(number) },
                                   { QStringLiteral("index"), int(i) } });
    }
    return chips;
}

// Lists the published episodes of the selected season. Each row keeps the raw episode, because
// unpublished ones are left out and a row's position may therefore differ from the position in the
// season's own list. watchEpisode() and downloadEpisode() take the raw episode from the row.
QVariantList MovieDetailScreenState::shownEpisodes() const
{
    const QVariantList list = seasons();
    if (list.isEmpty())
        return {};
    const QString base = imageBase();
    const QString vj = DetailRecords::vjName(m_movieData);
    QVariantList shown;
    for (const QVariant &value : DetailRecords::publishedEpisodes(list.at(selectedSeasonIndex()).toMap())) {
        const QVariantMap episode = value.toMap();
        QString title = textOf(episode, "title");
        QString overview = textOf(episode, "overview");
        shown.append(QVariantMap { { QStringLiteral("episode"), episode },
                                   { QStringLiteral("number"), DetailRecords::episodeNumberText(episode) },
                                   { QStringLiteral("title"), title.isEmpty() ? QStringLiteral("Untitled") : title },
                                   { QStringLiteral("runtime"), textOf(episode, "runtime") },
                                   { QStringLiteral("overview"), overview.isEmpty() ? QStringLiteral("No overview available") : overview },
                                   { QStringLiteral("still"), DetailRecords::episodeStill(episode, m_movieData, base) },
                                   { QStringLiteral("vjName"), vj } });
    }
    return shown;
}

QVariantMap MovieDetailScreenState::continueWatching() const
{
    if (!m_lastWatched || m_movieData.isEmpty())
        return {};
    const QString id = textOf(m_movieData, "id");
    for (const QVariant &value : m_lastWatched->continueWatching()) {
        const QVariantMap entry = value.toMap();
        // The ids are compared as texts, so the number 5 matches the text "5".
        if (entry.value(QStringLiteral("id")).toString() != id)
            continue;
        // A stored 42.5 becomes a progress of 0.425 and the text "42%", as the cast cuts the
        // fraction. The bar is limited to 0 to 1 but the text is not: 120 gives "120%" with a full
        // bar.
        const double progress = entry.value(QStringLiteral("progress_percentage")).toDouble() / 100.0;
        return { { QStringLiteral("caption"), DetailRecords::continueCaption(entry) },
                 { QStringLiteral("percent"), QStringLiteral("%1%").arg(qint64(progress * 100.0)) },
                 { QStringLiteral("progress"), qBound(0.0, progress, 1.0) } };
    }
    return {};
}

// Looks the id up in the controller's list on each call, so there is no own flag to keep in step
// with it.
bool MovieDetailScreenState::isBookmarked() const
{
    if (!m_bookmarks || m_movieData.isEmpty())
        return false;
    const QVariant id = m_movieData.value(QStringLiteral("id"));
    for (const QVariant &entry : m_bookmarks->bookmarks()) {
        if (entry.toMap().value(QStringLiteral("id")) == id)
            return true;
    }
    return false;
}

bool MovieDetailScreenState::isInMaintenance() const
{
    // Without a maintenance controller the answer is false.
    return m_maintenance && m_maintenance->isInMaintenance();
}

bool MovieDetailScreenState::isBusy() const
{
    return m_handler->isBusy();
}

void MovieDetailScreenState::selectSeason(int index)
{
    // Compares with the index in effect, not the stored one, so choosing the season already shown
    // emits nothing. Without seasons every index is out of range.
    if (index < 0 || index >= seasons().size() || index == selectedSeasonIndex())
        return;
    m_selectedSeason = index;
    Q_EMIT seasonChanged();
}

void MovieDetailScreenState::addLastWatched()
{
    if (!m_lastWatched)
        return;
    // The record this screen already put in the list stays where it is.
    if (m_recordHandedOn && m_lastWatched->lastWatched().contains(QVariant(m_movieData)))
        return;
    m_lastWatched->addBookmark(m_movieData);
    m_recordHandedOn = true;
}

// The busy check ignores a second tap while the handler works. The title enters the last-watched
// list before playback starts, whatever comes of it.
void MovieDetailScreenState::play()
{
    if (m_movieData.isEmpty() || m_handler->isBusy())
        return;
    addLastWatched();
    startDetached(m_handler->handlePlay(m_movieData), QStringLiteral("playing a title"));
}

void MovieDetailScreenState::download()
{
    if (m_movieData.isEmpty())
        return;
    startDetached(m_handler->handleDownload(m_movieData), QStringLiteral("downloading a title"));
}

// The index counts the rows of shownEpisodes(), which is built anew here, so an index from an
// older, longer list may be out of range and is then ignored. The handler receives the season's
// position, not its number.
void MovieDetailScreenState::watchEpisode(int shownIndex)
{
    const QVariantList shown = shownEpisodes();
    if (shownIndex < 0 || shownIndex >= shown.size())
        return;
    const QVariantMap episode = shown.at(shownIndex).toMap().value(QStringLiteral("episode")).toMap();
    startDetached(m_handler->handleWatchEpisode(episode, m_movieData, selectedSeasonIndex()),
                  QStringLiteral("playing an episode"));
}

// Finds the episode by row as watchEpisode() does.
void MovieDetailScreenState::downloadEpisode(int shownIndex)
{
    const QVariantList shown = shownEpisodes();
    if (shownIndex < 0 || shownIndex >= shown.size())
        return;
    const QVariantMap episode = shown.at(shownIndex).toMap().value(QStringLiteral("episode")).toMap();
    startDetached(m_handler->handleDownloadEpisode(episode, m_movieData, selectedSeasonIndex()),
                  QStringLiteral("downloading an episode"));
}

void MovieDetailScreenState::toggleWatchlist()
{
    if (!m_bookmarks || m_movieData.isEmpty())
        return;
    // The state is read before the change, since the same call afterwards would give the opposite
    // answer.
    if (isBookmarked()) {
        m_bookmarks->removeBookmark(m_movieData);
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Removed from Watchlist"));
    } else {
        m_bookmarks->addBookmark(m_movieData);
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Added to Watchlist"));
    }
}

void MovieDetailScreenState::share()
{
    if (m_movieData.isEmpty())
        return;
    // The type test on the record chooses which of the two share calls gets it.
    if (isMovie())
        DeepLinkService::instance().shareMovieItem(m_movieData);
    else
        DeepLinkService::instance().shareSeriesItem(m_movieData);
}

void MovieDetailScreenState::report()
{
    QString title = textOf(m_movieData, "title");
    if (title.isEmpty())
        title = QStringLiteral("this movie");
    // The callback must be handed over before the dialog it closes exists. Both sides therefore
    // share this holder, which is filled once kDefaultDialog() returns; the QPointer inside turns
    // null if the dialog is destroyed first.
    auto dialog = std::make_shared<QPointer<DialogRequest>>();
    *dialog = kDefaultDialog(QStringLiteral("Report Issue"),
                             QStringLiteral("Report an issue with \"%1\"?").arg(title), [dialog] {
                                 if (*dialog)
                                     (*dialog)->close();
                                 ShowSnackBar::showSuccessSnackBar(QStringLiteral("Report submitted successfully!"));
                             });
}

void MovieDetailScreenState::openComments()
{
    Navigator::instance().pushNamed(Routes::Chat, {}, RouteTransition::SlideEaseOut);
}

void MovieDetailScreenState::openTrailer()
{
    // Uses the same map the trailer card shows, so the player gets the same title, with "Trailer"
    // as the last choice.
    const QVariantMap card = trailer();
    const QString url = card.value(QStringLiteral("url")).toString();
    if (url.isEmpty())
        return;
    const QVariantMap arguments { { QStringLiteral("url"), url }, { QStringLiteral("title"), card.value(QStringLiteral("title")) } };
    // A false result from the navigator is the one failure reported here; a record without a
    // trailer address ends silently above.
    if (!Navigator::instance().pushNamed(Routes::TrailerPlayer, arguments, RouteTransition::SlideEaseOut))
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Error"), QStringLiteral("Unable to play trailer"), 3000, true);
}

void MovieDetailScreenState::confirmSetting(const QString &label)
{
    SnackBarQueue::titled().show({ label, QStringLiteral("Selected"), QColor(0xFF1976D2), Qt::white, 1000, true, 6 });
}

void MovieDetailScreenState::openTitle(const QVariantMap &title)
{
    const QVariant id = title.value(QStringLiteral("id"));
    // A title without a valid id is ignored without a message. Otherwise the whole record goes
    // along as the route's arguments.
    if (!DeepLinkService::isValidTitleId(id.toString()))
        return;
    Navigator::instance().pushNamed(detailsRoute(id), title);
}
