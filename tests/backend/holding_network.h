#pragma once

// A network stack that can hold back the answer of one request: the request
// goes out and is answered by the server as usual, but the client sees the
// answer only when the test releases it. Shows what the client does with
// events that arrive while an answer is on its way.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace backendtest {

class HeldReply : public QNetworkReply
{
    Q_OBJECT
public:
    HeldReply(QNetworkReply *answer, QObject *parent);

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }
    void release();

Q_SIGNALS:
    void answered();

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    void takeAnswer();

    QPointer<QNetworkReply> m_answer;
    QByteArray m_body;
    qint64 m_read = 0;
    bool m_released = false;
    bool m_answered = false;
};

class HoldingNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    // The next GET whose path starts with the prefix is held.
    void holdNext(const QString &pathPrefix) { m_prefix = pathPrefix; }
    void releaseHeld();

Q_SIGNALS:
    // The server has answered the held request.
    void heldAnswered();

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *body) override;

private:
    QString m_prefix;
    QPointer<HeldReply> m_held;
};

} // namespace backendtest
