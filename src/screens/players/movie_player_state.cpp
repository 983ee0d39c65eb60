/*
 * Opens one film and keeps its resume point. initializePlayer reads the stored floating-window
 * geometry and then runs openFilm, which sends a video-site address to the system browser and
 * streams other addresses with an authorisation header. openFilm's order matters: the saved
 * position is read first, the media opens next, the resume question follows, and periodic saving
 * starts last. The opening coroutines hold a QPointer to this object and test it after a wait
 * before touching members, because the screen can be destroyed while they are suspended.
 */
#include "movie_player_state.h"

#include "platform/dialog_service.h"
#include "platform/preference_store.h"
#include "platform/system_browser.h"
#include "playback_rules.h"
#include "services/download_video.h"
#include "utils/constants.h"
#include "utils/feedback.h"
#include "utils/video_player_helper.h"

#include <QCoro/QCoroTimer>
#include <QUrl>

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::seconds kResumeThreshold { 5 };
constexpr double kCompletedFrom = 95.0;
constexpr double kSavedFrom = 1.0;

// Falls back to a fixed text when what() is empty, so the message prefixes used below are not left
// without a reason.
QString failureText(const std::exception &failure)
{
    const QString text = QString::fromUtf8(failure.what());
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

} // namespace

bool isVideoSiteAddress(const QString &address)
{
    return address.contains(QLatin1String("youtube.com")) || address.contains(QLatin1String("youtu.be"));
}

MoviePlayerState::MoviePlayerState(QObject *parent)
    : PlayerScreenState(parent)
{
}

MoviePlayerState::~MoviePlayerState()
{
    // Called here because in the base destructor m_record is already gone and virtual calls no
    // longer reach this class's overrides.
    dispose();
}

void MoviePlayerState::setRecord(const QVariantMap &record)
{
    if (m_record == record)
        return;
    m_record = record;
    emit recordChanged();
    // The title is derived from the record, so its bindings must be refreshed along with it.
    emit titleChanged();
}

QString MoviePlayerState::title() const
{
    // "title" is tried before "name", and a null or empty value falls through: an empty "title"
    // with "name" set to "Alien" gives "Alien".
    for (const char *key : { "title", "name" }) {
        const QVariant value = m_record.value(QLatin1String(key));
        if (!value.isNull() && !value.toString().isEmpty())
            return value.toString();
    }
    return QStringLiteral("Video Player");
}

QString MoviePlayerState::contentId() const
{
    return m_record.value(QStringLiteral("id")).toString();
}

QString MoviePlayerState::videoAddress() const
{
    // Presence decides, not content: an empty text under this key is returned as it is, and
    // openFilm then reports a missing address.
    const QVariant link = m_record.value(QStringLiteral("video_link"));
    if (link.isValid() && !link.isNull())
        return link.toString();
    return m_record.value(QStringLiteral("video_url")).toString();
}

PipPlacement MoviePlayerState::placementForNewWindow()
{
    // m_savedPip is filled once per opening, so moving a window does not change where the next one
    // in this visit appears.
    return m_savedPip.value_or(defaultPipPlacement(PipKeys::Film));
}

QCoro::Task<> MoviePlayerState::initializePlayer()
{
    QPointer<MoviePlayerState> self(this);
    // Must come before openFilm, since placementForNewWindow falls back to the default until this
    // is set.
    m_savedPip = loadPipPlacement(PreferenceStore::instance(), PipKeys::Film);
    try {
        co_await openFilm();
    } catch (const std::exception &failure) {
        // Catches what openFilm does not handle itself; if the object is gone, there is no loading
        // state left to reset.
        if (isGone(self))
            co_return;
        ShowSnackBar::showErrorSnackBar(QStringLiteral("Failed to initialize player: ") + failureText(failure));
        setLoadingCredentials(false);
    }
}

