/*
 * Downloads the manifest, picks the platform's section and compares its version lists with the
 * running version. The functions in UpdateManifest only read data; UpdateChecker does the requests
 * and acts on the answers. The full and the background check meet in applyManifest, which sets the
 * maintenance state first and asks for the update page only out of maintenance. A failed request
 * or an unusable manifest ends a check without touching either.
 */
#include "update_checker.h"

#include "backend/backend_error.h"
#include "backend/http_transport.h"
#include "controllers/maintenance_controller.h"
#include "platform/detached_task.h"
#include "platform/env_file.h"
#include "platform/network_access.h"
#include "platform/push_client.h"
#include "platform/registry.h"
#include "services/app_settings.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>

namespace UpdateManifest {

std::optional<QVariantMap> platformData(const QJsonObject &manifest)
{
    // A "desktop" that is present but not an object is passed over, so "windows" still gets its
    // turn.
    for (const char *section : { "desktop", "windows" }) {
        const QJsonValue value = manifest.value(QLatin1String(section));
        if (value.isObject())
            return value.toObject().toVariantMap();
    }
    return std::nullopt;
}

bool lists(const QVariant &list, const QString &version)
{
    if (list.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList items = list.toList();
    return std::any_of(items.begin(), items.end(), [&version](const QVariant &item) {
        // Only the item is trimmed here, so the caller passes a trimmed version, as runningVersion
        // gives. " 1.2.0 " matches "1.2.0", but "1.2" does not.
        return item.toString().trimmed() == version;
    });
}

std::optional<bool> pushOptOut(const QVariantMap &platform, const QString &version)
{
    const QString key = QStringLiteral("notificationsDisabledVersions");
    if (!platform.contains(key))
        return std::nullopt;
    return lists(platform.value(key), version);
}

std::optional<Status> readStatus(const QVariantMap &platform, const QString &version,
                                 bool readSupportList)
{
    const QVariant maintenance = platform.value(QStringLiteral("maintenance"));
    const QVariant maintenanceVersions = platform.value(QStringLiteral("maintenanceVersions"));
    const QVariant supportList = platform.value(QStringLiteral("versionSupportList"));
    // The types are checked strictly, so a "maintenance" given as the text "true" voids the whole
    // status instead of being converted.
    if (maintenance.typeId() != QMetaType::Bool
        || maintenanceVersions.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    if (readSupportList && supportList.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    Status status;
    // The flag and the list must agree: with maintenance true and the list ["1.0"], version "1.1"
    // is not in maintenance.
    status.inMaintenance = maintenance.toBool() && lists(maintenanceVersions, version);
    if (readSupportList)
        status.supported = lists(supportList, version);
    return status;
}

QString runningVersion()
{
    return QCoreApplication::applicationVersion().trimmed();
}

} // namespace UpdateManifest

namespace {

bool &checksAllowedFlag()
{
    // A function-local static gives one switch for the whole process, shared by every checker.
    static bool allowed = true;
    return allowed;
}

} // namespace

UpdateChecker::UpdateChecker(QObject *parent, std::chrono::milliseconds backgroundPeriod)
    : QObject(parent)
{
    m_backgroundTimer.setInterval(backgroundPeriod);
    connect(&m_backgroundTimer, &QTimer::timeout, this, [this] {
        startDetached(performBackgroundCheck(), QStringLiteral("UpdateChecker: the background check"));
    });
    m_backgroundTimer.start();
}

void UpdateChecker::configure(const EnvFile &env)
{
    const QString key = QStringLiteral("ALLOW_UPDATE");
    // A missing key, or another text such as "False" or "0", leaves the checks on. The key is
    // looked for first because reading a missing one throws.
    setChecksAllowed(!(env.contains(key) && env.value(key) == QLatin1String("false")));
}

bool UpdateChecker::checksAllowed()
{
    return checksAllowedFlag();
}

void UpdateChecker::setChecksAllowed(bool allowed)
{
    checksAllowedFlag() = allowed;
}

QCoro::Task<std::optional<QVariantMap>> UpdateChecker::fetchPlatformData()
{
    // Tested on each fetch, so turning the switch off also silences a checker whose timer is
    // already running.
    if (!checksAllowed())
        co_return std::nullopt;
    backend::HttpCall call;
    call.url = QUrl(AppSettings::instance().manifestUrl);
    // Asks caches along the way not to answer with a stored manifest, which could hide the start
    // or end of maintenance.
    call.headers = { { "Cache-Control", "no-cache" }, { "Pragma", "no-cache" }, { "Expires", "0" } };
    call.timeout = kManifestTimeout;
    call.owner = this;
    call.followRedirects = true;
    const backend::HttpTransport transport(&networkAccessManager());
    backend::HttpReply reply;
    try {
        reply = co_await transport.send(call);
    } catch (const backend::BackendError &) {
        co_return std::nullopt;
    }

    if (reply.status != 200)
        co_return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    if (!document.isObject())
        co_return std::nullopt;
    const std::optional<QVariantMap> platform = UpdateManifest::platformData(document.object());
    if (!platform)
        co_return std::nullopt;
    // The condition tests whether there is an answer, and the inner test reads it. As this is part
    // of the fetch, every successful fetch applies it, the one for checkMaintenanceStatus
    // included.
    if (const auto optOut = UpdateManifest::pushOptOut(*platform, UpdateManifest::runningVersion())) {
        if (*optOut)
            PushClient::instance().optOut();
        else
            PushClient::instance().optIn();
    }
    co_return platform;
}

QCoro::Task<> UpdateChecker::checkForUpdate()
{
    // During maintenance the full check stands aside; the background check has no such test, so it
    // is the one that can notice the end of maintenance.
    if (!checksAllowed() || inMaintenance() || m_updatePageShown)
        co_return;
    co_await applyManifest();
}

QCoro::Task<bool> UpdateChecker::checkMaintenanceStatus()
{
    const std::optional<QVariantMap> platform = co_await fetchPlatformData();
    if (!platform)
        co_return false;
    // The support list is not asked for, so its absence does not turn the maintenance answer into
    // false.
    const auto status = UpdateManifest::readStatus(*platform, UpdateManifest::runningVersion(), false);
    co_return status && status->inMaintenance;
}

QCoro::Task<> UpdateChecker::performBackgroundCheck()
{
    co_await applyManifest();
}

QCoro::Task<> UpdateChecker::applyManifest()
{
    // The checker may be destroyed while the request is awaited, so the guard is tested before any
    // member is used again.
    QPointer<UpdateChecker> self(this);
    const std::optional<QVariantMap> platform = co_await fetchPlatformData();
    if (!self || !platform)
        co_return;
    const auto status = UpdateManifest::readStatus(*platform, UpdateManifest::runningVersion(), true);
    // An incomplete section keeps the maintenance state already set rather than clearing it.
    if (!status)
        co_return;
    setMaintenanceState(status->inMaintenance);
    // The support test waits for the end of maintenance.
    if (!status->inMaintenance && !status->supported)
        requestMandatoryUpdatePage(*platform);
}

bool UpdateChecker::inMaintenance()
{
    const auto *controller = Registry::global().tryFind<MaintenanceController>();
    return controller && controller->isInMaintenance();
}

void UpdateChecker::setMaintenanceState(bool inMaintenance)
{
    if (auto *controller = Registry::global().tryFind<MaintenanceController>())
        controller->setMaintenanceState(inMaintenance);
}

void UpdateChecker::requestMandatoryUpdatePage(const QVariantMap &platformData)
{
    if (!m_updatePageShown)
        Q_EMIT mandatoryUpdateRequired(platformData);
}
