#include "maintenance_controller.h"


void MaintenanceController::setMaintenanceStatus(bool inMaintenance)
{
    if (inMaintenance != m_inMaintenance) {
        m_inMaintenance = inMaintenance;
        Q_EMIT isInMaintenanceChanged();
    }
}
