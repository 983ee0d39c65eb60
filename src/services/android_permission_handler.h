#pragma once

#include "platform/permissions.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

// Makes sure the storage permission is granted before a download writes a
// file, asking through the shared permission dialog when it is not. A grant is
// remembered for 300 s so that a run of downloads asks the platform once. The
// desktop's permission service grants it; tests set other answers on
// Permissions::instance().
class AndroidPermissionHandler
{
public:
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 kCacheSeconds = 300;

    static QCoro::Task<bool> ensureStoragePermissions();
    // Nothing to do on this platform.
    static QCoro::Task<bool> handleManageExternalStorageSpecialCase();
    static void clearPermissionCache();

    // The time the cache is measured with; the system clock when empty.
    static void setClock(Clock clock);

private:
    static QList<Permissions::Permission> storagePermissions();
    static int androidSdkVersion() { return 0; }
    static QString cacheKey(const QList<Permissions::Permission> &permissions);
    static QCoro::Task<bool> arePermissionsGranted(QList<Permissions::Permission> permissions);
    static QCoro::Task<bool> showStoragePermissionDialog(QList<Permissions::Permission> permissions);
    static QDateTime now();

    static inline QHash<QString, QDateTime> s_permissionCache;
    static inline Clock s_clock;
};
