#include "app.h"

#include "controllers/download_controller.h"
#include "controllers/maintenance_controller.h"
#include "controllers/notification_controller.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/system_chrome.h"
#include "routes.h"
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
    registry.put<NotificationController>();
    registry.put<MaintenanceController>();
    DownloadController::init();
    registry.put<DownloadController>();
}

void RudavizEZAriziAppState::defineRoutes()
{
    Navigator &navigator = Navigator::instance();
    const auto define = [&navigator](const QString &route, const char *page,
                                     RouteTransition::Kind transition = RouteTransition::Fade) {
        navigator.defineRoute(route, Navigator::pageUrl(QLatin1String(page)), transition);
    };
    define(Routes::Splash, "screens/auth_screens/SplashScreen.qml");
    define(Routes::Login, "screens/auth_screens/LoginScreen.qml");
    define(Routes::Signup, "screens/auth_screens/SignUpScreen.qml", RouteTransition::SlideEaseOut);
    define(Routes::Shell, "screens/Wrapper.qml", RouteTransition::SlideInOut);
    define(Routes::MandatoryUpdate, "screens/MandatoryUpdatePage.qml");
    define(Routes::MovieDetails, "screens/MovieDetailScreen.qml");
    define(Routes::HomeRow, "screens/HomeRowScreen.qml");
    define(Routes::MovieRow, "screens/MovieRowScreen.qml");
    define(Routes::SeriesRow, "screens/SeriesRowScreen.qml");
    define(Routes::Search, "screens/SearchScreen.qml");
    define(Routes::Account, "screens/personalize/AccountScreen.qml");
    define(Routes::Watchlist, "screens/personalize/WatchlistScreen.qml");
    define(Routes::RecentlyWatched, "screens/personalize/RecentlyWatchedScreen.qml");
}

void RudavizEZAriziAppState::initState()
{
    initializeControllers();
    Navigator::instance().replaceAllNamed(Routes::Splash);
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
        navigator.replaceAllNamed(Routes::Splash);
        return true;
    default:
        return false;
    }
}
