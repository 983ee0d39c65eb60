#pragma once

#include <QVariant>

// Ids as the key-value store gives them back: a number and its text are
// different ids, while numbers compare by value whatever their width or kind
// (a whole number may come back as 64-bit or as a real).
inline bool sameStoredId(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return false;
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (aText || bText)
        return aText && bText && a.toString() == b.toString();
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}
