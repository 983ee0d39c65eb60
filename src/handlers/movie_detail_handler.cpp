/*
 * Turns a press on a title into a resume question, a view count and a pushed player page, or into
 * a started download. Each public coroutine takes the handler's turn with begin() and leaves a
 * local Turn to give it back through end(). The free functions work on copies of the maps and
 * don't touch the handler, so a wait in them can outlast it.
 */
#include "movie_detail_handler.h"

#include "backend/supabase_client.h"
#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "services/download_manager.h"
#include "services/movie_service.h"
#include "utils/feedback.h"
#include "utils/video_player_helper.h"

#include <QTimer>

#include <optional>

namespace {

// A missing key and a null value both read as empty text, so callers need only an isEmpty() test.
QString textOf(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

QString seriesTitle(const QVariantMap &series)
{
    const QString title = textOf(series, "title");
    return title.isEmpty() ? textOf(series, "name") : title;
}

// `seasonIndex` is a position in the list, not a "season_number". An index outside the list, -1
// included, gives an empty list.
QVariantList seasonEpisodes(const QVariantMap &series, int seasonIndex)
{
    const QVariantList seasons = series.value(QStringLiteral("seasons")).toList();
    if (seasonIndex < 0 || seasonIndex >= seasons.size())
        return {};
    return seasons.at(seasonIndex).toMap().value(QStringLiteral("episodes")).toList();
}

// Keeps a missing number apart from a real 0: text "3" gives 3, while "abc" or a null gives
// nothing.
std::optional<int> wholeNumber(const QVariant &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!value.isValid() || value.isNull() || !ok)
        return std::nullopt;
    return number;
}

// Takes its arguments by value because they must live across the wait. Without an id or a provider
// the count is skipped and the caller goes on to play.
QCoro::Task<> trackEpisodeView(QPointer<EdgeProvider> provider, QVariantMap episode)
{
    const QString id = textOf(episode, "id");
    if (id.isEmpty() || !provider)
        co_return;
    try {
        co_await provider->trackEpisodeView(id);
    } catch (...) {
        // An episode view that was not counted is not worth a message.
    }
}

// Offers the saved position of the episode; anything but "Resume" drops it.
QCoro::Task<> offerEpisodeResume(QVariantMap series, QVariantMap episode, int seasonIndex)
{
    const QString contentId = textOf(series, "id");
    const QString episodeId = textOf(episode, "id");
    if (!VideoPlayerHelper::hasSavedProgress(contentId, episodeId))
        co_return;
    const std::chrono::seconds position =
            VideoPlayerHelper::getSavedPosition(contentId, episodeId).value_or(std::chrono::seconds(0));
    const QVariantList seasons = series.value(QStringLiteral("seasons")).toList();
    // playSeries() passes -1 when it found no season, and at() must not be called with that; the
    // empty map then simply yields no season number.
    const QVariantMap season = seasonIndex >= 0 && seasonIndex < seasons.size() ? seasons.at(seasonIndex).toMap()
                                                                                 : QVariantMap();
    const std::optional<int> seasonNumber = wholeNumber(season.value(QStringLiteral("season_number")));
    const std::optional<int> episodeNumber = wholeNumber(episode.value(QStringLiteral("episode_number")));
    std::optional<QString> info;
    // Season number 2 and episode number 5 give "S2 E5"; if either is missing the dialog gets no
    // label rather than half of one.
    if (seasonNumber && episodeNumber)
        info = QStringLiteral("S%1 E%2").arg(*seasonNumber).arg(*episodeNumber);
    QString title = textOf(series, "title");
    if (title.isEmpty())
        title = QStringLiteral("Series");
    // Callers wait for this answer before they push the player, so a refused position is already
    // removed when the page opens.
    const bool resume = co_await VideoPlayerHelper::showResumeDialog(position, title, info);
    if (!resume)
        VideoPlayerHelper::removeSavedProgress(contentId, episodeId);
}

bool openEpisodePlayer(const QVariantMap &series, const QVariantList &episodes, const QVariantMap &episode,
                       RouteTransition::Kind transition)
{
    // indexOf compares whole maps, so `episode` must equal its entry in `episodes`; the third
    // entry gives an initial index of 2.
    const QVariantMap arguments { { QStringLiteral("series"), series },
                                  { QStringLiteral("episodes"), episodes },
                                  { QStringLiteral("seriesTitle"), seriesTitle(series) },
                                  { QStringLiteral("initialIndex"), int(episodes.indexOf(episode)) } };
    return Navigator::instance().pushNamed(Routes::EpisodePlayer, arguments, transition);
}

QCoro::Task<bool> playMovie(QVariantMap item)
{
    const QString id = textOf(item, "id");
    if (VideoPlayerHelper::hasSavedProgress(id)) {
        const std::chrono::seconds position = VideoPlayerHelper::getSavedPosition(id).value_or(std::chrono::seconds(0));
        QString title = textOf(item, "title");
        if (title.isEmpty())
            title = QStringLiteral("Movie");
        const bool resume = co_await VideoPlayerHelper::showResumeDialog(position, title);
        if (!resume)
            VideoPlayerHelper::removeSavedProgress(id);
    }
    // Runs after the question is settled, whichever way it was answered, and before the page is
    // pushed.
    co_await MovieService::incrementViews(item);
    co_return Navigator::instance().pushNamed(Routes::MoviePlayer, item, RouteTransition::SlideEaseOut);
}

QCoro::Task<bool> playSeries(QPointer<EdgeProvider> provider, QVariantMap item)
{
    const std::optional<QVariantMap> episode = MovieService::getFirstEpisodeOfSeries(item);
    // With no episode to play nothing is counted or pushed, and the false lets handlePlay() free
    // the turn at once.
    if (!episode)
        co_return false;
    const QVariantList seasons = item.value(QStringLiteral("seasons")).toList();
    QVariantList episodes;
    int seasonIndex = -1;
    // The chosen episode comes without its season, so the first season whose list holds an equal
    // map is taken. A match in the second season gives index 1; with no match the list stays empty
    // and the index -1.
    for (qsizetype i = 0; i < seasons.size(); ++i) {
        const QVariantList list = seasons.at(i).toMap().value(QStringLiteral("episodes")).toList();
        if (list.contains(*episode)) {
            episodes = list;
            seasonIndex = int(i);
            break;
        }
    }
    co_await trackEpisodeView(provider, *episode);
    co_await offerEpisodeResume(item, *episode, seasonIndex);
    co_return openEpisodePlayer(item, episodes, *episode, RouteTransition::SlideEaseOut);
}

// Counts a view of what was downloaded and says the download started.
std::function<void()> confirmStarted(const QVariantMap &counted)
{
    // The map is captured by copy because the callback runs after confirmStarted() has returned.
    // The count is started detached, so the message does not wait for it.
    return [counted] {
        startDetached(MovieService::incrementViews(counted), QStringLiteral("counting a downloaded title's view"));
        DownloadService::showDownloadStarted();
    };
}

} // namespace

