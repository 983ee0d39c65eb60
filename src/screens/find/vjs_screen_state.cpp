/*
 * Loads further titles for one VJ after another when the list is scrolled near its end. scrolled()
 * starts walk() as a detached coroutine, and m_walking keeps later scroll events from starting a
 * second one meanwhile.
 */
#include "vjs_screen_state.h"

#include "controllers/vjs_controller.h"
#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "routes.h"

VJsScreenState::VJsScreenState(QObject *parent)
    : QObject(parent), m_controller(Registry::global().tryFind<VJsController>())
{
}

void VJsScreenState::scrolled(qreal offset, qreal maxExtent)
{
    if (m_walking || !m_controller || maxExtent <= 0 || offset < maxExtent - kLoadMoreDistance)
        return;
    startDetached(walk(), QStringLiteral("VJs: more titles"));
}

QCoro::Task<> VJsScreenState::walk()
{
    QPointer<VJsScreenState> self(this);
    setWalking(true);
    // The walk goes over its own copy of the list, so channels that change while a page loads do
    // not disturb the loop.
    const QVariantList channels = m_controller->channels();
    for (const QVariant &channel : channels) {
        // Each co_await can resume after the screen or the controller is gone, so both are checked
        // before the next VJ is touched.
        if (!self || !m_controller)
            co_return;
        const QString name = channel.toMap().value(QStringLiteral("name")).toString();
        if (m_controller->modelForVJ(name)->isLoading())
            continue;
        co_await m_controller->loadMoreVJContent(name);
    }
    if (self)
        setWalking(false);
}

void VJsScreenState::refresh()
{
    if (m_controller)
        m_controller->startRefreshVJChannels();
}

void VJsScreenState::openVJ(const QString &name)
{
    Navigator::instance().pushNamed(Routes::VJDetail, QVariantMap { { QStringLiteral("name"), name } });
}

void VJsScreenState::setWalking(bool walking)
{
    if (walking == m_walking)
        return;
    m_walking = walking;
    Q_EMIT walkingChanged();
}
