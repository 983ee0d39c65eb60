#pragma once

#include "rest/query_string.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpSocket>

class QHttpServerRequest;

namespace localbackend {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request and the means to answer it on its connection. Responses are
// written by hand so handlers control every header and can stream bodies.
// `respond` may be called from any thread; streaming answers
// (`respondHeadersOnly`) only from the thread that owns the socket.
class HttpExchange {
public:
    HttpExchange(const QHttpServerRequest &request, QTcpSocket *socket);

    const QByteArray &method() const { return m_method; }
    bool isHead() const { return m_method == "HEAD"; }
    QString path() const { return m_path; }          // percent-decoded
    const QueryPairs &query() const { return m_query; }
    QString queryValue(const QString &key) const;
    QByteArray header(const QByteArray &name) const;  // case-insensitive
    const QByteArray &body() const { return m_body; }
    QTcpSocket *socket() const { return m_socket; }

    void respond(int status, const HeaderList &headers, const QByteArray &body);
    void respondJson(int status, const QJsonValue &json, HeaderList headers = {});
    // Writes the status line and headers only; the caller streams the body.
    void respondHeadersOnly(int status, const HeaderList &headers, qint64 contentLength);

    static QByteArray reasonPhrase(int status);
    static QByteArray jsonBytes(const QJsonValue &json);

private:
    QByteArray head(int status, const HeaderList &headers, qint64 contentLength) const;
    static void deliver(QPointer<QTcpSocket> socket, QByteArray answer, bool close);

    QByteArray m_method;
    QString m_path;
    QueryPairs m_query;
    HeaderList m_headers;
    QByteArray m_body;
    QPointer<QTcpSocket> m_socket;
    bool m_keepAlive = true;
    bool m_responded = false;
};

} // namespace localbackend