// Holds the handler's turn while an action runs and gives it back when the
// action ends, however it ends; a player's page keeps it while it opens.
class MovieDetailHandler::Turn
{
public:
    explicit Turn(MovieDetailHandler *handler)
        : m_handler(handler)
    {
    }
    // Runs when the coroutine's frame is left, by co_return or by an exception, so no exit path
    // has to call end() itself.
    ~Turn()
    {
        if (m_handler)
            m_handler->end(m_hold);
    }
    void holdForPlayer() { m_hold = kPlayerOpening; }

private:
    // Becomes null if the handler is destroyed during a wait; the destructor then has nothing to
    // give back.
    QPointer<MovieDetailHandler> m_handler;
    std::chrono::milliseconds m_hold { 0 };
};

MovieDetailHandler::MovieDetailHandler(EdgeProvider *provider, QObject *parent)
    : QObject(parent)
    , m_provider(provider)
{
}

bool MovieDetailHandler::begin()
{
    // There is no wait between this test and setting the flag, so a second press on the same
    // thread cannot slip in between.
    if (m_busy)
        return false;
    m_busy = true;
    Q_EMIT busyChanged();
    return true;
}

void MovieDetailHandler::end(std::chrono::milliseconds after)
{
    // The flag changes before the signal, so a slot that reads busy sees the new value.
    const auto release = [this] {
        m_busy = false;
        Q_EMIT busyChanged();
    };
    // Passing `this` as the timer's context drops the release if the handler is destroyed first. A
    // hold of 600 ms keeps busy true that long after the action ends; 0 releases before end()
    // returns.
    if (after.count() > 0)
        QTimer::singleShot(after, this, release);
    else
        release();
}

QCoro::Task<> MovieDetailHandler::handlePlay(QVariantMap item)
{
    if (!begin())
        co_return;
    // Built only after begin() succeeded: a Turn in a refused call would end the turn of the
    // action still running.
    Turn turn(this);
    bool opened = false;
    if (MovieService::isMovie(item))
        opened = co_await playMovie(item);
    else
        opened = co_await playSeries(m_provider, item);
    // Only a page that was really pushed earns the hold; otherwise the buttons are free again at
    // once.
    if (opened)
        turn.holdForPlayer();
}

QCoro::Task<> MovieDetailHandler::handleWatchEpisode(QVariantMap episode, QVariantMap series, int seasonIndex)
{
    if (!begin())
        co_return;
    Turn turn(this);
    // The episode's view is counted before the resume question, so it counts whatever the answer
    // is.
    co_await trackEpisodeView(m_provider, episode);
    co_await offerEpisodeResume(series, episode, seasonIndex);
    if (openEpisodePlayer(series, seasonEpisodes(series, seasonIndex), episode, RouteTransition::Fade))
        turn.holdForPlayer();
}

QCoro::Task<> MovieDetailHandler::handleDownload(QVariantMap item)
{
    if (!begin())
        co_return;
    Turn turn(this);
    co_await DownloadManager::handleDownload(false, item, confirmStarted(item));
}

QCoro::Task<> MovieDetailHandler::handleDownloadEpisode(QVariantMap episode, QVariantMap series, int seasonIndex)
{
    if (!begin())
        co_return;
    Turn turn(this);
    // Looked up by whole-map equality. A season index out of range gives an empty list and so also
    // -1, which ends in the message below.
    const qsizetype episodeIndex = seasonEpisodes(series, seasonIndex).indexOf(episode);
    if (episodeIndex < 0) {
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Episode not found"));
        co_return;
    }
    // The view is counted on the series map, unlike handleWatchEpisode(), which counts the
    // episode.
    co_await DownloadManager::handleDownload(true, series, confirmStarted(series), seasonIndex, int(episodeIndex));
}
