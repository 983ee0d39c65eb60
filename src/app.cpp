/*
 * Sets up the application's controllers and named routes, and answers the remote-control keys left
 * over by the screens. initState() fills the registry before it opens the splash route, so the
 * controllers registered here exist by then; it does not call defineRoutes(), which is a separate
 * static step. Row routes carry a binding that registers a list controller when the route is
 * entered and counts the entries using it, so that the last one to go removes it.
 */
#include "app.h"

#include "controllers/download_controller.h"
#include "controllers/list_controller.h"
#include "controllers/maintenance_controller.h"
#include "controllers/movie_bookmarks_controller.h"
#include "controllers/serie_bookmarks_controller.h"
#include "controllers/notification_controller.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/system_chrome.h"
#include "backend/supabase_client.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "services/shared_data_service.h"
#include "utils/keyboard_navigation_helper.h"

#include <QHash>

namespace {

// A row route's binding: registers the row's list under "<tagPrefix><value
// of the parameter>", built with the source "<sourcePrefix><value>", for as
// long as a route that uses it is on the stack.
Navigator::Binding rowListBinding(const QString &tagPrefix, const QString &parameter, const QString &sourcePrefix)
{
    // Captures the three strings by value, because the binding is kept and run after this function
    // has returned.
    return [=](RouteEntry &entry) {
        Registry &registry = Registry::global();
        EdgeProvider *provider = registry.tryFind<EdgeProvider>();
        // Without a provider no list is registered and no disposer added, so there is nothing to
        // undo later.
        if (!provider)
            return;
        const QString value = entry.parameter(parameter);
        // For a movie row with the genre "action" the tag is "movie_row_action" and the source
        // "movies/genre/action". The counter table is shared by all row bindings, so the tag
        // prefixes must stay distinct.
        const QString tag = tagPrefix + value;
        // The same row may be open twice on the stack; the list goes with the last of them.
        static QHash<QString, int> users;
        // Drops a count left over from a list that was removed some other way; otherwise the new
        // list would start too high and outlive its routes. This has to come before put(), after
        // which the tag is registered.
        if (!registry.isRegistered<ListController>(tag))
            users.remove(tag);
        // The factory captures locals by reference, so it must run before this binding returns. If
        // the tag is already registered, the existing list stays.
        registry.put<ListController>(
                [&] { return std::make_unique<ListController>(sourcePrefix + value, provider); }, tag);
        ++users[tag];
        // With the same row open twice the count is 2: the first disposer lowers it to 1 and
        // stops, the second reaches 0 and removes the list. The registry is looked up at that
        // moment, which is why AppServices resets the navigator before it clears the registry.
        entry.addDisposer([tag] {
            if (--users[tag] > 0)
                return;
            users.remove(tag);
            Registry::global().remove<ListController>(tag);
        });
    };
}

} // namespace

RudavizEZAriziAppState::RudavizEZAriziAppState(QObject *parent)
    : QObject(parent)
{
}

// Calling this again adds no second instances, but DownloadController::init() runs on each call.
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
    registry.put<NotificationController>([&registry] {
        // The provider may be absent; the controller is then built with a null client.
        EdgeProvider *provider = registry.tryFind<EdgeProvider>();
        return std::make_unique<NotificationController>(provider ? provider->client() : nullptr);
    });
    registry.put<MaintenanceController>();
    // The static set-up precedes the registration, since put() runs the controller's own init hook
    // at once.
    DownloadController::init();
    registry.put<DownloadController>();
}

