/*
 * Copies each request into a list before passing it on unchanged to the base class, so requests
 * are sent as usual and can be fetched afterwards with takeRequests(), which also empties the
 * list.
 */
#include "recording_network.h"

#include <QIODevice>
#include <QNetworkRequest>

namespace {

QByteArray methodOf(QNetworkAccessManager::Operation operation, const QNetworkRequest &request)
{
    switch (operation) {
    case QNetworkAccessManager::HeadOperation: return "HEAD";
    case QNetworkAccessManager::GetOperation: return "GET";
    case QNetworkAccessManager::PutOperation: return "PUT";
    case QNetworkAccessManager::PostOperation: return "POST";
    case QNetworkAccessManager::DeleteOperation: return "DELETE";
    // sendCustomRequest() keeps its verb, such as PATCH, in this attribute.
    default: return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    }
}

} // namespace

QNetworkReply *RecordingNetwork::createRequest(Operation operation, const QNetworkRequest &request,
                                               QIODevice *outgoingData)
{
    RecordedRequest recorded { methodOf(operation, request), request.url(), {}, {} };
    // Headers that Qt adds itself while sending, such as Host, are not in this list.
    for (const QByteArray &name : request.rawHeaderList())
        recorded.headers.append({ name, request.rawHeader(name) });
    // peek() leaves the read position alone, so the full body is still sent. A sequential device
    // is recorded with an empty body.
    if (outgoingData && !outgoingData->isSequential())
        recorded.body = outgoingData->peek(outgoingData->size());
    m_requests.append(recorded);
    return QNetworkAccessManager::createRequest(operation, request, outgoingData);
}
