#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QUrl>

#include <utility>

// One HTTP request as the client sent it.
struct RecordedRequest
{
    QByteArray method;
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// A network access manager that keeps a copy of every request it sends.
class RecordingNetwork : public QNetworkAccessManager
{
public:
    QList<RecordedRequest> takeRequests() { return std::exchange(m_requests, {}); }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    QList<RecordedRequest> m_requests;
};
