#pragma once

#include "title_list_model.h"

#include "platform/controller.h"

#include <QString>

#include <QCoro/QCoroTask>

class EdgeProvider;

// The titles of one row screen, loaded page by page as the list is
// scrolled. The source follows from the id: only digits name a collection,
// "movies/genre/<g>" and "series/genre/<g>" the films or series of a genre,
// anything else a named list ("trending", "movies", ...). A list that does
// not fill its view keeps loading pages, one at a time. A page that brings
// no titles (the end of the row, or a failure) appends nothing and is asked
// for again only at the next scroll. One instance per open row route.
class ListController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(TitleListModel *items READ items CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
public:
    enum class Source { Collection, MoviesOfGenre, SeriesOfGenre, NamedList };

    static constexpr int kGenrePageSize = 20;
    // Scrolling this far into the list loads the next page.
    static constexpr double kLoadMoreAt = 0.75;

    ListController(QString id, EdgeProvider *provider, QObject *parent = nullptr);

    static Source sourceOf(const QString &id);
    // The genre of a genre source; the id itself otherwise.
    static QString argumentOf(const QString &id);

    // Loads the first page.
    void onReady() override;

    QString id() const { return m_id; }
    QString queryString() const { return m_queryString; }
    TitleListModel *items() { return &m_items; }
    const TitleListModel &titles() const { return m_items; }
    bool isLoading() const { return m_items.isLoading(); }
    int page() const { return m_page; }

    // Empties the list and loads page 1; an older load's answer is dropped.
    QCoro::Task<> refreshData();
    // The next page, unless a load is running.
    QCoro::Task<> onScrollReached();

    // For QML: started, not awaited.
    Q_INVOKABLE void refresh();
    // The list's scroll position: at 75 % of its extent the next page loads.
    Q_INVOKABLE void scrolled(qreal offset, qreal maxExtent);
    // The list's view changed without a scroll (a page came, the view was
    // resized): a view the titles do not fill, or one that stands at 75 % of
    // its extent, loads the next page, unless the last page brought nothing.
    Q_INVOKABLE void fillView(qreal offset, qreal maxExtent);

Q_SIGNALS:
    void isLoadingChanged();
    void pageChanged();

private:
    QCoro::Task<> fetchData();

    const QString m_id;
    const QString m_queryString;
    EdgeProvider *m_provider;
    TitleListModel m_items;
    int m_page = 0;
    // The last page brought no titles (the end, or a failure): only a scroll
    // asks again, so a view that cannot scroll does not ask forever.
    bool m_lastPageEmpty = false;
    // Counts refreshes: a load started before the latest one is dropped.
    quint64 m_generation = 0;
};
