/*
 * Plays a local file through the shared player base, passing an empty authorisation and a zero
 * deadline, the value for which OpenWaiter starts no timer.
 */
#include "offline_player_state.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOfflinePlayer, "rudaviz.players.offline")

OfflinePlayerState::OfflinePlayerState(QObject *parent)
    : PlayerScreenState(parent)
{
    // Changes a copy and hands it back, so the other timings keep their base values.
    Timings offline = timings();
    offline.openDeadline = std::chrono::milliseconds(0);
    setTimings(offline);
}

OfflinePlayerState::~OfflinePlayerState()
{
    // Must run while m_item and this class's overrides still exist.
    dispose();
}

void OfflinePlayerState::setItem(const QVariantMap &item)
{
    if (m_item == item)
        return;
    m_item = item;
    emit itemChanged();
    emit titleChanged();
}

QString OfflinePlayerState::title() const
{
    return m_item.value(QStringLiteral("title")).toString();
}

QCoro::Task<> OfflinePlayerState::initializePlayer()
{
    QPointer<OfflinePlayerState> self(this);
    createPlayer();
    const QString path = m_item.value(QStringLiteral("url")).toString();
    const QString error = co_await openMedia(path, QString(), timings().openDeadline);
    if (isGone(self))
        co_return;
    if (!error.isEmpty()) {
        qCWarning(lcOfflinePlayer).noquote() << "Error initializing offline player:" << error;
        // Returns before setInitialized, so a failed opening never counts as ready.
        co_return;
    }
    setInitialized(true);
}
