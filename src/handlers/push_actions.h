#pragma once

#include "handlers/movie_detail_handler.h"
#include "services/push_payload.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <optional>

#include <QCoro/QCoroTask>

class EdgeProvider;
class NotificationService;

// Carries out the "watch" and "download" buttons of push notifications:
// fetches the named title and hands it to the same play and download
// hand-off as the details screen, so a series plays from its first
// published episode and a refused download says nothing of a start.
class PushActions : public QObject
{
    Q_OBJECT
public:
    PushActions(NotificationService &notifications, EdgeProvider *provider, QObject *parent = nullptr);

    QCoro::Task<> watch(QString id);
    // `type` is the payload's "movie" or "series"; any other does nothing.
    QCoro::Task<> download(QString id, QString type);

private:
    // The title's record, or nothing once the failure has been shown.
    QCoro::Task<std::optional<QVariantMap>> fetch(QString id);
    void onActionRequested(PushClick::Kind action, const QString &id, const QString &type);

    QPointer<EdgeProvider> m_provider;
    MovieDetailHandler m_handoff;
};
