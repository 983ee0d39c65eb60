#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class BookmarkListController;
class LastWatchedController;

// The twin grids of the user's own lists: the recently watched titles
// (which can also be cleared at once) and the watchlist. The lists live in
// their controllers; the state reloads its list from the store when it is
// created and follows every change of it.
class PersonalListScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)
    // "<n> Items"
    Q_PROPERTY(QString countText READ countText NOTIFY entriesChanged)
public:
    enum Kind { RecentlyWatched, Watchlist };
    Q_ENUM(Kind)

    explicit PersonalListScreenState(QObject *parent = nullptr);

    void classBegin() override { }
    // Reads the list of the kind QML gave.
    void componentComplete() override { attach(); }

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QVariantList entries() const;
    int count() const { return int(entries().size()); }
    QString countText() const { return QString::number(count()) + QStringLiteral(" Items"); }

    // Opens the title's details with the entry as the route's argument.
    Q_INVOKABLE void open(int index);
    // Removes the entry's title from the list and says so.
    Q_INVOKABLE void remove(int index);
    // Asks first; only the recently watched list is cleared.
    Q_INVOKABLE void showClearAllDialog();
    Q_INVOKABLE static int columnsFor(qreal bodyWidth);

Q_SIGNALS:
    void kindChanged();
    void entriesChanged();

private:
    void attach();

    Kind m_kind = RecentlyWatched;
    QPointer<LastWatchedController> m_history;
    QPointer<BookmarkListController> m_watchlist;
    bool m_attached = false;
};
