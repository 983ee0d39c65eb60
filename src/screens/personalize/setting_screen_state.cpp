/*
 * Applies the theme choice, keeps the storage figures of the downloads and runs the three clearing
 * actions. Each clearing starts as a dialog whose second button runs it; downloads and gallery
 * copies are cleared by detached tasks, the cache on the spot. loadStorage numbers its runs, so
 * that only the newest one writes the figures the getters read. Dialog actions and coroutines that
 * need the screen hold it by QPointer, because it may be destroyed before they continue.
 */
#include "setting_screen_state.h"

#include "controllers/download_controller.h"
#include "platform/detached_task.h"
#include "platform/dialog_service.h"
#include "platform/network_access.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "services/gallery_saver_service.h"
#include "theme/readable_text_color.h"
#include "theme/theme_manager.h"
#include "utils/constants.h"
#include "utils/feedback.h"

#include <QPointer>

namespace {

const QColor kAccent(0xFF1976D2);
const QColor kGrey(0xFF616161);
const QColor kRed(0xFFF44336);

void showSnack(const QString &message, const QColor &background, int durationMs = 4000)
{
    // The text colour is worked out from the background, so a new background needs no matching
    // text colour chosen here.
    SnackBarQueue::messenger().show(
            { message, {}, background, readableTextColorOn(background), durationMs, true, 6 });
}

// A dark confirmation: "Cancel" closes it, the second button closes it and
// runs the action.
void confirm(const QString &title, const QString &message, const QString &confirmLabel,
             DialogButton::Style confirmStyle, std::function<void()> action)
{
    DialogRequest::Spec spec { title, message, {}, QStringLiteral("dark"), {}, true };
    spec.buttons.push_back({ QStringLiteral("Cancel"), DialogButton::TextGrey, {}, true, {} });
    spec.buttons.push_back({ confirmLabel, confirmStyle, std::move(action), true, {} });
    DialogService::instance().show(std::move(spec));
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// The reports of the coroutines, built outside them (g++ 12 cannot compile
// QStringLiteral inside a coroutine).
void reportDownloadsCleared(const QString &failure)
{
    if (failure.isEmpty())
        showSnack(QStringLiteral("All downloaded content has been removed"), kAccent);
    else
        showSnack(QStringLiteral("Failed to clear downloads: ") + failure, kRed);
}

QString unknownError()
{
    return QStringLiteral("unknown error");
}

} // namespace

SettingScreenState::SettingScreenState(QObject *parent)
    : QObject(parent)
{
    refreshStorage();
}

QString SettingScreenState::totalSizeFormatted() const
{
    // The summary is an empty map before the first load ends and when no download controller is
    // registered; the missing key then reads as empty text.
    const QString text = m_summary.value(QStringLiteral("totalSizeFormatted")).toString();
    return text.isEmpty() ? QStringLiteral("0 B") : text;
}

QString SettingScreenState::downloadsSubtitle() const
{
    // While a load runs, the figures still held are those of the previous one, so they are not
    // shown here. Afterwards a total of "1.2 GB" with 3 tasks reads "1.2 GB • 3 downloads".
    if (m_calculating)
        return QStringLiteral("Calculating usage...");
    return totalSizeFormatted() + QStringLiteral(" • ") + QString::number(m_downloadCount)
            + QStringLiteral(" downloads");
}

void SettingScreenState::setLightTheme()
{
    ThemeManager::instance().setTheme(AppTheme::light);
}

void SettingScreenState::setDarkTheme()
{
    ThemeManager::instance().setTheme(AppTheme::dark);
}

void SettingScreenState::setSystemDefaultTheme()
{
    // A platform reading other than dark is taken as light.
    ThemeManager::instance().setTheme(ThemeManager::getSystemThemeMode() == AppTheme::dark
                                              ? AppTheme::dark
                                              : AppTheme::light);
}

void SettingScreenState::refreshStorage()
{
    startDetached(loadStorage(), QStringLiteral("SettingScreenState: storage usage"));
}

QCoro::Task<> SettingScreenState::loadStorage()
{
    DownloadController *downloads = Registry::global().tryFind<DownloadController>();
    // Each run takes the next number. If run 1 is still waiting when run 2 starts, m_generation
    // becomes 2; run 1 then finds 1 != 2 when it wakes and leaves without writing, and run 2 ends
    // the calculating state.
    const int generation = ++m_generation;
    m_calculating = true;
    emit storageChanged();
    QVariantMap summary;
    int count = 0;
    QPointer<SettingScreenState> self(this);
    if (downloads) {
        // The controller can be destroyed during the wait as well, so it gets a guard of its own;
        // without it the count stays 0.
        QPointer<DownloadController> guard(downloads);
        summary = co_await downloads->calculateStorageUsage();
        if (guard)
            count = int(guard->tasks().size());
    }
    // The pointer must be tested first, because m_generation is a member and cannot be read once
    // the object is gone.
    if (!self || generation != m_generation)
        co_return;
    m_summary = summary;
    m_downloadCount = count;
    m_calculating = false;
    emit storageChanged();
}

void SettingScreenState::confirmClearDownloads()
{
    QPointer<SettingScreenState> self(this);
    confirm(QStringLiteral("Clear All Downloads"),
            QStringLiteral("This will remove all downloaded videos. This action cannot be undone."),
            QStringLiteral("Clear All"), DialogButton::FilledDanger, [self] {
                // Tested when the button is pressed, which may be long after the dialog was built.
                if (self)
                    startDetached(self->clearAllDownloads(), QStringLiteral("SettingScreenState: clear downloads"));
            });
}

QCoro::Task<> SettingScreenState::clearAllDownloads()
{
    QPointer<SettingScreenState> self(this);
    QString failure;
    // Exceptions become text here, so that success and failure share the one report below and
    // nothing is thrown into the detached task.
    try {
        co_await Registry::global().find<DownloadController>()->clearAllDownloads();
    } catch (const std::exception &error) {
        failure = errorText(error);
    } catch (...) {
        failure = unknownError();
    }
    // After the wait only locals are used. The pointer merely decides whether to report: with the
    // screen gone, the clearing has still run but no message appears.
    if (self)
        reportDownloadsCleared(failure);
}

void SettingScreenState::confirmClearGallery()
{
    confirm(QStringLiteral("Clear Gallery"),
            QStringLiteral("This will remove all videos saved to your device gallery. This action "
                           "cannot be undone."),
            QStringLiteral("Clear Gallery"), DialogButton::FilledDanger, [] {
                // Nothing of the screen is captured, so the clearing runs whether or not the
                // screen still exists.
                startDetached(GallerySaverService::clearSavedVideos(),
                              QStringLiteral("SettingScreenState: clear gallery"));
            });
}

void SettingScreenState::showClearCacheDialog()
{
    QPointer<SettingScreenState> self(this);
    confirm(QStringLiteral("Clear Cache"),
            QStringLiteral("This will clear temporary files and free up storage space. This action "
                           "cannot be undone."),
            QStringLiteral("Clear"), DialogButton::FilledAccent, [self] {
                if (self)
                    self->clearCacheNow();
            });
}

void SettingScreenState::clearCacheNow()
{
    showSnack(QStringLiteral("Clearing cache..."), kGrey, 1000);
    QString failure;
    try {
        // The two steps share one try: if the first throws, the second is skipped and the failure
        // is reported.
        clearNetworkCaches();
        Constants::clearCachedCredentials();
    } catch (const std::exception &error) {
        failure = errorText(error);
    }
    // Takes down the bar on show first, so the outcome need not wait out the notice's 1000 ms.
    SnackBarQueue::messenger().dismissCurrent();
    if (failure.isEmpty())
        showSnack(QStringLiteral("Cache cleared successfully"), kAccent);
    else
        showSnack(QStringLiteral("Failed to clear cache: ") + failure, kRed);
}
