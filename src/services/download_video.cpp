/*
 * Turns catalogue records into jobs for the download controller. The three public starters check
 * their record, ask for storage permission, gather a file name and descriptive values, and meet in
 * initiateDownload, which turns away a file still downloading and reports the outcome. Episodes
 * chosen singly and those of a whole series share episodeStart, so both get the same file name for
 * the same numbers and titles. Records are loosely typed maps, so the small readers at the top
 * decide what counts as missing. No state is kept here; the jobs belong to the controller found
 * through the registry.
 */
#include "download_video.h"

#include "android_permission_handler.h"
#include "download_file_names.h"

#include "controllers/download_controller.h"
#include "platform/dialog_service.h"
#include "platform/registry.h"
#include "utils/feedback.h"

#include <QDate>
#include <QDir>
#include <QStringList>

#include <QCoro/QCoroTimer>

#include <chrono>
#include <stdexcept>

namespace download_video {

namespace {

using namespace std::chrono_literals;

// These values only travel along in DownloadStartValues::priority; nothing here orders jobs by
// them. A film gets 8, an episode picked by hand 6, and an episode of a whole-series download 5.
constexpr int kFilmPriority = 8;
constexpr int kEpisodePriority = 6;
constexpr int kSeriesEpisodePriority = 5;

// A missing key, a value with no text form and an empty string all give the fallback, so a title
// can't come out blank unless the fallback is.
QString textOr(const QVariantMap &record, const char *key, const QString &fallback)
{
    const QString text = record.value(QString::fromLatin1(key)).toString();
    return text.isEmpty() ? fallback : text;
}

// Tells an absent or null field from a filled one. An empty string counts as present, unlike in
// textOr, so it is still passed on to the readers below.
bool present(const QVariantMap &record, const char *key)
{
    const QVariant value = record.value(QString::fromLatin1(key));
    return value.isValid() && !value.isNull();
}

// The year of an ISO date, as text; throws when the date does not parse.
QString releaseYearOf(const QVariantMap &record)
{
    const QString text = record.value(QStringLiteral("date")).toString();
    // Only the first ten characters are parsed, which lets a full timestamp through:
    // "2021-05-04T10:00:00Z" is cut to "2021-05-04" and gives "2021". Empty text does not parse
    // and throws.
    QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        throw std::runtime_error("the release date \"" + text.toStdString() + "\" is not an ISO date");
    return QString::number(date.year());
}

// Genres may come as objects or as plain text, even mixed in one list: {"name": "Drama"} and
// "Drama" both give "Drama". An object without a name adds an empty entry.
QStringList genresOf(const QVariantMap &record)
{
    QStringList genres;
    for (const QVariant &genre : record.value(QStringLiteral("genres")).toList()) {
        if (genre.typeId() == QMetaType::QVariantMap)
            genres.append(genre.toMap().value(QStringLiteral("name")).toString());
        else
            genres.append(genre.toString());
    }
    return genres;
}

// releaseYear, rating and genres of a title (for an episode: of its series).
void addTitleValues(const QVariantMap &title, DownloadStartValues &values)
{
    // This is the step that can throw, on a date that is present but not ISO. A missing date just
    // leaves releaseYear untouched.
    if (present(title, "date"))
        values.releaseYear = releaseYearOf(title);
    if (present(title, "rating"))
        values.rating = title.value(QStringLiteral("rating")).toString();
    if (title.value(QStringLiteral("genres")).typeId() == QMetaType::QVariantList)
        values.genres = genresOf(title);
}

// Text that holds a number converts too, so "3" gives 3, while "abc", null and a missing field
// give nothing. Zero is a real number here and does not make the callers fall back to a position.
std::optional<int> wholeNumber(const QVariant &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional<int>(number) : std::nullopt;
}

// The season's stored number; its position + 1 only when it has none (the
// first season delivered is the newest).
int seasonNumberOf(const QVariantMap &season, int position)
{
    // A stored 4 at position 0 gives 4; without a stored number, position 0 gives 1.
    return wholeNumber(season.value(QStringLiteral("season_number"))).value_or(position + 1);
}

// All that initiateDownload needs for one episode, made in one go so that the batch can check the
// file name before it starts the job.
struct EpisodeStart
{
    QString url;
    QString fileName;
    QString thumbnail;
    DownloadStartValues values;
};

// Touches neither the controller nor the screen. The callers have already made sure that the
// episode has a video link; an unreadable series date makes this throw.
EpisodeStart episodeStart(const QVariantMap &series, const QVariantMap &episode, int seasonNumber, int episodeNumber,
                          int priority)
{
    EpisodeStart start;
    start.url = episode.value(QStringLiteral("video_link")).toString();
    const QString seriesTitle = textOr(series, "title", QStringLiteral("Unknown Series"));
    const QString episodeTitle = textOr(episode, "title", QStringLiteral("Unknown Episode"));
    // Series "Dark", season 1, episode 2, title "Lies" and a link whose path ends in ".mkv" give
    // "Dark_S01E02_Lies.mkv". The numbers are part of the name, so a change in how they are chosen
    // also changes which running jobs count as duplicates.
    start.fileName = downloadfilenames::episodeStem(seriesTitle, seasonNumber, episodeNumber, episodeTitle)
        + downloadfilenames::fileExtensionFromUrl(start.url);
    start.thumbnail = series.value(QStringLiteral("thumbnail_medium")).toString();
    DownloadStartValues &values = start.values;
    values.contentTitle = seriesTitle;
    values.seriesTitle = seriesTitle;
    values.episodeTitle = episodeTitle;
    // The description stands in for an empty overview; when both are missing the text is empty.
    values.overview = textOr(episode, "overview", episode.value(QStringLiteral("description")).toString());
    addTitleValues(series, values);
    if (present(episode, "runtime"))
        values.duration = episode.value(QStringLiteral("runtime")).toString();
    values.seasonNumber = seasonNumber;
    values.episodeNumber = episodeNumber;
    values.priority = priority;
    return start;
}

// The last step of every starter. A duplicate, a std::exception and a controller that returns no
// id all end as nullopt, so callers need only one test for "not queued". The parameters are taken
// by value because the coroutine still uses them after it has been suspended.
QCoro::Task<std::optional<QString>> initiateDownload(QString url, QString fileName, QString thumbnail,
                                                     DownloadStartValues values)
{
    try {
        if (isAlreadyDownloading(fileName, url)) {
            kDefaultDialog(QStringLiteral("Already Downloading"), QStringLiteral("This file is already being downloaded."));
            co_return std::nullopt;
        }
        const std::optional<QString> taskId =
                co_await downloadController()->startDownload(url, fileName, thumbnail, values);
        if (taskId) {
            // The job already has its id at this point; the pause only holds back the snack bar
            // and the return to the caller.
            co_await QCoro::sleepFor(100ms);
            ShowSnackBar::showTitledSnackBar(QStringLiteral("Download Started ✓"),
                                             QStringLiteral("%1 has been added to download queue").arg(fileName));
        }
        co_return taskId;
    } catch (const std::exception &error) {
        kDefaultDialog(QStringLiteral("Download Failed"),
                       QStringLiteral("Failed to start download. Please try again. Error: %1")
                               .arg(QString::fromUtf8(error.what())));
        co_return std::nullopt;
    }
}

// Keeps the order delivered. An episode without a "published" field is left out, since an invalid
// value converts to false.
QVariantList publishedEpisodes(const QVariantMap &season)
{
    QVariantList published;
    for (const QVariant &episode : season.value(QStringLiteral("episodes")).toList()) {
        if (episode.toMap().value(QStringLiteral("published")).toBool())
            published.append(episode);
    }
    return published;
}

} // namespace

DownloadController *downloadController()
{
    return Registry::global().put<DownloadController>();
}

bool isAlreadyDownloading(const QString &fileName, const QString &url)
{
    // Callers pass names built from raw titles, so the name first goes through finalName to be
    // comparable with a job's stored one: "What?.mp4" is looked up as "What_.mp4". The address
    // only supplies a missing extension; it is not compared itself.
    const QString name = downloadfilenames::finalName(fileName, url);
    const QList<DownloadJob> &tasks = downloadController()->tasks();
    return std::any_of(tasks.begin(), tasks.end(), [&name](const DownloadJob &job) {
        // Both conditions are needed: a finished job of the same name does not stop the file from
        // being downloaded again.
        return downloadfilenames::sameFile(job.filename, name) && downloadstatus::isStillDownloading(job.status);
    });
}

// Asks in two steps: the ordinary permissions first, then the special case for managing external
// storage. Once the first is granted, the second answer alone decides. An exception from either is
// shown as a dialog and counts as a refusal, so callers only have to stop on false.
QCoro::Task<bool> ensureStoragePermission()
{
    try {
        if (co_await AndroidPermissionHandler::ensureStoragePermissions()) {
            const bool special = co_await AndroidPermissionHandler::handleManageExternalStorageSpecialCase();
            co_return special;
        }
        // The desktop has no settings page of the application to open: "Yes"
        // forgets the cached answer so that the next download asks again.
        kDefaultDialog(QStringLiteral("Permission Required"),
                       QStringLiteral("Storage permission is required to download videos. You can grant it later "
                                      "from your device settings."),
                       [] {
                           DialogService::instance().dismissTop();
                           AndroidPermissionHandler::clearPermissionCache();
                       });
        co_return false;
    } catch (...) {
        kDefaultDialog(QStringLiteral("Permission Error"), QStringLiteral("Failed to check storage permissions. Please try again."));
        co_return false;
    }
}

QString ensureDownloadDirectory()
{
    const QString folder = downloadController()->downloadFolder();
    // mkpath also creates missing parents and succeeds when the folder already exists, so repeated
    // calls do no harm.
    QDir().mkpath(folder);
    return folder;
}

// The link and the title are checked before the permission, so a record that cannot be downloaded
// never makes the user answer a permission question. An unreadable release date is not turned into
// a dialog here; the exception goes on to the caller.
QCoro::Task<std::optional<QString>> startDownload(QVariantMap film)
{
    const QString link = film.value(QStringLiteral("video_link")).toString();
    if (link.isEmpty()) {
        kDefaultDialog(QStringLiteral("Download Error"), QStringLiteral("Video link not available for this content."));
        co_return std::nullopt;
    }
    const QString title = film.value(QStringLiteral("title")).toString();
    if (title.isEmpty()) {
        kDefaultDialog(QStringLiteral("Download Error"), QStringLiteral("Content title not available."));
        co_return std::nullopt;
    }
    if (!co_await ensureStoragePermission())
        co_return std::nullopt;
    ensureDownloadDirectory();

    DownloadStartValues values;
    values.contentTitle = title;
    addTitleValues(film, values);
    if (present(film, "duration"))
        values.duration = film.value(QStringLiteral("duration")).toString();
    if (present(film, "overview"))
        values.overview = film.value(QStringLiteral("overview")).toString();
    values.priority = kFilmPriority;
    // The title "Up" with a link path ending in "up.mkv" gives "Up.mkv"; a link without a usable
    // extension gives "Up.mp4".
    const QString fileName = title + downloadfilenames::fileExtensionFromUrl(link);
    const std::optional<QString> taskId = co_await initiateDownload(
            link, fileName, film.value(QStringLiteral("thumbnail_medium")).toString(), values);
    co_return taskId;
}

// Both indexes are zero-based positions in the lists as delivered, with unpublished episodes
// counted, not season or episode numbers.
QCoro::Task<std::optional<QString>> startEpisodeDownload(QVariantMap series, int seasonIndex, int episodeIndex)
{
    const QVariantList seasons = series.value(QStringLiteral("seasons")).toList();
    // A position outside the list must not reach at(), which requires a valid index. It gives an
    // empty season instead, and the test below then reports it.
    const QVariantMap season = seasonIndex >= 0 && seasonIndex < seasons.size() ? seasons.at(seasonIndex).toMap()
                                                                                 : QVariantMap();
    const QVariantList episodes = season.value(QStringLiteral("episodes")).toList();
    if (seasonIndex < 0 || seasonIndex >= seasons.size() || !season.contains(QStringLiteral("episodes"))
        || episodeIndex < 0 || episodeIndex >= episodes.size()) {
        kDefaultDialog(QStringLiteral("Download Error"), QStringLiteral("Episode data not available."));
        co_return std::nullopt;
    }
    const QVariantMap episode = episodes.at(episodeIndex).toMap();
    if (episode.value(QStringLiteral("video_link")).toString().isEmpty()) {
        kDefaultDialog(QStringLiteral("Download Error"), QStringLiteral("Episode video link not available."));
        co_return std::nullopt;
    }
    // The stored order wins; without one, index 2 becomes episode 3.
    const int episodeNumber = wholeNumber(episode.value(QStringLiteral("order"))).value_or(episodeIndex + 1);
    if (!co_await ensureStoragePermission())
        co_return std::nullopt;
    const EpisodeStart start = episodeStart(series, episode, seasonNumberOf(season, seasonIndex), episodeNumber,
                                            kEpisodePriority);
    const std::optional<QString> taskId =
            co_await initiateDownload(start.url, start.fileName, start.thumbnail, start.values);
    co_return taskId;
}

// Works in two halves. Up to the confirmation nothing is queued, and each early exit returns 0.
// After it the episodes are started one after another, and a failing episode is counted without
// stopping the rest.
QCoro::Task<int> downloadAllSeriesEpisodes(QVariantMap series)
{
    const QVariantList seasons = series.value(QStringLiteral("seasons")).toList();
    if (seasons.isEmpty()) {
        kDefaultDialog(QStringLiteral("Download Error"), QStringLiteral("No seasons available for this series."));
        co_return 0;
    }
    if (!co_await ensureStoragePermission())
        co_return 0;
    ensureDownloadDirectory();

    int total = 0;
    // Counted ahead of the loop because the dialog and the first snack bar name the number.
    // Published episodes without a link are included here and turn up as failed later.
    for (const QVariant &season : seasons)
        total += publishedEpisodes(season.toMap()).size();
    if (total == 0) {
        kDefaultDialog(QStringLiteral("Download Error"), QStringLiteral("No published episodes available for this series."));
        co_return 0;
    }
    const QString seriesTitle = series.value(QStringLiteral("title")).toString();
    DialogRequest::Spec spec { QStringLiteral("Download All Episodes"),
                               QStringLiteral("This will download all %1 episodes from all seasons of '%2'. This may "
                                              "take a while and use significant storage. Continue?")
                                       .arg(total)
                                       .arg(seriesTitle),
                               {}, QStringLiteral("alert"), {}, false };
    spec.buttons.push_back({ QStringLiteral("Cancel"), DialogButton::TextGrey, {}, true, false });
    spec.buttons.push_back({ QStringLiteral("Yes, Download All"), DialogButton::FilledAccent, {}, true, true });
    DialogRequest *confirmation = DialogService::instance().show(std::move(spec));
    // Suspends until the dialog is gone. Only an answer that converts to true goes on; an invalid
    // value converts to false and so cancels.
    if (!(co_await untilClosed(confirmation)).toBool())
        co_return 0;

    ShowSnackBar::showTitledSnackBar(QStringLiteral("Batch Download Started ✓"),
                                     QStringLiteral("Adding %1 episodes to download queue...").arg(total));
    int added = 0;
    int failed = 0;
    for (qsizetype s = 0; s < seasons.size(); ++s) {
        const QVariantMap season = seasons.at(s).toMap();
        if (!season.contains(QStringLiteral("episodes")))
            continue; // keeps its number all the same
        const QVariantList episodes = publishedEpisodes(season);
        for (qsizetype j = 0; j < episodes.size(); ++j) {
            const QVariantMap episode = episodes.at(j).toMap();
            if (episode.value(QStringLiteral("video_link")).toString().isEmpty()) {
                ++failed;
                continue;
            }
            try {
                const int episodeNumber = wholeNumber(episode.value(QStringLiteral("order"))).value_or(int(j) + 1);
                const EpisodeStart start =
                        episodeStart(series, episode, seasonNumberOf(season, int(s)), episodeNumber,
                                     kSeriesEpisodePriority);
                // Checked here as well as in initiateDownload, whose dialog would otherwise
                // interrupt the batch for each duplicate. A skipped episode counts neither as
                // added nor as failed, and the pause below is skipped with it.
                if (isAlreadyDownloading(start.fileName, start.url))
                    continue;
                const std::optional<QString> taskId =
                        co_await initiateDownload(start.url, start.fileName, start.thumbnail, start.values);
                if (taskId)
                    ++added;
                else
                    ++failed;
            } catch (...) {
                // This episode's values could not be made: it failed, the
                // others still go.
                ++failed;
            }
            // Spaces out the starts. A queued episode has already waited 100 ms inside
            // initiateDownload, so at least 200 ms pass before the next one; a failed one waits
            // only here.
            co_await QCoro::sleepFor(100ms);
        }
    }
    // With ten published episodes, two of them already downloading and one without a link, the
    // text reads "7 episodes added to download queue, 1 failed to start".
    QString message = QStringLiteral("%1 episodes added to download queue").arg(added);
    if (failed > 0)
        message += QStringLiteral(", %1 failed to start").arg(failed);
    ShowSnackBar::showTitledSnackBar(added > 0 ? QStringLiteral("Batch Download Complete ✓") : QStringLiteral("Download Failed"),
                                     message, 5000, added == 0);
    co_return added;
}

} // namespace download_video
