/*
 * Keeps the maintenance flag and signals only when its value changes.
 */
#include "maintenance_controller.h"

void MaintenanceController::setMaintenanceState(bool inMaintenance)
{
    if (inMaintenance != m_inMaintenance) {
        m_inMaintenance = inMaintenance;
        Q_EMIT isInMaintenanceChanged();
    }
}
