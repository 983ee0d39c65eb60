#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The name of every page of the application. C++ and QML open pages by these
// names, a parameter filled in where the name has one ("/movie-details/42");
// only RudavizEZAriziAppState::defineRoutes knows which QML file shows each.
namespace Routes {

inline const QString Splash = QStringLiteral("/");
inline const QString Login = QStringLiteral("/login");
inline const QString Signup = QStringLiteral("/signup");
inline const QString Shell = QStringLiteral("/shell");
inline const QString MandatoryUpdate = QStringLiteral("/mandatory-update");
inline const QString MovieDetails = QStringLiteral("/movie-details/:id");
inline const QString HomeRow = QStringLiteral("/home-row/:id");
inline const QString MovieRow = QStringLiteral("/movie-row/:genre");
inline const QString SeriesRow = QStringLiteral("/series-row/:genre");
inline const QString Search = QStringLiteral("/search");
inline const QString Account = QStringLiteral("/account");
inline const QString Watchlist = QStringLiteral("/watchlist");
inline const QString RecentlyWatched = QStringLiteral("/recently-watched");
// A row's titles as a grid; argument {"title", "items"}.
inline const QString RowGrid = QStringLiteral("/row-grid");
// The film player; its argument is the film's record.
inline const QString MoviePlayer = QStringLiteral("/player/movie");
// The episode player; its argument is {"series", "episodes", "seriesTitle", "initialIndex"}.
inline const QString EpisodePlayer = QStringLiteral("/player/episodes");
// The offline player; its argument is {"title", "url"} of a downloaded file.
inline const QString OfflinePlayer = QStringLiteral("/player/offline");
// The trailer player; its argument is {"url", "title"}.
inline const QString TrailerPlayer = QStringLiteral("/player/trailer");
inline const QString Settings = QStringLiteral("/settings");
inline const QString SupportCenter = QStringLiteral("/support-center");
inline const QString About = QStringLiteral("/about");
inline const QString Downloads = QStringLiteral("/downloads");
inline const QString Chat = QStringLiteral("/chat");
inline const QString Channel = QStringLiteral("/channel");

} // namespace Routes

// The same names for QML: `Navigator.pushNamed(Routes.account)`.
class RouteNames : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Routes)
    QML_SINGLETON
    Q_PROPERTY(QString splash MEMBER m_splash CONSTANT)
    Q_PROPERTY(QString login MEMBER m_login CONSTANT)
    Q_PROPERTY(QString signup MEMBER m_signup CONSTANT)
    Q_PROPERTY(QString shell MEMBER m_shell CONSTANT)
    Q_PROPERTY(QString mandatoryUpdate MEMBER m_mandatoryUpdate CONSTANT)
    Q_PROPERTY(QString search MEMBER m_search CONSTANT)
    Q_PROPERTY(QString account MEMBER m_account CONSTANT)
    Q_PROPERTY(QString watchlist MEMBER m_watchlist CONSTANT)
    Q_PROPERTY(QString recentlyWatched MEMBER m_recentlyWatched CONSTANT)
    Q_PROPERTY(QString moviePlayer MEMBER m_moviePlayer CONSTANT)
    Q_PROPERTY(QString episodePlayer MEMBER m_episodePlayer CONSTANT)
    Q_PROPERTY(QString offlinePlayer MEMBER m_offlinePlayer CONSTANT)
public:
    using QObject::QObject;

private:
    const QString m_splash = Routes::Splash;
    const QString m_login = Routes::Login;
    const QString m_signup = Routes::Signup;
    const QString m_shell = Routes::Shell;
    const QString m_mandatoryUpdate = Routes::MandatoryUpdate;
    const QString m_search = Routes::Search;
    const QString m_account = Routes::Account;
    const QString m_watchlist = Routes::Watchlist;
    const QString m_recentlyWatched = Routes::RecentlyWatched;
    const QString m_moviePlayer = Routes::MoviePlayer;
    const QString m_episodePlayer = Routes::EpisodePlayer;
    const QString m_offlinePlayer = Routes::OfflinePlayer;
};
