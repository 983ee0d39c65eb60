#include "app.h"

#include "controllers/download_controller.h"
#include "controllers/maintenance_controller.h"
#include "controllers/movie_bookmarks_controller.h"
#include "controllers/serie_bookmarks_controller.h"
#include "controllers/notification_controller.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/system_chrome.h"
#include "services/shared_data_service.h"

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
    registry.put<MovieBookmarksController>(
            [] { return std::make_unique<MovieBookmarksController>(KeyValueStore::instance()); });
    registry.put<SerieBookmarksController>(
            [] { return std::make_unique<SerieBookmarksController>(KeyValueStore::instance()); });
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
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return navigator.maybePop();
    case Qt::Key_Home:
        navigator.replaceAllNamed(QStringLiteral("/"));
        return true;
    default:
        return false;
    }
}
