/*
 * Works out which view gets the focus next in a Qt Quick item tree. scopeOf() finds the item that
 * bounds the movement, and next() and previous() look up a neighbour inside such a scope. Both
 * rebuild the sorted list on each call, so nothing is cached and the answer follows the tree as it
 * stands.
 */
#include "tv_navigation_mixin.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

void collectFocusable(QQuickItem *item, QList<QQuickItem *> &into)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        // A hidden or disabled view is skipped together with everything below it.
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (child->activeFocusOnTab())
            into.append(child);
        // A focusable view is searched too, so views nested in it get places of their own.
        collectFocusable(child, into);
    }
}

// The place in the parent's frame, so that a focused view drawn larger does
// not change its place in the order.
QPointF topLeftInScene(QQuickItem *item)
{
    QQuickItem *parent = item->parentItem();
    const QPointF position = item->position();
    return parent ? parent->mapToScene(position) : position;
}

// The focusable view that holds `item` (or is it) among `order`.
qsizetype indexHolding(const QList<QQuickItem *> &order, QQuickItem *item)
{
    // Walking upwards finds the innermost listed view first.
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (const qsizetype index = order.indexOf(at); index >= 0)
            return index;
    }
    return -1;
}

} // namespace

QQuickItem *TVFocusTraversalPolicy::scopeOf(QQuickItem *item)
{
    // A popup or confining area ends the walk at once, while a page is just noted, since a page
    // further out replaces it.
    QQuickItem *outermostPage = nullptr;
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (at->inherits("QQuickPopupItem"))
            return at;
        // A screen's navigation area keeps the arrows among its own views.
        if (at->property("confinesFocus").toBool())
            return at;
        if (at->inherits("QQuickPage"))
            outermostPage = at;
    }
    if (outermostPage)
        return outermostPage;
    return item && item->window() ? item->window()->contentItem() : item;
}

QList<QQuickItem *> TVFocusTraversalPolicy::sortDescendants(QQuickItem *scope)
{
    QList<QQuickItem *> order;
    if (!scope)
        return order;
    collectFocusable(scope, order);
    QHash<QQuickItem *, QPoint> places;
    // Places are rounded to whole pixels, so tops of 99.8 and 100.2 both become 100 and count as
    // one row, ordered by left edge. Equal places keep their tree order through the stable sort.
    for (QQuickItem *item : std::as_const(order))
        places.insert(item, topLeftInScene(item).toPoint());
    std::stable_sort(order.begin(), order.end(), [&places](QQuickItem *a, QQuickItem *b) {
        const QPoint pa = places.value(a);
        const QPoint pb = places.value(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return order;
}

QQuickItem *TVFocusTraversalPolicy::next(QQuickItem *scope, QQuickItem *current)
{
    const QList<QQuickItem *> order = sortDescendants(scope);
    const qsizetype index = indexHolding(order, current);
    if (index < 0)
        return order.value(0, nullptr);
    return order.value(index + 1, nullptr);
}

QQuickItem *TVFocusTraversalPolicy::previous(QQuickItem *scope, QQuickItem *current)
{
    const QList<QQuickItem *> order = sortDescendants(scope);
    const qsizetype index = indexHolding(order, current);
    if (index < 0)
        return order.isEmpty() ? nullptr : order.last();
    // For the first view the index is -1, which value() answers with null.
    return order.value(index - 1, nullptr);
}
