#pragma once

#include "platform/controller.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class KeyValueStore;

// A personal list of titles kept whole under one key of the key-value store,
// in the order the titles were added. Titles are told apart by their "id"
// as stored: the number 7 and the text "7" are two titles.
class BookmarkListController : public Controller
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantList bookmarks READ bookmarks NOTIFY bookmarksChanged)
public:
    BookmarkListController(QString key, KeyValueStore &store, QObject *parent = nullptr);

    void onInit() override { loadBookmarks(); }

    QVariantList bookmarks() const { return m_bookmarks; }
    // The stored list; an empty one when nothing or no list is stored.
    Q_INVOKABLE void loadBookmarks();

Q_SIGNALS:
    void bookmarksChanged();

protected:
    void setBookmarks(const QVariantList &bookmarks, bool store);
    const QString m_key;
    KeyValueStore &m_store;
    QVariantList m_bookmarks;
};
