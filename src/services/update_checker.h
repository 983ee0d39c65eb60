#pragma once

#include <QCoro/QCoroTask>

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <optional>

class EnvFile;

// Reading the update manifest: the platform section and what it says of one
// version of the client.
namespace UpdateManifest {

// What the manifest says of a version. Every field is read from a key the
// check requires; `supported` only when the check reads the support list.
struct Status
{
    bool inMaintenance = false;
    bool supported = true;
};

// The section under "desktop", else under "windows"; none when neither is an object.
std::optional<QVariantMap> platformData(const QJsonObject &manifest);
// Whether the list holds the version: each item is turned into text and
// trimmed, then compared exactly. False for anything but a list.
bool lists(const QVariant &list, const QString &version);
// True to opt push delivery out, false to opt it in, none to leave it when the
// section names no "notificationsDisabledVersions".
std::optional<bool> pushOptOut(const QVariantMap &platform, const QString &version);
// None when "maintenance" (a bool), "maintenanceVersions" (a list) or, with
// `readSupportList`, "versionSupportList" (a list) is missing or mistyped.
std::optional<Status> readStatus(const QVariantMap &platform, const QString &version,
                                 bool readSupportList);
// The running version, trimmed.
QString runningVersion();

} // namespace UpdateManifest

// Fetches the update manifest and acts on what it says of the running
// version: the maintenance state goes to MaintenanceController, which holds
// the one state that every check reads and updates; an unsupported version
// asks for the mandatory update page (until the page is shown, then never
// again); push delivery is opted in or out. Constructing one starts its
// background check, which runs every period for as long as the checker
// lives. Its manifest requests belong to it.
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kBackgroundPeriod { 300 };
    // A manifest request that has not finished by then counts as failed.
    static constexpr std::chrono::seconds kManifestTimeout { 10 };

    explicit UpdateChecker(QObject *parent = nullptr,
                           std::chrono::milliseconds backgroundPeriod = kBackgroundPeriod);

    // The environment file's switch: only the exact text "false" in
    // "ALLOW_UPDATE" turns every check off, so that no request is made.
    static void configure(const EnvFile &env);
    static bool checksAllowed();
    static void setChecksAllowed(bool allowed);

    // The full check: skipped in maintenance or once this checker has shown
    // the update page.
    QCoro::Task<> checkForUpdate();
    // Whether the manifest puts this version in maintenance; false on any
    // failure. Changes nothing.
    QCoro::Task<bool> checkMaintenanceStatus();
    // The periodic check: brings the maintenance state up to date, then, out
    // of maintenance, makes the support test.
    QCoro::Task<> performBackgroundCheck();

    bool updatePageShown() const { return m_updatePageShown; }
    // Whoever opens the page for mandatoryUpdateRequired says so here; until
    // then every check that finds the version unsupported asks again.
    void markUpdatePageShown() { m_updatePageShown = true; }

Q_SIGNALS:
    // This version is no longer supported; platformData is the manifest's
    // section, for the page to show.
    void mandatoryUpdateRequired(const QVariantMap &platformData);

private:
    QCoro::Task<std::optional<QVariantMap>> fetchPlatformData();
    // What both the full and the background check do with the manifest: the
    // maintenance state, then, out of maintenance, the support test.
    QCoro::Task<> applyManifest();
    // The maintenance state of MaintenanceController; off without one.
    static bool inMaintenance();
    static void setMaintenanceState(bool inMaintenance);
    void requestMandatoryUpdatePage(const QVariantMap &platformData);

    QTimer m_backgroundTimer;
    bool m_updatePageShown = false;
};
