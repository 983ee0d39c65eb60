/*
 * Turns a player's loaded, error and destroyed signals, plus an optional timer, into one result.
 * Whichever comes first wins, and finish ignores the rest.
 */
#include "open_waiter.h"

#include "media/media_player.h"

OpenWaiter::OpenWaiter(MediaPlayer *player, std::chrono::milliseconds deadline, QString timeoutMessage)
    : m_timeoutMessage(std::move(timeoutMessage))
{
    connect(player, &MediaPlayer::fileLoaded, this, [this] { finish({}); });
    connect(player, &MediaPlayer::errorOccurred, this, [this](const QString &error) {
        finish(error.isEmpty() ? QStringLiteral("Unknown error") : error);
    });
    connect(player, &QObject::destroyed, this, [this] { finish(QStringLiteral("The player was released")); });
    // Zero or less means waiting without limit.
    if (deadline.count() > 0) {
        m_deadline.setSingleShot(true);
        m_deadline.setInterval(deadline);
        connect(&m_deadline, &QTimer::timeout, this, [this] { finish(m_timeoutMessage); });
        m_deadline.start();
    }
}

void OpenWaiter::finish(const QString &error)
{
    if (m_done)
        return;
    // Set before emitting, so a slot that triggers another outcome cannot cause a second finished
    // signal.
    m_done = true;
    m_result = error.isEmpty() ? QString() : error;
    m_deadline.stop();
    emit finished(m_result);
}