QCoro::Task<> MoviePlayerState::openFilm()
{
    QPointer<MoviePlayerState> self(this);
    const QString address = videoAddress();
    if (address.isEmpty()) {
        ShowSnackBar::showErrorSnackBar(QStringLiteral("Video URL not found"));
        closeScreen();
        co_return;
    }
    if (isVideoSiteAddress(address)) {
        co_await openVideoSite(address);
        co_return;
    }

    setLoadingCredentials(true);
    createPlayer();
    // Read before any saving starts, so the point offered later is the one an earlier visit left.
    const std::optional<std::chrono::seconds> saved = VideoPlayerHelper::getSavedPosition(contentId());

    QString authorization;
    // Handled here to give its own message; unlike a failed opening below, it leaves the screen
    // up.
    try {
        authorization = co_await Constants::getBasicAuthHeader();
    } catch (const std::exception &failure) {
        if (isGone(self))
            co_return;
        ShowSnackBar::showErrorSnackBar(QStringLiteral("Failed to load authentication credentials: ")
                                        + failureText(failure));
        setLoadingCredentials(false);
        co_return;
    }
    if (isGone(self))
        co_return;

    // The outcome comes back as text: empty means the media is open, anything else is the reason
    // shown to the user.
    const QString openError = co_await openMedia(address, authorization, timings().openDeadline);
    if (isGone(self))
        co_return;
    if (!openError.isEmpty()) {
        ShowSnackBar::showErrorSnackBar(QStringLiteral("Failed to load video: ") + openError);
        setLoadingCredentials(false);
        releasePlayer();
        closeScreen();
        co_return;
    }

    if (PlaybackRules::offersResume(saved, kResumeThreshold)) {
        co_await QCoro::sleepFor(timings().resumeQuestionDelay);
        if (isGone(self))
            co_return;
        const QVariant name = m_record.value(QStringLiteral("title"), m_record.value(QStringLiteral("name")));
        const QString questionTitle = name.toString().isEmpty() ? QStringLiteral("Video") : name.toString();
        const bool resume = co_await askToResume(*saved, questionTitle, std::nullopt);
        if (isGone(self))
            co_return;
        if (resume) {
            co_await QCoro::sleepFor(timings().resumeSeekPause);
            if (isGone(self))
                co_return;
            // The same target is sought twice with a pause before each, and each wait needs its
            // own isGone test.
            co_await seekAndWait(double(saved->count()));
            if (isGone(self))
                co_return;
            co_await QCoro::sleepFor(timings().resumeSecondSeekPause);
            if (isGone(self))
                co_return;
            co_await seekAndWait(double(saved->count()));
            if (isGone(self))
                co_return;
        }
    }

    // Started last, so no periodic save can replace the stored point while the question is open or
    // the seeks are running.
    startPositionSaving();
    setInitialized(true);
    setLoadingCredentials(false);
}

// The address is taken by value so that the coroutine frame owns it across the dialog's wait.
QCoro::Task<> MoviePlayerState::openVideoSite(QString address)
{
    QPointer<MoviePlayerState> self(this);
    DialogRequest::Spec spec;
    spec.title = QStringLiteral("Open YouTube");
    spec.message = QStringLiteral("YouTube videos will open in your YouTube app or browser.");
    spec.look = QStringLiteral("dark");
    spec.dismissible = true;
    spec.buttons.push_back({ QStringLiteral("Cancel"), DialogButton::TextGrey, {}, true, false });
    spec.buttons.push_back({ QStringLiteral("Open"), DialogButton::FilledAccent, {}, true, true });
    // toBool turns an invalid QVariant into false, so a result without a value counts as not
    // opening.
    const bool open = (co_await untilClosed(DialogService::instance().show(std::move(spec)))).toBool();
    if (open) {
        // Touches no member, so the browser opens even if the screen went away during the dialog;
        // only closeScreen below needs the isGone test.
        try {
            const QUrl url(address);
            if (!url.isValid() || !SystemBrowser::instance().open(url))
                ShowSnackBar::showErrorSnackBar(QStringLiteral("Could not open YouTube video"));
        } catch (const std::exception &failure) {
            ShowSnackBar::showErrorSnackBar(QStringLiteral("Error opening YouTube: ") + failureText(failure));
        }
    }
    if (!isGone(self))
        closeScreen();
}

void MoviePlayerState::savePeriodically()
{
    const auto position = currentPosition();
    const auto duration = currentDuration();
    // A zero means playback has not begun or the length is not known yet; saving then would
    // overwrite a useful point.
    if (position.count() == 0 || duration.count() == 0)
        return;
    VideoPlayerHelper::periodicSave(m_record, duration, position);
}

void MoviePlayerState::savePositionOnExit()
{
    const auto position = currentPosition();
    const auto duration = currentDuration();
    // The limits are percentages of the duration: in a 120-minute film, 95.0 is reached at 114
    // minutes and 1.0 at 1 minute 12 seconds. Removal needs just the id, while saving passes the
    // whole record.
    switch (PlaybackRules::exitAction(duration, position, kCompletedFrom, kSavedFrom)) {
    case PlaybackRules::ExitAction::RemoveResumePoint:
        VideoPlayerHelper::markAsCompleted(contentId());
        break;
    case PlaybackRules::ExitAction::SaveResumePoint:
        VideoPlayerHelper::savePlaybackPosition(m_record, duration, position);
        break;
    case PlaybackRules::ExitAction::Nothing:
        break;
    }
}

void MoviePlayerState::download()
{
    ShowSnackBar::showPlainSnackBar(QStringLiteral("Download Started"));
    // The film is passed as an argument and the lambda captures nothing: the coroutine keeps its
    // parameters, but captures would die with the lambda object. The download therefore does not
    // depend on this screen staying alive.
    runDetached(
            [](QVariantMap film) -> QCoro::Task<> {
                try {
                    co_await download_video::startDownload(film);
                } catch (const std::exception &failure) {
                    ShowSnackBar::showPlainSnackBar(QStringLiteral("Failed: ") + failureText(failure));
                }
            }(m_record),
            QStringLiteral("Starting the film's download"));
}
