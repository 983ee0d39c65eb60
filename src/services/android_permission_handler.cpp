/*
 * Answers whether storage may be used, asking the user only when a status query says it is not yet
 * granted. Grants are remembered in a static cache with the time they were seen, so repeated calls
 * within kCacheSeconds skip the query. Refusals are never stored, and a failure on the way counts
 * as a refusal.
 */
#include "android_permission_handler.h"

#include "utils/feedback.h"

#include <QStringList>

QCoro::Task<bool> AndroidPermissionHandler::ensureStoragePermissions()
{
    try {
        const QList<Permissions::Permission> permissions = storagePermissions();
        if (co_await arePermissionsGranted(permissions))
            co_return true;
        if (!co_await showStoragePermissionDialog(permissions))
            co_return false;
        // The dialog's yes is not the final answer: dropping the entry makes the next call query
        // the real status.
        s_permissionCache.remove(cacheKey(permissions));
        co_return co_await arePermissionsGranted(permissions);
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> AndroidPermissionHandler::handleManageExternalStorageSpecialCase()
{
    co_return true;
}

void AndroidPermissionHandler::clearPermissionCache()
{
    s_permissionCache.clear();
}

// Replaces the time source used for cache ages; an empty clock brings back the system time.
void AndroidPermissionHandler::setClock(Clock clock)
{
    s_clock = std::move(clock);
}

QDateTime AndroidPermissionHandler::now()
{
    return s_clock ? s_clock() : QDateTime::currentDateTime();
}

QList<Permissions::Permission> AndroidPermissionHandler::storagePermissions()
{
    // Version 0 here, which asks for the plain storage permission.
    Q_UNUSED(androidSdkVersion());
    return { Permissions::Permission::Storage };
}

QString AndroidPermissionHandler::cacheKey(const QList<Permissions::Permission> &permissions)
{
    // The key follows the list's order, so the same permissions in another order get an entry of
    // their own.
    QStringList names;
    for (const Permissions::Permission permission : permissions)
        names.append(Permissions::name(permission));
    return names.join(QLatin1Char(','));
}

// The list is taken by value because the coroutine still needs it after it has been suspended.
QCoro::Task<bool> AndroidPermissionHandler::arePermissionsGranted(QList<Permissions::Permission> permissions)
{
    const QString key = cacheKey(permissions);
    const auto cached = s_permissionCache.constFind(key);
    // An entry exactly kCacheSeconds old has expired and leads to a new query.
    if (cached != s_permissionCache.constEnd() && cached->secsTo(now()) < kCacheSeconds)
        co_return true;
    try {
        // The first permission that is not granted settles the answer, so the cache only ever
        // holds lists granted as a whole.
        for (const Permissions::Permission permission : permissions) {
            if (co_await Permissions::instance().status(permission) != Permissions::Status::Granted)
                co_return false;
        }
    } catch (...) {
        co_return false;
    }
    s_permissionCache.insert(key, now());
    co_return true;
}

QCoro::Task<bool> AndroidPermissionHandler::showStoragePermissionDialog(QList<Permissions::Permission> permissions)
{
    const bool granted = co_await kPermissionDialog(
            QStringLiteral("Storage Permission Required"),
            QStringLiteral("Storage access is needed to download and save videos. Would you like to grant permission now?"),
            QStringLiteral("Cancel"), QStringLiteral("Allow"), permissions);
    co_return granted;
}
