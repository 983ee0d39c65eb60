/*
 * Answers permission questions from three in-memory maps keyed by permission. A status query only
 * reads, while a request counts itself, picks an answer and stores it as the new status, so later
 * queries agree with what the request returned. Both are coroutines that finish without awaiting
 * anything.
 */
#include "permissions.h"

QCoro::Task<Permissions::Status> Permissions::status(Permission permission)
{
    co_return m_status.value(permission, Status::Granted);
}

QCoro::Task<Permissions::Status> Permissions::request(Permission permission)
{
    ++m_requests[permission];
    // A set answer wins, then the current status, then Granted. With status Denied and answer
    // Granted, status() gives Denied before the request and Granted after it.
    const Status answer = m_answers.value(permission, m_status.value(permission, Status::Granted));
    m_status[permission] = answer;
    co_return answer;
}

void Permissions::setStatus(Permission permission, Status status)
{
    m_status[permission] = status;
}

void Permissions::setRequestAnswer(Permission permission, Status status)
{
    m_answers[permission] = status;
}

void Permissions::reset()
{
    m_status.clear();
    m_answers.clear();
    m_requests.clear();
}

QString Permissions::name(Permission permission)
{
    switch (permission) {
    case Permission::Storage:
        return QStringLiteral("Permission.storage");
    case Permission::Notification:
        return QStringLiteral("Permission.notification");
    case Permission::Photos:
        return QStringLiteral("Permission.photos");
    }
    return {};
}

QString Permissions::name(Status status)
{
    switch (status) {
    case Status::Granted:
        return QStringLiteral("PermissionStatus.granted");
    case Status::Denied:
        return QStringLiteral("PermissionStatus.denied");
    case Status::PermanentlyDenied:
        return QStringLiteral("PermissionStatus.permanentlyDenied");
    case Status::Restricted:
        return QStringLiteral("PermissionStatus.restricted");
    case Status::Limited:
        return QStringLiteral("PermissionStatus.limited");
    }
    return {};
}
