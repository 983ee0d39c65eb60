#pragma once

#include "platform/dialog_service.h"

#include <QString>

namespace testsupport {

// Answers the dialog on top with its button of that label, as a click on it
// would; false when no dialog is shown or none of its buttons has the label.
inline bool pressDialogButton(const QString &label)
{
    DialogRequest *top = DialogService::instance().top();
    if (!top)
        return false;
    for (size_t i = 0; i < top->buttons().size(); ++i) {
        if (top->buttons().at(i).label == label) {
            top->press(int(i));
            return true;
        }
    }
    return false;
}

} // namespace testsupport
