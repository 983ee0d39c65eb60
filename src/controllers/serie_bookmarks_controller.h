#pragma once

#include "bookmark_list_controller.h"

// A second list of titles, read from "seriebookmarks" when the application
// starts; nothing adds to it.
class SerieBookmarksController : public BookmarkListController
{
    Q_OBJECT
public:
    explicit SerieBookmarksController(KeyValueStore &store, QObject *parent = nullptr)
        : BookmarkListController(QStringLiteral("seriebookmarks"), store, parent)
    {
    }
};
