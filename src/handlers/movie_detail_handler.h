#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>

class EdgeProvider;

// Turns a details screen's Play, Watch and Download into the players and the
// download starters: asks whether to resume a saved position, counts the
// views and confirms a started download. One per details screen.
//
// While one action is still deciding (a question open, a view being
// counted, a player opening, a download starting) the others are refused,
// so one press gives one player and one view count. An action that has
// begun runs to its end even when its screen goes meanwhile.
class MovieDetailHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
public:
    // How long a pushed player's page counts as opening.
    static constexpr std::chrono::milliseconds kPlayerOpening { 600 };

    explicit MovieDetailHandler(EdgeProvider *provider, QObject *parent = nullptr);

    bool isBusy() const { return m_busy; }

    // A film, or a series from its first published episode.
    QCoro::Task<> handlePlay(QVariantMap item);
    // One episode of the season at `seasonIndex` of the series' "seasons".
    QCoro::Task<> handleWatchEpisode(QVariantMap episode, QVariantMap series, int seasonIndex);
    // A film, or every episode of a series.
    QCoro::Task<> handleDownload(QVariantMap item);
    QCoro::Task<> handleDownloadEpisode(QVariantMap episode, QVariantMap series, int seasonIndex);

Q_SIGNALS:
    void busyChanged();

private:
    class Turn;

    bool begin();
    void end(std::chrono::milliseconds after);

    QPointer<EdgeProvider> m_provider;
    bool m_busy = false;
};
