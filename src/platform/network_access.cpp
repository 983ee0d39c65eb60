#include "network_access.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QDir>
#include <QStandardPaths>

#include <bit>
#include <cstdint>
#include <mutex>
#include <stdexcept>

namespace {

// Which cache folders live managers hold, one bit each. Both are constant
// initialised and trivially destroyed, so a manager that goes at the very
// end of the process can still give its folder back.
std::mutex foldersLock;
std::uint64_t foldersInUse = 0;
constexpr int kNoFolder = -1;
// The live cache of each folder in use.
QNetworkDiskCache *liveCaches[64] = {};

int takeFolder()
{
    const std::lock_guard<std::mutex> hold(foldersLock);
    if (~foldersInUse == 0)
        return kNoFolder;
    const int folder = std::countr_one(foldersInUse);
    foldersInUse |= std::uint64_t(1) << folder;
    return folder;
}

void giveFolderBack(int folder)
{
    const std::lock_guard<std::mutex> hold(foldersLock);
    foldersInUse &= ~(std::uint64_t(1) << folder);
    liveCaches[folder] = nullptr;
}

void holdCache(int folder, QNetworkDiskCache *cache)
{
    const std::lock_guard<std::mutex> hold(foldersLock);
    liveCaches[folder] = cache;
}

} // namespace

QString networkCacheRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/network");
}

void setUpNetworkAccess(QNetworkAccessManager &manager)
{
    manager.setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
    const int folder = takeFolder();
    // With every folder taken (64 managers alive) the manager goes uncached.
    if (folder == kNoFolder)
        return;
    auto *cache = new QNetworkDiskCache;
    cache->setCacheDirectory(networkCacheRoot() + u'/' + QString::number(folder));
    manager.setCache(cache);
    holdCache(folder, cache);
    // The cache goes with its manager, in the manager's thread; its folder is
    // free once the cache itself has gone.
    QObject::connect(cache, &QObject::destroyed, [folder] { giveFolderBack(folder); });
}

QNetworkAccessManager &networkAccessManager()
{
    static QNetworkAccessManager manager;
    static const bool setUp = (setUpNetworkAccess(manager), true);
    Q_UNUSED(setUp);
    return manager;
}

QNetworkAccessManager *NetworkAccessFactory::create(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    setUpNetworkAccess(*manager);
    return manager;
}

void installNetworkAccess(QQmlEngine &engine)
{
    static NetworkAccessFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
}

void clearNetworkCaches()
{
    QStringList freeFolders;
    {
        const std::lock_guard<std::mutex> hold(foldersLock);
        for (int folder = 0; folder < 64; ++folder) {
            // A cache works in its manager's thread: it empties itself there.
            if (QNetworkDiskCache *cache = liveCaches[folder])
                QMetaObject::invokeMethod(cache, &QNetworkDiskCache::clear, Qt::AutoConnection);
        }
        const QStringList folders = QDir(networkCacheRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &name : folders) {
            bool isNumber = false;
            const int folder = name.toInt(&isNumber);
            if (!isNumber || folder < 0 || folder >= 64 || !liveCaches[folder])
                freeFolders.append(name);
        }
    }
    for (const QString &name : std::as_const(freeFolders)) {
        const QString path = networkCacheRoot() + u'/' + name;
        if (!QDir(path).removeRecursively())
            throw std::runtime_error("could not remove " + path.toStdString());
    }
}
