/*
 * Carries a notification's watch or download action from the service's signal to the play and
 * download code. onActionRequested() starts a detached coroutine, which gets the title's record
 * through fetch() and passes it on. fetch() shows its own message when the request fails and
 * returns nothing, so its callers just stop.
 */
#include "push_actions.h"

#include "backend/supabase_client.h"
#include "platform/detached_task.h"
#include "providers/edge_provider.h"
#include "services/download_video.h"
#include "services/notification_service.h"
#include "utils/feedback.h"

#include <exception>

namespace {

void showError(const QString &message)
{
    ShowSnackBar::showTitledSnackBar(QStringLiteral("Error"), message, 2000, true);
}

// Gives the first non-empty text of the two keys, else the fallback. A null `otherKey` means there
// is no second key; with an empty "title" and a "name" of "Dawn" the result is "Dawn".
QString firstText(const QVariantMap &record, const char *key, const char *otherKey, const QString &fallback)
{
    for (const char *name : { key, otherKey }) {
        if (!name)
            continue;
        const QString text = record.value(QLatin1String(name)).toString();
        if (!text.isEmpty())
            return text;
    }
    return fallback;
}

} // namespace

// `m_handoff` is this object's own handler, so its busy turn is separate from that of a details
// screen.
PushActions::PushActions(NotificationService &notifications, EdgeProvider *provider, QObject *parent)
    : QObject(parent)
    , m_provider(provider)
    , m_handoff(provider)
{
    connect(&notifications, &NotificationService::actionRequested, this, &PushActions::onActionRequested);
}

// The coroutines take their strings by value, so the references received here need not outlive
// this call. Other kinds of action are ignored.
void PushActions::onActionRequested(PushClick::Kind action, const QString &id, const QString &type)
{
    if (action == PushClick::Kind::Watch)
        startDetached(watch(id), QStringLiteral("playing a notified title"));
    else if (action == PushClick::Kind::Download)
        startDetached(download(id, type), QStringLiteral("downloading a notified title"));
}

QCoro::Task<std::optional<QVariantMap>> PushActions::fetch(QString id)
{
    // The object may be destroyed while the request runs, so the pointer is checked after the wait
    // before anything else happens.
    QPointer<PushActions> self(this);
    if (!m_provider) {
        showError(QStringLiteral("Failed to load content details"));
        co_return std::nullopt;
    }
    const EdgeResponse answer = co_await m_provider->getDetail(id);
    // Ends without a message; the empty result also stops watch() before it reaches `m_handoff`,
    // which would be gone too.
    if (!self)
        co_return std::nullopt;
    if (!answer.isSuccess()) {
        showError(QStringLiteral("Failed to load content details"));
        co_return std::nullopt;
    }
    co_return answer.body.value(QStringLiteral("data")).toMap();
}

QCoro::Task<> PushActions::watch(QString id)
{
    // The try covers the fetch as well, so an exception thrown by the request ends in the same
    // message as one from the player.
    try {
        const std::optional<QVariantMap> record = co_await fetch(id);
        if (!record)
            co_return;
        co_await m_handoff.handlePlay(*record);
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Playing"),
                                         firstText(*record, "title", "name", QStringLiteral("Content")), 2000);
    } catch (const std::exception &) {
        showError(QStringLiteral("Failed to play content"));
    }
}

QCoro::Task<> PushActions::download(QString id, QString type)
{
    try {
        const std::optional<QVariantMap> record = co_await fetch(id);
        if (!record)
            co_return;
        if (type == QLatin1String("movie")) {
            // A false result shows no start message here.
            if (co_await download_video::startDownload(*record))
                ShowSnackBar::showTitledSnackBar(QStringLiteral("Download Started"),
                                                 firstText(*record, "title", nullptr, QStringLiteral("Movie")), 2000);
        } else if (type == QLatin1String("series")) {
            // The message needs a result above 0, so a series for which 0 comes back is not
            // announced as started.
            if (co_await download_video::downloadAllSeriesEpisodes(*record) > 0)
                ShowSnackBar::showTitledSnackBar(
                        QStringLiteral("Download Started"),
                        firstText(*record, "name", nullptr, QStringLiteral("Series")) + QStringLiteral(" - All Episodes"),
                        3000);
        }
    } catch (const std::exception &) {
        showError(QStringLiteral("Failed to start download"));
    }
}
