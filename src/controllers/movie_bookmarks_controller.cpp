/*
 * Edits and searches the list of bookmarked titles, comparing their "id" values with
 * sameStoredId(). Both edits pass a complete new list to setBookmarks() of the base class. For
 * removal and lookup, an item without an "id" is compared whole.
 */
#include "movie_bookmarks_controller.h"

#include "stored_id.h"

namespace {

const QString idKey = QStringLiteral("id");

// The key alone counts, even with a null value; a plain string or number has no id.
bool hasId(const QVariant &item)
{
    return item.typeId() == QMetaType::QVariantMap && item.toMap().contains(idKey);
}

QVariant idOf(const QVariant &item)
{
    return item.toMap().value(idKey);
}

} // namespace

MovieBookmarksController::MovieBookmarksController(KeyValueStore &store, QObject *parent)
    : BookmarkListController(QStringLiteral("moviebookmarks"), store, parent)
{
}

void MovieBookmarksController::addBookmark(const QVariant &item)
{
    const QVariant id = idOf(item);
    for (const QVariant &entry : std::as_const(m_bookmarks)) {
        // A title already held keeps its place and its record, and setBookmarks() is not called.
        if (sameStoredId(idOf(entry), id))
            return;
    }
    setBookmarks(m_bookmarks + QVariantList { item }, true);
}

void MovieBookmarksController::removeBookmark(const QVariant &item)
{
    QVariantList kept = m_bookmarks;
    if (hasId(item)) {
        const QVariant id = idOf(item);
        kept.removeIf([&id](const QVariant &entry) { return sameStoredId(idOf(entry), id); });
    } else {
        kept.removeOne(item);
    }
    setBookmarks(kept, true);
}

bool MovieBookmarksController::hasBookmark(const QVariant &item) const
{
    if (!hasId(item))
        return m_bookmarks.contains(item);
    const QVariant id = idOf(item);
    return std::any_of(m_bookmarks.cbegin(), m_bookmarks.cend(),
                       [&id](const QVariant &entry) { return sameStoredId(idOf(entry), id); });
}
