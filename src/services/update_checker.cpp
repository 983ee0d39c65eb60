#include "update_checker.h"

#include "controllers/maintenance_controller.h"
#include "platform/env_file.h"
#include "platform/network_access.h"
#include "platform/push_client.h"
#include "platform/registry.h"
#include "services/app_settings.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace UpdateManifest {

std::optional<QVariantMap> platformData(const QJsonObject &manifest)
{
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
    if (maintenance.typeId() != QMetaType::Bool
        || maintenanceVersions.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    if (readSupportList && supportList.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    Status status;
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
    static bool allowed = true;
    return allowed;
}

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

UpdateChecker::UpdateChecker(QObject *parent, std::chrono::milliseconds backgroundPeriod)
    : QObject(parent)
{
    m_backgroundTimer.setInterval(backgroundPeriod);
    connect(&m_backgroundTimer, &QTimer::timeout, this, [this] { performBackgroundCheck(); });
    m_backgroundTimer.start();
}

void UpdateChecker::configure(const EnvFile &env)
{
    const QString key = QStringLiteral("ALLOW_UPDATE");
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
    if (!checksAllowed())
        co_return std::nullopt;
    QNetworkRequest request { QUrl(AppSettings::instance().manifestUrl) };
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Expires", "0");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(int(std::chrono::milliseconds(kManifestTimeout).count()));
    std::unique_ptr<QNetworkReply, DeleteLater> reply(networkAccessManager().get(request));
    co_await reply.get();

    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    if (!document.isObject())
        co_return std::nullopt;
    const std::optional<QVariantMap> platform = UpdateManifest::platformData(document.object());
    if (!platform)
        co_return std::nullopt;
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
    if (!checksAllowed() || m_maintenanceActive || m_updatePageShown)
        co_return;
    QPointer<UpdateChecker> self(this);
    const std::optional<QVariantMap> platform = co_await fetchPlatformData();
    if (!self || !platform)
        co_return;
    const auto status = UpdateManifest::readStatus(*platform, UpdateManifest::runningVersion(), true);
    if (!status)
        co_return;
    if (status->inMaintenance) {
        setMaintenanceState(true);
        co_return;
    }
    setMaintenanceState(false);
    if (!status->supported)
        requestMandatoryUpdatePage(*platform);
}

QCoro::Task<bool> UpdateChecker::checkMaintenanceStatus()
{
    const std::optional<QVariantMap> platform = co_await fetchPlatformData();
    if (!platform)
        co_return false;
    const auto status = UpdateManifest::readStatus(*platform, UpdateManifest::runningVersion(), false);
    co_return status && status->inMaintenance;
}

QCoro::Task<> UpdateChecker::performBackgroundCheck()
{
    QPointer<UpdateChecker> self(this);
    const std::optional<QVariantMap> platform = co_await fetchPlatformData();
    if (!self || !platform)
        co_return;
    const auto status = UpdateManifest::readStatus(*platform, UpdateManifest::runningVersion(), true);
    if (!status)
        co_return;
    if (status->inMaintenance) {
        if (!m_maintenanceActive) {
            m_maintenanceActive = true;
            setMaintenanceState(true);
        }
        co_return;
    }
    if (m_maintenanceActive) {
        m_maintenanceActive = false;
        setMaintenanceState(false);
    }
    if (!status->supported && !m_updatePageShown)
        requestMandatoryUpdatePage(*platform);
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
