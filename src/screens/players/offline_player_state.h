#pragma once

#include "player_screen_state.h"

// The offline player: a downloaded file ({"title", "url"}, an absolute
// path) opened without headers or deadline. It keeps no resume point, and a
// failure to open only reaches the developer log: the spinner stays.
class OfflinePlayerState : public PlayerScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY itemChanged)

public:
    explicit OfflinePlayerState(QObject *parent = nullptr);
    ~OfflinePlayerState() override;

    QVariantMap item() const { return m_item; }
    void setItem(const QVariantMap &item);
    QString title() const override;
    QString loadingText() const override { return {}; }

signals:
    void itemChanged();

protected:
    QCoro::Task<> initializePlayer() override;
    void savePositionOnExit() override { }
    void savePeriodically() override { }
    // Leaving while the window floats leaves it playing.
    bool pipOutlivesScreen() const override { return true; }

private:
    QVariantMap m_item;
};
