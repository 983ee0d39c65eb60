#include "http/answer_turns.h"

#include <QTcpSocket>

namespace localbackend {

AnswerTurns::AnswerTurns(QTcpSocket *socket)
    : QObject(socket)
{
    setObjectName(QStringLiteral("answerTurns"));
}

AnswerTurns *AnswerTurns::of(QTcpSocket *socket, bool create)
{
    if (!socket)
        return nullptr;
    auto *turns = socket->findChild<AnswerTurns *>(QStringLiteral("answerTurns"), Qt::FindDirectChildrenOnly);
    if (!turns && create)
        turns = new AnswerTurns(socket);
    return turns;
}

void AnswerTurns::take(QTcpSocket *socket, std::function<void()> handle)
{
    AnswerTurns *turns = of(socket, true);
    if (turns->m_busy) {
        turns->m_waiting.enqueue(std::move(handle));
        return;
    }
    turns->m_busy = true;
    handle();
}

void AnswerTurns::release(QTcpSocket *socket)
{
    AnswerTurns *turns = of(socket, false);
    if (!turns)
        return;
    if (turns->m_waiting.isEmpty()) {
        turns->m_busy = false;
        return;
    }
    // The next answer may itself be written at once and release again:
    // handle the waiting requests one after another, not nested.
    const std::function<void()> next = turns->m_waiting.dequeue();
    QMetaObject::invokeMethod(turns, next, Qt::QueuedConnection);
}

} // namespace localbackend
