/*
 * Holds the configuration it is given and completes sign-out locally, without contacting any
 * service.
 */
#include "identity_provider.h"

#include <QSysInfo>

IdentityProviderError::IdentityProviderError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

IdentityProvider::IdentityProvider(Configuration configuration)
    : m_configuration(std::move(configuration))
{
}

QString IdentityProvider::operatingSystemName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QSysInfo::kernelType();
#endif
}

QCoro::Task<> IdentityProvider::signOut()
{
    // Counted before the failure check, so a refused sign-out raises the count too. The exception
    // is kept in the task and rethrown when it is awaited.
    ++m_signOutCount;
    if (!m_signOutFailure.isEmpty())
        throw IdentityProviderError(m_signOutFailure);
    co_return;
}
