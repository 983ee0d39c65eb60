#pragma once

#include "installed_instance.h"

#include <QMap>
#include <QString>

#include <QCoro/QCoroTask>

// The platform's permission service. A desktop grants everything it is asked
// for; the answers can be set (tests, or a platform that says no).
class Permissions : public InstalledInstance<Permissions>
{
public:
    enum class Permission { Storage, Notification, Photos };
    enum class Status { Granted, Denied, PermanentlyDenied, Restricted, Limited };

    QCoro::Task<Status> status(Permission permission);
    QCoro::Task<Status> request(Permission permission);

    // The status the platform reports (before and after a request).
    void setStatus(Permission permission, Status status);
    void setRequestAnswer(Permission permission, Status status);
    int requestCount(Permission permission) const { return m_requests.value(permission); }
    void reset();

    static QString name(Permission permission);
    static QString name(Status status);

private:
    QMap<Permission, Status> m_status;
    QMap<Permission, Status> m_answers;
    QMap<Permission, int> m_requests;
};
