/*
 * Loads a stored list into memory and announces each replacement, writing it back to the key-value
 * store on request.
 */
#include "bookmark_list_controller.h"

#include "platform/key_value_store.h"

BookmarkListController::BookmarkListController(QString key, KeyValueStore &store, QObject *parent)
    : Controller(parent), m_key(std::move(key)), m_store(store)
{
}

void BookmarkListController::loadBookmarks()
{
    const QVariant stored = m_store.read(m_key);
    // Whatever else is stored stays there until the next write.
    setBookmarks(stored.typeId() == QMetaType::QVariantList ? stored.toList() : QVariantList(), false);
}

void BookmarkListController::setBookmarks(const QVariantList &bookmarks, bool store)
{
    m_bookmarks = bookmarks;
    Q_EMIT bookmarksChanged();
    // Loading passes false here, so that reading never overwrites a stored value that is not a
    // list.
    if (store)
        m_store.write(m_key, m_bookmarks);
}
