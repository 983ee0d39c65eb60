/*
 * Lets one chosen GET go out but hands the caller a wrapping reply that stays silent. The wrapper
 * copies the real answer when that finishes, and finishes itself once the answer is in and release
 * has been called, in either order.
 */
#include "holding_network.h"

#include <QTimer>

namespace backendtest {

HeldReply::HeldReply(QNetworkReply *answer, QObject *parent)
    : QNetworkReply(parent), m_answer(answer)
{
    setRequest(answer->request());
    setUrl(answer->url());
    setOperation(answer->operation());
    connect(answer, &QNetworkReply::finished, this, &HeldReply::takeAnswer);
}

void HeldReply::takeAnswer()
{
    m_body = m_answer->readAll();
    for (QNetworkRequest::Attribute attribute :
         { QNetworkRequest::HttpStatusCodeAttribute, QNetworkRequest::HttpReasonPhraseAttribute }) {
        setAttribute(attribute, m_answer->attribute(attribute));
    }
    for (const auto &[name, value] : m_answer->rawHeaderPairs())
        setRawHeader(name, value);
    setError(m_answer->error(), m_answer->errorString());
    m_answered = true;
    emit answered();
    if (m_released)
        release();
}

void HeldReply::release()
{
    m_released = true;
    if (!m_answered || isFinished())
        return;
    // Opened and marked finished before the signals, so that slots can read the body at once and
    // see its end.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    setFinished(true);
    emit metaDataChanged();
    emit readyRead();
    emit finished();
}

// Only stops the real request. Its finished signal then records the error in takeAnswer, and the
// caller still learns of it on release.
void HeldReply::abort()
{
    if (m_answer)
        m_answer->abort();
}

qint64 HeldReply::bytesAvailable() const
{
    return m_body.size() - m_read + QNetworkReply::bytesAvailable();
}

qint64 HeldReply::readData(char *data, qint64 maxSize)
{
    // With 10 bytes held, 8 read and room for 4, this gives 2; the next call returns -1, or 0
    // while unfinished.
    const qint64 count = std::min(maxSize, qint64(m_body.size() - m_read));
    if (count <= 0)
        return isFinished() ? -1 : 0;
    memcpy(data, m_body.constData() + m_read, count);
    m_read += count;
    return count;
}

QNetworkReply *HoldingNetworkAccessManager::createRequest(Operation operation,
                                                          const QNetworkRequest &request,
                                                          QIODevice *body)
{
    QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, request, body);
    if (m_prefix.isEmpty() || operation != GetOperation || !request.url().path().startsWith(m_prefix))
        return reply;
    // Disarms the hold, so later requests pass through until holdNext is called again.
    m_prefix.clear();
    m_held = new HeldReply(reply, this);
    connect(m_held, &HeldReply::answered, this, &HoldingNetworkAccessManager::heldAnswered);
    return m_held;
}

void HoldingNetworkAccessManager::releaseHeld()
{
    if (m_held)
        m_held->release();
}

} // namespace backendtest
