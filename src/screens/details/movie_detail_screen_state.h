#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class EdgeProvider;
class LastWatchedController;
class MaintenanceController;
class MovieBookmarksController;
class MovieDetailHandler;

// The details screen of one film or series: fetches the title named by the
// route's id (again on every resume of the application and on Refresh), its
// view count and its similar titles, and carries out the screen's actions.
// What the views show is read from here, already in the form they show it.
class MovieDetailScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The route's "id"; setting it starts the fetches.
    Q_PROPERTY(QString titleId READ titleId WRITE setTitleId NOTIFY titleIdChanged)
    Q_PROPERTY(QVariantMap movieData READ movieData NOTIFY movieDataChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY movieDataChanged)
    Q_PROPERTY(bool isMovie READ isMovie NOTIFY movieDataChanged)
    Q_PROPERTY(QStringList genres READ genres NOTIFY movieDataChanged)
    Q_PROPERTY(qint64 views READ views NOTIFY viewsChanged)
    Q_PROPERTY(QVariantList similarContent READ similarContent NOTIFY similarContentChanged)
    Q_PROPERTY(QVariantMap hero READ hero NOTIFY heroChanged)
    Q_PROPERTY(QVariantList castMembers READ castMembers NOTIFY movieDataChanged)
    Q_PROPERTY(bool hasCast READ hasCast NOTIFY movieDataChanged)
    Q_PROPERTY(QVariantMap trailer READ trailer NOTIFY movieDataChanged)
    Q_PROPERTY(int selectedSeasonIndex READ selectedSeasonIndex NOTIFY seasonChanged)
    Q_PROPERTY(QVariantList seasonChips READ seasonChips NOTIFY seasonChanged)
    Q_PROPERTY(QVariantList shownEpisodes READ shownEpisodes NOTIFY seasonChanged)
    Q_PROPERTY(QVariantMap continueWatching READ continueWatching NOTIFY continueWatchingChanged)
    Q_PROPERTY(bool isBookmarked READ isBookmarked NOTIFY bookmarkedChanged)
    Q_PROPERTY(bool isInMaintenance READ isInMaintenance NOTIFY maintenanceChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
public:
    explicit MovieDetailScreenState(QObject *parent = nullptr);
    ~MovieDetailScreenState() override;

    QString titleId() const { return m_titleId; }
    void setTitleId(const QString &id);
    QVariantMap movieData() const { return m_movieData; }
    bool isLoaded() const { return !m_movieData.isEmpty(); }
    bool isMovie() const;
    QStringList genres() const { return m_genres; }
    qint64 views() const { return m_views; }
    QVariantList similarContent() const { return m_similar; }
    // The heroes' texts and pictures: "title", "overview", "picture" (the
    // narrow hero), "backdrop", "poster", "quickYear", "quickRuntime",
    // "quickRating", "statsRating", "views", "duration", "statsYear",
    // "vjName", "firstGenre", "experience".
    QVariantMap hero() const;
    // {"name", "role", "cardPhoto", "sheetPhoto"} per member.
    QVariantList castMembers() const;
    bool hasCast() const;
    // {"url", "thumbnail", "title"}; "url" empty when there is no card.
    QVariantMap trailer() const;
    // The season shown: the one chosen, or the first when the chosen one is
    // past the end of the seasons held.
    int selectedSeasonIndex() const;
    // {"title": "Season <n>", "index"} per season, in the order delivered.
    QVariantList seasonChips() const;
    // The published episodes of the shown season, each {"episode" (the
    // record), "number", "title", "runtime", "overview", "still", "vjName"}.
    QVariantList shownEpisodes() const;
    // {"caption", "percent", "progress"} of this title's continue-watching
    // entry; empty without one.
    QVariantMap continueWatching() const;
    bool isBookmarked() const;
    bool isInMaintenance() const;
    bool isBusy() const;

    MovieDetailHandler *handler() const { return m_handler; }

    // Fetches the title and then its view count; "Error Occurred" on failure.
    QCoro::Task<> getDetails();
    QCoro::Task<> getSimilar();

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void selectSeason(int index);
    Q_INVOKABLE void play();
    Q_INVOKABLE void download();
    // Positions in shownEpisodes.
    Q_INVOKABLE void watchEpisode(int shownIndex);
    Q_INVOKABLE void downloadEpisode(int shownIndex);
    Q_INVOKABLE void toggleWatchlist();
    Q_INVOKABLE void share();
    Q_INVOKABLE void report();
    Q_INVOKABLE void openComments();
    Q_INVOKABLE void openTrailer();
    // "Selected" and the option chosen in the video settings sheet, 1 s.
    Q_INVOKABLE static void confirmSetting(const QString &label);
    // A title of an actor's filmography.
    Q_INVOKABLE void openTitle(const QVariantMap &title);

Q_SIGNALS:
    void titleIdChanged();
    void movieDataChanged();
    void viewsChanged();
    void similarContentChanged();
    void heroChanged();
    void seasonChanged();
    void continueWatchingChanged();
    void bookmarkedChanged();
    void maintenanceChanged();
    void busyChanged();

private:
    void start();
    void addLastWatched();
    QVariantList seasons() const;
    QString imageBase() const;

    QPointer<EdgeProvider> m_provider;
    QPointer<LastWatchedController> m_lastWatched;
    QPointer<MovieBookmarksController> m_bookmarks;
    QPointer<MaintenanceController> m_maintenance;
    MovieDetailHandler *m_handler = nullptr;

    QString m_titleId;
    QVariantMap m_movieData;
    QStringList m_genres;
    qint64 m_views = 0;
    QVariantList m_similar;
    int m_selectedSeason = 0;
    // Whether the record on show was already put first in the recently
    // watched list by this screen.
    bool m_recordHandedOn = false;
};
