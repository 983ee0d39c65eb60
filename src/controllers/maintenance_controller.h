#pragma once

#include "platform/controller.h"
#include "platform/registry_singleton.h"

#include <QtQml/qqmlregistration.h>

// Whether this version of the client is in maintenance, as the update
// manifest says; the details screens hide actions while it is.
class MaintenanceController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(bool isInMaintenance READ isInMaintenance NOTIFY isInMaintenanceChanged)
public:
    using Controller::Controller;

    bool isInMaintenance() const { return m_inMaintenance; }
    void setMaintenanceState(bool inMaintenance);

Q_SIGNALS:
    void isInMaintenanceChanged();

private:
    bool m_inMaintenance = false;
};

struct MaintenanceControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(MaintenanceController)
    QML_NAMED_ELEMENT(MaintenanceController)
    QML_SINGLETON
public:
    static MaintenanceController *create(QQmlEngine *, QJSEngine *) { return registrySingleton<MaintenanceController>(); }
};
