#pragma once

#include "registry.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// Hands a registered controller to QML as a singleton; the registry keeps
// owning it. The controller must be registered before QML first uses it.
//
// Controllers are default-constructible, and Qt 6.4 would construct a fresh
// singleton for such a type rather than call its factory, so each controller
// that QML reads gets a small foreign wrapper next to it:
//
//   struct MaintenanceControllerSingleton
//   {
//       Q_GADGET
//       QML_FOREIGN(MaintenanceController)
//       QML_NAMED_ELEMENT(MaintenanceController)
//       QML_SINGLETON
//   public:
//       static MaintenanceController *create(QQmlEngine *, QJSEngine *)
//       {
//           return registrySingleton<MaintenanceController>();
//       }
//   };
template<typename T>
T *registrySingleton()
{
    T *instance = Registry::global().find<T>();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}
