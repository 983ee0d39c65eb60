#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class ChatScreenState;

// The preview of a picked picture: its caption and the send. A failed send
// keeps the picture and its caption here for another try.
class ImagePreviewScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY pathChanged)
    Q_PROPERTY(ChatScreenState *chat READ chat WRITE setChat NOTIFY chatChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
public:
    using QObject::QObject;

    QString path() const { return m_path; }
    void setPath(const QString &path);
    QString fileName() const;
    ChatScreenState *chat() const { return m_chat; }
    void setChat(ChatScreenState *chat);
    bool isSending() const { return m_isSending; }

    // Sends the picture with the trimmed caption (none when blank), then
    // closes the preview; does nothing while a send is in flight.
    Q_INVOKABLE void send(const QString &caption);
    QCoro::Task<> sendImage(QString caption);

Q_SIGNALS:
    void pathChanged();
    void chatChanged();
    void isSendingChanged();

private:
    void setSending(bool sending);

    QString m_path;
    QPointer<ChatScreenState> m_chat;
    bool m_isSending = false;
};
