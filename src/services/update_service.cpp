/*
 * Owns the one UpdateChecker and the timer for its full checks. Initialising creates both anew
 * after a dispose, and startup connects to checkerCreated beforehand so as not to miss the first
 * checker.
 */
#include "update_service.h"

#include "platform/detached_task.h"

UpdateService::UpdateService()
{
    m_updateTimer.setInterval(kFullCheckPeriod);
    connect(&m_updateTimer, &QTimer::timeout, this, [this] {
        if (m_checker)
            startDetached(m_checker->checkForUpdate(), QStringLiteral("UpdateService: the full check"));
    });
}

void UpdateService::initialize()
{
    if (!UpdateChecker::checksAllowed() || m_initialized)
        return;
    m_checker = std::make_unique<UpdateChecker>();
    m_updateTimer.start();
    // Set before the signal, so a slot that calls initialize again returns at once.
    m_initialized = true;
    Q_EMIT checkerCreated(m_checker.get());
}

QCoro::Task<> UpdateService::checkForUpdates()
{
    if (!UpdateChecker::checksAllowed())
        co_return;
    initialize();
    // The checker may be disposed while the check runs; the check guards itself.
    co_await m_checker->checkForUpdate();
}

void UpdateService::dispose()
{
    m_updateTimer.stop();
    m_checker.reset();
    m_initialized = false;
}
