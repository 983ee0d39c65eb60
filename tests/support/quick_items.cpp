/*
 * Walks the Qt Quick item tree recursively through childItems(), stopping at the first hit.
 */
#include "quick_items.h"

#include <algorithm>

namespace testsupport {

bool showsText(QQuickItem *item, const QString &text)
{
    if (!item->isVisible())
        return false;
    // An item without a text property yields an empty string here, so it matches an empty `text`.
    if (item->property("text").toString() == text)
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](QQuickItem *child) { return showsText(child, text); });
}

QQuickItem *firstItem(QQuickItem *item, const std::function<bool(QQuickItem *)> &matches, bool visibleOnly)
{
    // With visibleOnly, returning here also prunes the children, which are never visited.
    if (!item || (visibleOnly && !item->isVisible()))
        return nullptr;
    if (matches(item))
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = firstItem(child, matches, visibleOnly))
            return found;
    }
    return nullptr;
}

} // namespace testsupport
