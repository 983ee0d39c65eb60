#pragma once

#include "screens/community/channel_message_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace backend {
class SupabaseClient;
class TableStream;
}

// The announcement channel: every post of "channelmessages", live, newest
// last in the list; the count of the latest delivery (0 before the first and
// after a failure).
class ChannelScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChannelMessageModel *posts READ posts CONSTANT)
    Q_PROPERTY(bool waiting READ waiting NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)
public:
    explicit ChannelScreenState(QObject *parent = nullptr);
    ChannelScreenState(backend::SupabaseClient *client, QObject *parent = nullptr);
    ~ChannelScreenState() override;

    ChannelMessageModel *posts() { return &m_posts; }
    bool waiting() const { return m_waiting; }
    int count() const { return m_count; }
    QString countText() const { return QStringLiteral("%1 announcements").arg(m_count); }

    // Opens the address unchanged when it is http(s); refusals show nothing.
    Q_INVOKABLE static void launchUrl(const QString &url);
    Q_INVOKABLE static bool isWide(qreal width) { return width > 900; }
    // Subscribes anew (a rebuild of the screen).
    Q_INVOKABLE void subscribe();

Q_SIGNALS:
    void stateChanged();
    // After each delivery with posts: the list jumps to its end.
    void delivered();

private:
    QPointer<backend::SupabaseClient> m_client;
    ChannelMessageModel m_posts;
    std::unique_ptr<backend::TableStream> m_stream;
    bool m_waiting = true;
    int m_count = 0;
};