void RudavizEZAriziAppState::defineRoutes()
{
    Navigator &navigator = Navigator::instance();
    // Routes that name no transition fade, and those that pass no binding get an empty one.
    const auto define = [&navigator](const QString &route, const char *page,
                                     RouteTransition::Kind transition = RouteTransition::Fade,
                                     Navigator::Binding binding = {}) {
        navigator.defineRoute(route, Navigator::pageUrl(QLatin1String(page)), transition, std::move(binding));
    };
    define(Routes::Splash, "screens/auth_screens/SplashScreen.qml");
    define(Routes::Login, "screens/auth_screens/LoginScreen.qml");
    define(Routes::Signup, "screens/auth_screens/SignUpScreen.qml", RouteTransition::SlideEaseOut);
    define(Routes::Shell, "screens/Wrapper.qml", RouteTransition::SlideInOut);
    define(Routes::MandatoryUpdate, "screens/MandatoryUpdatePage.qml");
    define(Routes::MovieDetails, "screens/details/MovieDetailScreen.qml");
    // The home row is keyed by the "id" parameter, the film and series rows by "genre".
    define(Routes::HomeRow, "screens/HomeRowScreen.qml", RouteTransition::Fade,
           rowListBinding(QStringLiteral("home_row_"), QStringLiteral("id"), QString()));
    define(Routes::MovieRow, "screens/MovieRowScreen.qml", RouteTransition::Fade,
           rowListBinding(QStringLiteral("movie_row_"), QStringLiteral("genre"), QStringLiteral("movies/genre/")));
    define(Routes::SeriesRow, "screens/SeriesRowScreen.qml", RouteTransition::Fade,
           rowListBinding(QStringLiteral("series_row_"), QStringLiteral("genre"), QStringLiteral("series/genre/")));
    define(Routes::Search, "screens/find/SearchScreen.qml");
    define(Routes::VJDetail, "screens/find/VJDetailScreen.qml");
    define(Routes::FilterResults, "screens/find/FilterDisplayScreen.qml");
    define(Routes::Account, "screens/personalize/AccountScreen.qml");
    define(Routes::Watchlist, "screens/personalize/WatchlistScreen.qml");
    define(Routes::RecentlyWatched, "screens/personalize/RecentlyWatchedScreen.qml");
    define(Routes::RowGrid, "screens/browse/SimpleListView.qml");
    define(Routes::MoviePlayer, "screens/players/MoviePlayer.qml");
    define(Routes::EpisodePlayer, "screens/players/SerieEpisodePlayer.qml");
    define(Routes::OfflinePlayer, "screens/players/OfflineVideoPlayer.qml");
    define(Routes::TrailerPlayer, "screens/players/TrailerPlayer.qml", RouteTransition::SlideEaseOut);
    define(Routes::Settings, "screens/personalize/SettingScreen.qml");
    define(Routes::SupportCenter, "screens/personalize/ContactScreen.qml");
    define(Routes::About, "screens/personalize/AboutScreen.qml");
    define(Routes::Downloads, "screens/personalize/DownloadsPage.qml");
    define(Routes::Chat, "screens/community/ChatScreen.qml", RouteTransition::SlideEaseOut);
    define(Routes::Channel, "screens/community/ChannelScreen.qml", RouteTransition::SlideEaseOut);
    define(Routes::ImagePreview, "screens/community/ImagePreviewScreen.qml", RouteTransition::SlideEaseOut);
}

// Controllers come first, so that the splash page can find them as soon as it opens.
void RudavizEZAriziAppState::initState()
{
    initializeControllers();
    Navigator::instance().replaceAllNamed(Routes::Splash);
}

void RudavizEZAriziAppState::build()
{
    // Both colours are the same dark grey, with red, green and blue each at 0x12, or 18 of 255.
    SystemChrome::setSystemUIOverlayStyle({ QColor(0xFF121212), QColor(0xFF121212), true });
}

// The result tells the caller whether the key was used up. Back passes on the answer of
// maybePop(), Home restarts from the splash route as initState() does, and other keys are left to
// the caller.
bool RudavizEZAriziAppState::handleTVRemoteInput(int key)
{
    Navigator &navigator = Navigator::instance();
    switch (KeyboardNavigationHelper::actionFor(key)) {
    case KeyboardNavigationHelper::Back:
        return navigator.maybePop();
    case KeyboardNavigationHelper::Home:
        navigator.replaceAllNamed(Routes::Splash);
        return true;
    default:
        return false;
    }
}
