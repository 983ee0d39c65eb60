#include "network_access.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QStandardPaths>

#include <bit>
#include <cstdint>
#include <mutex>

namespace {

// Which cache folders live managers hold, one bit each. Both are constant
// initialised and trivially destroyed, so a manager that goes at the very
// end of the process can still give its folder back.
std::mutex foldersLock;
std::uint64_t foldersInUse = 0;
constexpr int kNoFolder = -1;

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
