#pragma once

#include "bookmark_list_controller.h"

#include "platform/registry_singleton.h"

// The watchlist of this device, kept under "moviebookmarks": titles added
// from a details screen, oldest first, each as the back end delivered it.
class MovieBookmarksController : public BookmarkListController
{
    Q_OBJECT
public:
    explicit MovieBookmarksController(KeyValueStore &store, QObject *parent = nullptr);

    // Adds the title at the end unless one with its "id" is held.
    Q_INVOKABLE void addBookmark(const QVariant &item);
    // Removes every title with the item's "id" when it is a map with one,
    // else the first entry equal to it.
    Q_INVOKABLE void removeBookmark(const QVariant &item);
    // Whether removeBookmark would remove something for the item.
    Q_INVOKABLE bool hasBookmark(const QVariant &item) const;
};

struct MovieBookmarksControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(MovieBookmarksController)
    QML_NAMED_ELEMENT(MovieBookmarksController)
    QML_SINGLETON
public:
    static MovieBookmarksController *create(QQmlEngine *, QJSEngine *)
    {
        return registrySingleton<MovieBookmarksController>();
    }
};
