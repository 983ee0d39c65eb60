#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

// A peer on 127.0.0.1 that answers HTTP requests with a script of answers,
// one per request in order, the last one repeated: for answers the local
// back end never gives (garbage, rows with broken fields).
class ScriptedPeer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
    };

    explicit ScriptedPeer(QList<Answer> script);

    QUrl url() const;
    // The request lines received ("GET /rest/v1/movies?... HTTP/1.1").
    QList<QByteArray> requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QList<Answer> m_script;
    QList<QByteArray> m_requests;
};
