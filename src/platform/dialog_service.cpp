#include "dialog_service.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

DialogRequest *DialogService::show(DialogRequest::Spec spec)
{
    auto *request = new DialogRequest(std::move(spec), this);
    connect(request, &DialogRequest::closed, this, [this, request] {
        m_dialogs.removeOne(request);
        Q_EMIT dialogsChanged();
        request->deleteLater();
    });
    m_dialogs.append(request);
    Q_EMIT dialogsChanged();
    Q_EMIT opened(request);
    return request;
}

bool DialogService::dismissTop()
{
    if (m_dialogs.isEmpty())
        return false;
    m_dialogs.last()->close();
    return true;
}

void DialogService::clear()
{
    while (!m_dialogs.isEmpty())
        m_dialogs.last()->close();
}

QCoro::Task<QVariant> untilClosed(DialogRequest *request)
{
    QPointer<DialogRequest> guard(request);
    if (!guard || guard->isClosed())
        co_return guard ? guard->result() : QVariant {};
    // The service deletes a request as soon as it closes, and QCoro resumes
    // through a queued call on the awaited object: a resume queued on the
    // request would be dropped with it and the caller would wait for ever.
    // The answer goes on through a relay in this frame, which outlives it.
    DialogAnswerRelay relay;
    QObject::connect(request, &DialogRequest::closed, &relay, &DialogAnswerRelay::answered, Qt::QueuedConnection);
    const QVariant result = co_await qCoro(&relay, &DialogAnswerRelay::answered);
    co_return result;
}
