#include "app.h"

#include "controllers/download_controller.h"
#include "controllers/maintenance_controller.h"
#include "controllers/notification_controller.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/system_chrome.h"
#include "services/shared_data_service.h"
#include "utils/keyboard_navigation_helper.h"

RudavizEZAriziAppState::RudavizEZAriziAppState(QObject *parent)
    : QObject(parent)
{
}

void RudavizEZAriziAppState::initializeControllers()
{
    // The types of the first pass (the gateway, the shared data, ...) keep
    // their first instances; these registrations only add what is missing.
    Registry &registry = Registry::global();
    registry.put<SharedDataService>();
    registry.put<NotificationController>();
    registry.put<MaintenanceController>();
    DownloadController::init();
    registry.put<DownloadController>();
}

void RudavizEZAriziAppState::defineRoutes()
{
    Navigator &navigator = Navigator::instance();
    navigator.defineRoute(QStringLiteral("/"), Navigator::pageUrl(QStringLiteral("screens/auth_screens/SplashScreen.qml")));
    navigator.defineRoute(QStringLiteral("/movie-details/:id"),
                          Navigator::pageUrl(QStringLiteral("screens/MovieDetailScreen.qml")));
    navigator.defineRoute(QStringLiteral("/home-row/:id"),
                          Navigator::pageUrl(QStringLiteral("screens/HomeRowScreen.qml")));
    navigator.defineRoute(QStringLiteral("/movie-row/:genre"),
                          Navigator::pageUrl(QStringLiteral("screens/MovieRowScreen.qml")));
    navigator.defineRoute(QStringLiteral("/series-row/:genre"),
                          Navigator::pageUrl(QStringLiteral("screens/SeriesRowScreen.qml")));
}

void RudavizEZAriziAppState::initState()
{
    initializeControllers();
    Navigator::instance().replaceAllNamed(QStringLiteral("/"));
}

void RudavizEZAriziAppState::build()
{
    SystemChrome::setSystemUIOverlayStyle({ QColor(0xFF121212), QColor(0xFF121212), true });
}

bool RudavizEZAriziAppState::handleTVRemoteInput(int key)
{
    Navigator &navigator = Navigator::instance();
    switch (KeyboardNavigationHelper::actionFor(key)) {
    case KeyboardNavigationHelper::Back:
        return navigator.maybePop();
    case KeyboardNavigationHelper::Home:
        navigator.replaceAllNamed(QStringLiteral("/"));
        return true;
    default:
        return false;
    }
}
