/*
 * Puts copies of downloaded videos into a folder the user can browse, and empties that folder on
 * request. Both operations work out the folder on the calling side, run the file work through
 * runInBackground, and show the result as a snack bar after the await. The background jobs touch
 * no interface: they hand back an error text or a flag.
 */
#include "gallery_saver_service.h"

#include "download_file_names.h"

#include "platform/background_work.h"
#include "platform/durable_file.h"
#include "utils/feedback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <QCoro/QCoroFuture>

QString GallerySaverService::galleryFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(base).filePath(QStringLiteral("VantoraTV"));
}

QCoro::Task<bool> GallerySaverService::saveVideoToGallery(QString sourcePath, QString fileName)
{
    if (!QFileInfo(sourcePath).isFile()) {
        ShowSnackBar::showTitledSnackBar(QStringLiteral("File Not Found"), QStringLiteral("The video file could not be found"));
        co_return false;
    }
    const QString folder = galleryFolder();
    // The copy takes a plain name: it stays inside the gallery folder.
    const QString target = QDir(folder).filePath(downloadfilenames::safeFileName(fileName));
    // Copied under a name of its own first, so that an old copy is replaced
    // only by a whole new one.
    // Made outside the co_await: g++ 12 destroys a lambda temporary inside a
    // co_await expression twice.
    std::function<QString()> copy = [sourcePath, folder, target] {
        if (!QDir().mkpath(folder))
            return QStringLiteral("cannot create %1").arg(folder);
        // The partial file sits beside the target, so the final replacement stays within one
        // folder. A leftover from an interrupted copy has to go first, since QFile::copy refuses
        // to overwrite an existing file.
        const QString partial = target + QStringLiteral(".copying");
        QFile::remove(partial);
        QFile source(sourcePath);
        if (!source.copy(partial))
            return source.errorString();
        QString error;
        if (!durablefile::replace(partial, target, &error)) {
            // Without this a failed replacement would leave a full-sized partial file in the
            // user's folder.
            QFile::remove(partial);
            return error;
        }
        return QString();
    };
    QFuture<QString> copied = runInBackground<QString>(std::move(copy));
    const QString failure = co_await copied;
    if (!failure.isEmpty()) {
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Save Failed"), QStringLiteral("Failed to save video: ") + failure);
        co_return false;
    }
    ShowSnackBar::showTitledSnackBar(QStringLiteral("Saved Successfully"), QStringLiteral("Video saved to ") + folder);
    co_return true;
}

QCoro::Task<> GallerySaverService::clearSavedVideos()
{
    const QString folder = galleryFolder();
    std::function<bool()> remove = [folder] {
        QDir dir(folder);
        // A folder that was never made counts as cleared. Otherwise the whole folder goes, with
        // whatever else was put in it; the next save creates it again.
        return !dir.exists() || dir.removeRecursively();
    };
    QFuture<bool> removing = runInBackground<bool>(std::move(remove));
    const bool removed = co_await removing;
    if (!removed) {
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Clear Failed"),
                                         QStringLiteral("Failed to clear gallery: cannot remove %1").arg(folder));
        co_return;
    }
    ShowSnackBar::showTitledSnackBar(QStringLiteral("Gallery Cleared"), QStringLiteral("All saved videos have been removed"));
}
