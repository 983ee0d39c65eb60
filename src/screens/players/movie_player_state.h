#pragma once

#include "player_screen_state.h"

// The film player: streams one film's record ("video_link", else
// "video_url") with the media server's authorisation, within 30 s or not at
// all; offers a resume point beyond 5 s two seconds after the film opened;
// saves every 5 s and, on leaving, removes the point from 95 % on or saves
// it from 1 % on.
class MoviePlayerState : public PlayerScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap record READ record WRITE setRecord NOTIFY recordChanged)

public:
    explicit MoviePlayerState(QObject *parent = nullptr);
    ~MoviePlayerState() override;

    QVariantMap record() const { return m_record; }
    void setRecord(const QVariantMap &record);
    QString title() const override;
    QString contentId() const;
    // "video_link"; "video_url" only when that key is absent or null.
    QString videoAddress() const;

    // The options sheet's "Download".
    Q_INVOKABLE void download();

signals:
    void recordChanged();

protected:
    QCoro::Task<> initializePlayer() override;
    void savePositionOnExit() override;
    void savePeriodically() override;
    PipKeys pipKeys() const override { return PipKeys::Film; }
    // The geometry read when the film opened (or the default), for every
    // window of this visit.
    PipPlacement placementForNewWindow() override;

private:
    QCoro::Task<> openVideoSite(QString address);
    QCoro::Task<> openFilm();

    QVariantMap m_record;
    std::optional<PipPlacement> m_savedPip;
};

// Whether an address is on the video site (its main or short-link domain).
bool isVideoSiteAddress(const QString &address);
