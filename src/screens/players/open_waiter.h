#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>

class MediaPlayer;

// Waits for one opening of a player: finished("") once the media is open,
// else finished(error), also when the player goes or the deadline passes.
class OpenWaiter : public QObject
{
    Q_OBJECT
public:
    OpenWaiter(MediaPlayer *player, std::chrono::milliseconds deadline, QString timeoutMessage);

    bool isDone() const { return m_done; }
    QString result() const { return m_result; }

signals:
    void finished(const QString &error);

private:
    void finish(const QString &error);

    QTimer m_deadline;
    QString m_timeoutMessage;
    bool m_done = false;
    QString m_result;
};
