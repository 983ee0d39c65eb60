/*
 * Plays the episodes of a series on top of PlayerScreenState: it loads one, offers to resume it,
 * saves its position and switches to others. setArguments has to come before initializePlayer,
 * which loads the episode chosen there. m_loadGeneration numbers the loads, so one overtaken
 * during a wait stops at its next check. m_currentEpisode is what the screen names, while
 * m_openEpisode is the one whose media has opened; the save methods use the latter, so progress is
 * not written to an episode still loading.
 */
#include "episode_player_state.h"

#include "backend/supabase_client.h"
#include "platform/registry.h"
#include "playback_rules.h"
#include "providers/edge_provider.h"
#include "utils/constants.h"
#include "utils/feedback.h"
#include "utils/video_player_helper.h"

#include <QCoro/QCoroTimer>
#include <QTextStream>

#include <cmath>


using namespace std::chrono_literals;

namespace {

constexpr std::chrono::seconds kResumeThreshold { 30 };
constexpr double kRemovedFrom = 90.0;
constexpr double kSavedFrom = 5.0;

QString failureText(const std::exception &failure)
{
    // An exception may carry no text; the fallback keeps the messages built from it from ending at
    // their colon.
    const QString text = QString::fromUtf8(failure.what());
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

bool isPresent(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// A number as a whole number (the fraction goes); none when absent or not a number.
std::optional<int> wholeNumber(const QVariant &value)
{
    if (!isPresent(value))
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text such as "inf" converts with ok set to true, and turning a non-finite double into an int
    // is undefined, hence the second test. "2.7" gives 2 and "abc" gives none.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return int(std::trunc(number));
}

QString numberText(const QVariant &value)
{
    return isPresent(value) ? value.toString() : QString();
}

// The credentials could not be had: already shown to the viewer.
struct CredentialsFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace

EpisodePlayerState::EpisodePlayerState(QObject *parent)
    : PlayerScreenState(parent)
{
    // Starts from the base class's timings, so those not named here keep their values.
    Timings episodeTimings = timings();
    episodeTimings.saveInterval = 15s;
    episodeTimings.openDeadline = 0ms;
    episodeTimings.resumeQuestionDelay = 500ms;
    setTimings(episodeTimings);
}

EpisodePlayerState::~EpisodePlayerState()
{
    // Runs while this class's members still exist; in the base destructor they are gone and
    // virtual calls no longer reach this class.
    dispose();
}

void EpisodePlayerState::setArguments(const QVariantMap &arguments)
{
    m_arguments = arguments;
    m_series = arguments.value(QStringLiteral("series")).toMap();
    m_episodes = arguments.value(QStringLiteral("episodes")).toList();
    m_seriesTitle = arguments.value(QStringLiteral("seriesTitle")).toString();
    const int index = arguments.value(QStringLiteral("initialIndex")).toInt();
    emit argumentsChanged();
    // Without an episode list the series map itself is played as the episode, so its "video_link"
    // is what gets opened. The clamp in the other branch needs at least one episode.
    if (m_episodes.isEmpty())
        setCurrent(index, m_series);
    else
        setCurrent(index, m_episodes.value(qBound(0, index, int(m_episodes.size()) - 1)).toMap());
}

void EpisodePlayerState::setCurrent(int index, const QVariantMap &episode)
{
    // Index and episode are both set before the signals, so a listener does not see one without
    // the other. Nothing is loaded here.
    m_currentIndex = index;
    m_currentEpisode = episode;
    emit currentEpisodeChanged();
    emit titleChanged();
}

QString EpisodePlayerState::title() const
{
    QString name = m_currentEpisode.value(QStringLiteral("title")).toString();
    // An episode titled "Pilot" with number 1 reads "Pilot - Episode 1"; without a title the
    // series title takes its place.
    if (name.isEmpty())
        name = m_seriesTitle;
    return name + QStringLiteral(" - Episode ") + numberText(m_currentEpisode.value(QStringLiteral("episode_number")));
}

QString EpisodePlayerState::episodeLabel(int index) const
{
    const QVariantMap episode = m_episodes.value(index).toMap();
    const QString name = episode.value(QStringLiteral("title")).toString();
    if (!name.isEmpty())
        return name;
    // With neither title nor number the place in the list is used, counted from one: index 4 reads
    // "Episode 5".
    const QVariant number = episode.value(QStringLiteral("episode_number"));
    return QStringLiteral("Episode ") + (isPresent(number) ? number.toString() : QString::number(index + 1));
}

QString EpisodePlayerState::thumbnailAddress(int index) const
{
    // Only full addresses: stored paths need the image service's base address.
    const QString path = m_episodes.value(index).toMap().value(QStringLiteral("thumbnail_medium")).toString();
    return path.startsWith(QLatin1String("http")) ? path : QString();
}

QString EpisodePlayerState::seriesIdFor(const QVariantMap &episode) const
{
    // The series' own id wins over the episode's "series_id". Reading, saving and removing
    // progress all get the id here, so they agree on where it is kept.
    const QVariant id = m_series.value(QStringLiteral("id"));
    if (isPresent(id))
        return id.toString();
    const QVariant fromEpisode = episode.value(QStringLiteral("series_id"));
    return isPresent(fromEpisode) ? fromEpisode.toString() : QString();
}

QString EpisodePlayerState::episodeIdOf(const QVariantMap &episode)
{
    const QVariant id = episode.value(QStringLiteral("id"));
    return isPresent(id) ? id.toString() : QString();
}

QVariantMap EpisodePlayerState::savedRecord(const QVariantMap &episode) const
{
    // The record describes the series; the episode's id and numbers are passed beside it in both
    // save calls.
    QVariantMap record { { QStringLiteral("id"), seriesIdFor(episode) },
                         { QStringLiteral("title"), m_seriesTitle },
                         { QStringLiteral("content_type"), QStringLiteral("series") } };
    if (episode.contains(QStringLiteral("thumbnail_medium")))
        record.insert(QStringLiteral("thumbnail_medium"), episode.value(QStringLiteral("thumbnail_medium")));
    return record;
}

QCoro::Task<> EpisodePlayerState::initializePlayer()
{
    QPointer<EpisodePlayerState> self(this);
    setLoadingCredentials(true);
    createPlayer();
    try {
        // A load overtaken by a switch returns without throwing, so the screen still counts as
        // initialized afterwards.
        co_await loadCurrentEpisode(++m_loadGeneration);
        if (isGone(self))
            co_return;
        setInitialized(true);
        setLoadingCredentials(false);
    } catch (const std::exception &failure) {
        if (isGone(self))
            co_return;
        ShowSnackBar::showErrorSnackBar(QStringLiteral("Failed to initialize player: ") + failureText(failure));
        setLoadingCredentials(false);
    }
}

QCoro::Task<> EpisodePlayerState::loadCurrentEpisode(int generation)
{
    QPointer<EpisodePlayerState> self(this);
    // A copy, because m_currentEpisode can change during the waits below while this load must stay
    // with its own episode.
    const QVariantMap episode = m_currentEpisode;
    const QString episodeId = episodeIdOf(episode);
    const std::optional<std::chrono::seconds> saved = VideoPlayerHelper::getSavedPosition(seriesIdFor(episode), episodeId);

    QString authorization;
    try {
        authorization = co_await Constants::getBasicAuthHeader();
    } catch (const std::exception &failure) {
        if (isGone(self))
            co_return;
        const QString text = failureText(failure);
        ShowSnackBar::showErrorSnackBar(QStringLiteral("Failed to load authentication credentials: ") + text);
        // Thrown as a type of its own so that switchTo can tell this failure was already shown and
        // adds no second message.
        throw CredentialsFailure(text.toStdString());
    }
    // The same check follows each wait in this method: meanwhile the screen may have gone or a
    // newer load begun, and going on would act on the wrong episode. The pointer is tested first,
    // as m_loadGeneration is a member.
    if (isGone(self) || generation != m_loadGeneration)
        co_return;

    const QVariant link = episode.value(QStringLiteral("video_link"));
    // The type is tested because toString() would also turn a number into text, and 5 would pass
    // as the address "5".
    if (link.typeId() != QMetaType::QString || link.toString().isEmpty())
        throw std::runtime_error("The episode has no video address");
    // Until the new media opens, the player holds no episode that may be saved.
    m_openEpisode.reset();
    const QString openError = co_await openMedia(link.toString(), authorization, timings().openDeadline);
    if (isGone(self) || generation != m_loadGeneration)
        co_return;
    // openMedia reports failure as text; throwing it lets both callers handle it in the same catch
    // as the other failures.
    if (!openError.isEmpty())
        throw std::runtime_error(openError.toStdString());
    m_openEpisode = episode;

    // The later *saved relies on offersResume refusing an absent position.
    if (PlaybackRules::offersResume(saved, kResumeThreshold)) {
        co_await QCoro::sleepFor(timings().resumeQuestionDelay);
        if (isGone(self) || generation != m_loadGeneration)
            co_return;
        QString questionTitle = episode.value(QStringLiteral("title")).toString();
        if (questionTitle.isEmpty())
            questionTitle = m_seriesTitle;
        const QString info = QStringLiteral("Episode ") + numberText(episode.value(QStringLiteral("episode_number")));
        const bool resume = co_await askToResume(*saved, questionTitle, info);
        if (isGone(self) || generation != m_loadGeneration)
            co_return;
        if (resume)
            seekTo(double(saved->count()));
    }
    // Saving starts only after the question is settled, so in this load the timer cannot overwrite
    // the saved position while the viewer is deciding.
    startPositionSaving();
    // Reached only when the media opened and the load is still the newest, so a failed or
    // overtaken load counts no view.
    incrementEpisodeViews(episode);
}

void EpisodePlayerState::incrementEpisodeViews(const QVariantMap &episode)
{
    const QString episodeId = episodeIdOf(episode);
    EdgeProvider *provider = Registry::global().tryFind<EdgeProvider>();
    if (episodeId.isEmpty() || !provider)
        return;
    // The provider and the id are parameters, not captures. A coroutine keeps its parameters in
    // its own frame, while captures live in the lambda object, which is destroyed at the end of
    // this statement, when the request may still be waiting.
    runDetached(
            [](EdgeProvider *gateway, QString id) -> QCoro::Task<> {
                const EdgeResponse response = co_await gateway->trackEpisodeView(id);
                if (response.statusCode != 200)
                    co_return;
                const QVariantMap data = response.body.value(QStringLiteral("data")).toMap();
                QTextStream(stdout) << "Episode and series views incremented successfully: Episode views: "
                                    << data.value(QStringLiteral("episode_views")).toString()
                                    << ", Series views: " << data.value(QStringLiteral("series_views")).toString()
                                    << Qt::endl;
            }(provider, episodeId),
            QStringLiteral("Counting the episode's view"));
}

void EpisodePlayerState::nextEpisode()
{
    if (hasNext())
        runDetached(switchTo(m_currentIndex + 1), QStringLiteral("Switching episodes"));
}

void EpisodePlayerState::previousEpisode()
{
    if (hasPrevious())
        runDetached(switchTo(m_currentIndex - 1), QStringLiteral("Switching episodes"));
}

void EpisodePlayerState::jumpToEpisode(int index)
{
    // Choosing the episode already current returns before the selector is hidden, so it stays
    // open.
    if (index < 0 || index >= m_episodes.size() || index == m_currentIndex)
        return;
    hideEpisodeSelector();
    runDetached(switchTo(index), QStringLiteral("Switching episodes"));
}

QCoro::Task<> EpisodePlayerState::switchTo(int index)
{
    QPointer<EpisodePlayerState> self(this);
    resetControlsTimer();
    // Must come before the load: it needs the old episode in m_openEpisode and the player's
    // position in it, and loading replaces both.
    savePositionOnExit();
    // The playing episode, restored when the new one cannot be opened.
    const int previousIndex = m_currentIndex;
    const QVariantMap previousEpisode = m_currentEpisode;
    // Copied because loadCurrentEpisode empties m_openEpisode before it opens the new media.
    const std::optional<QVariantMap> previousOpen = m_openEpisode;
    const bool wasSaving = isSaveTimerActive();
    stopPositionSaving();
    setCurrent(index, m_episodes.value(index).toMap());
    // Makes any load still waiting out of date: if load 3 is waiting and this becomes 4, load 3
    // finds 3 != 4 and stops, and the switch that began it emits no result.
    const int generation = ++m_loadGeneration;
    try {
        co_await loadCurrentEpisode(generation);
        if (!isGone(self) && generation == m_loadGeneration)
            emit episodeSwitched(index, true);
    } catch (const std::exception &failure) {
        // A newer switch has set its own episode by now, and restoring the old one would undo
        // that.
        if (isGone(self) || generation != m_loadGeneration)
            co_return;
        setCurrent(previousIndex, previousEpisode);
        // The previous episode may be saved again only if the player is still playing. Otherwise
        // none is marked open, and a restarted timer finds nothing to save.
        m_openEpisode = player() && player()->isPlaying() ? previousOpen : std::nullopt;
        if (wasSaving)
            startPositionSaving();
        if (!dynamic_cast<const CredentialsFailure *>(&failure))
            ShowSnackBar::showErrorSnackBar(QStringLiteral("Failed to load video: ") + failureText(failure));
        // The index is the episode that was asked for, not the one restored above.
        emit episodeSwitched(index, false);
    }
}

void EpisodePlayerState::toggleEpisodeSelector()
{
    m_showEpisodeSelector = !m_showEpisodeSelector;
    emit showEpisodeSelectorChanged();
}

void EpisodePlayerState::hideEpisodeSelector()
{
    // Returning early when already hidden spares listeners a signal without a change.
    if (!m_showEpisodeSelector)
        return;
    m_showEpisodeSelector = false;
    emit showEpisodeSelectorChanged();
}

void EpisodePlayerState::savePeriodically()
{
    if (!m_openEpisode)
        return;
    const auto position = currentPosition();
    const auto duration = currentDuration();
    // At zero there is no point to return to; skipping the save leaves an earlier saved point in
    // place.
    if (position.count() == 0 || duration.count() == 0)
        return;
    const QVariantMap &episode = *m_openEpisode;
    VideoPlayerHelper::periodicSave(savedRecord(episode), duration, position,
                                    { episodeIdOf(episode), wholeNumber(episode.value(QStringLiteral("episode_number"))),
                                      wholeNumber(episode.value(QStringLiteral("season_number"))) });
}

void EpisodePlayerState::savePositionOnExit()
{
    if (!m_openEpisode)
        return;
    const auto position = currentPosition();
    const auto duration = currentDuration();
    const QVariantMap &episode = *m_openEpisode;
    // Position and duration go in unfiltered, zeros included; exitAction alone decides whether the
    // saved point is dropped, replaced or left as it is.
    switch (PlaybackRules::exitAction(duration, position, kRemovedFrom, kSavedFrom)) {
    case PlaybackRules::ExitAction::RemoveResumePoint:
        // Uses the same pair of ids that loadCurrentEpisode reads the saved position with, so both
        // mean the same entry.
        VideoPlayerHelper::removeSavedProgress(seriesIdFor(episode), episodeIdOf(episode));
        break;
    case PlaybackRules::ExitAction::SaveResumePoint:
        VideoPlayerHelper::savePlaybackPosition(
                savedRecord(episode), duration, position,
                { episodeIdOf(episode), wholeNumber(episode.value(QStringLiteral("episode_number"))),
                  wholeNumber(episode.value(QStringLiteral("season_number"))) });
        break;
    case PlaybackRules::ExitAction::Nothing:
        break;
    }
}
