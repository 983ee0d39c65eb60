/*
 * Ties the update checker's request to the navigator: the request is marked as shown and the page
 * change is queued.
 */
#include "mandatory_update_route.h"

#include "platform/navigator.h"
#include "routes.h"
#include "services/update_checker.h"

void openMandatoryUpdateOnRequest(UpdateChecker &checker)
{
    // The checker is also the context object, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(&checker, &UpdateChecker::mandatoryUpdateRequired, &checker,
                     [asking = &checker](const QVariantMap &platformData) {
                         Navigator &navigator = Navigator::instance();
                         if (!navigator.current())
                             return;
                         // Marked only after the check for a current page, so a request that could
                         // not be shown stays open.
                         asking->markUpdatePageShown();
                         // The queued call runs after the signal has returned, so the data is
                         // captured by value.
                         QMetaObject::invokeMethod(
                                 &navigator,
                                 [platformData] {
                                     Navigator::instance().replaceAllNamed(Routes::MandatoryUpdate,
                                                                           platformData);
                                 },
                                 Qt::QueuedConnection);
                     });
}
