#pragma once

#include <QList>

class QQuickItem;

// The focus order of keyboard and remote navigation: the focusable views of a
// scope sorted by their top edge, then by their left edge. A scope is the
// route's page (the outermost page around a view) or the popup a view lies
// in; without either, the whole window. Focusable views are the visible,
// enabled views that take the focus on Tab.
class TVFocusTraversalPolicy
{
public:
    static QQuickItem *scopeOf(QQuickItem *item);
    static QList<QQuickItem *> sortDescendants(QQuickItem *scope);

    // The view after (or before) `current` in the scope's order: the first
    // (last) one when `current` is none of them, none past the ends.
    static QQuickItem *next(QQuickItem *scope, QQuickItem *current);
    static QQuickItem *previous(QQuickItem *scope, QQuickItem *current);
};
