#pragma once

class UpdateChecker;

// Opens the mandatory update page whenever the checker asks for it: the
// page replaces the whole navigation stack, after the current event, so that
// nothing lies below it to return to. While no page is on the stack there is
// no window to show it in; the checker then asks again at a later check.
void openMandatoryUpdateOnRequest(UpdateChecker &checker);
