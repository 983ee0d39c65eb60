#pragma once

#include <QString>

class QQuickItem;

namespace testsupport {

// Whether the item or any item below it is visible and shows exactly `text`.
bool showsText(QQuickItem *item, const QString &text);

} // namespace testsupport
