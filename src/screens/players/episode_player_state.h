#pragma once

#include "player_screen_state.h"

#include <QVariantList>

// The episode player: one season's episodes, one at a time, each opened with
// fresh media-server authorisation and counted as one view of the episode and
// its series. A resume point beyond 30 s is offered 500 ms after an episode
// opens; progress is saved every 15 s under the series' id with the
// episode's values, and leaving an episode removes its point from 90 % on or
// saves it from 5 % on. A switch that fails leaves the playing episode in
// place (index, title, saving).
class EpisodePlayerState : public PlayerScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // {"series": map, "episodes": list, "seriesTitle": text, "initialIndex": number}
    Q_PROPERTY(QVariantMap arguments READ arguments WRITE setArguments NOTIFY argumentsChanged)
    Q_PROPERTY(QVariantList episodes READ episodes NOTIFY argumentsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentEpisodeChanged)
    Q_PROPERTY(QVariantMap currentEpisode READ currentEpisode NOTIFY currentEpisodeChanged)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY currentEpisodeChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY currentEpisodeChanged)
    Q_PROPERTY(bool showEpisodeSelector READ showEpisodeSelector NOTIFY showEpisodeSelectorChanged)

public:
    explicit EpisodePlayerState(QObject *parent = nullptr);
    ~EpisodePlayerState() override;

    QVariantMap arguments() const { return m_arguments; }
    void setArguments(const QVariantMap &arguments);
    QVariantList episodes() const { return m_episodes; }
    int currentIndex() const { return m_currentIndex; }
    QVariantMap currentEpisode() const { return m_currentEpisode; }
    bool hasPrevious() const { return m_currentIndex > 0; }
    bool hasNext() const { return m_currentIndex < m_episodes.size() - 1; }
    bool showEpisodeSelector() const { return m_showEpisodeSelector; }
    // "<episode title, else series title> - Episode <number>".
    QString title() const override;
    // The selector's row text: the title, else "Episode <number>", else by position.
    Q_INVOKABLE QString episodeLabel(int index) const;
    // The image service's address of an episode's still; empty without one.
    Q_INVOKABLE QString thumbnailAddress(int index) const;

    Q_INVOKABLE void nextEpisode();
    Q_INVOKABLE void previousEpisode();
    Q_INVOKABLE void jumpToEpisode(int index);
    Q_INVOKABLE void toggleEpisodeSelector();
    Q_INVOKABLE void hideEpisodeSelector();

    // The values the resume point of an episode is addressed by.
    QString seriesId() const { return seriesIdFor(m_currentEpisode); }
    QString seriesIdFor(const QVariantMap &episode) const;
    static QString episodeIdOf(const QVariantMap &episode);

signals:
    void argumentsChanged();
    void currentEpisodeChanged();
    void showEpisodeSelectorChanged();
    // A switch ended; ok false when it failed and the earlier episode stayed.
    void episodeSwitched(int index, bool ok);

protected:
    QCoro::Task<> initializePlayer() override;
    void savePositionOnExit() override;
    void savePeriodically() override;

private:
    QCoro::Task<> loadCurrentEpisode(int generation);
    QCoro::Task<> switchTo(int index);
    void incrementEpisodeViews(const QVariantMap &episode);
    void setCurrent(int index, const QVariantMap &episode);
    QVariantMap savedRecord(const QVariantMap &episode) const;

    QVariantMap m_arguments;
    QVariantMap m_series;
    QVariantList m_episodes;
    QString m_seriesTitle;
    int m_currentIndex = 0;
    QVariantMap m_currentEpisode;
    // The episode whose media the player holds: saves go under its values only.
    std::optional<QVariantMap> m_openEpisode;
    int m_loadGeneration = 0;
    bool m_showEpisodeSelector = false;
};
