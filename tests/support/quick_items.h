#pragma once

#include <QQuickItem>
#include <QString>

#include <functional>

namespace testsupport {

// Whether the item or any item below it is visible and shows exactly `text`.
bool showsText(QQuickItem *item, const QString &text);

// The first item, depth first from `item` itself, that matches; with
// `visibleOnly`, hidden items and everything below them are passed over.
QQuickItem *firstItem(QQuickItem *item, const std::function<bool(QQuickItem *)> &matches,
                      bool visibleOnly = false);

// The first object of type T among the items from `item` down and their
// non-visual children (a page's state object).
template<typename T>
T *objectIn(QQuickItem *item)
{
    if (T *direct = item->findChild<T *>(QString(), Qt::FindDirectChildrenOnly))
        return direct;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (T *found = objectIn<T>(child))
            return found;
    }
    return nullptr;
}

} // namespace testsupport
