#pragma once

#include "genre_catalogue_controller.h"

#include "platform/registry_singleton.h"

// The series tab's catalogue: genres, the series of each genre (pages of 20)
// and the featured series. Kept under "series_data" and "series_genres".
class SeriesController : public GenreCatalogueController
{
    Q_OBJECT
public:
    SeriesController(EdgeProvider *edge, KeyValueStore &store, const Clock &clock, QObject *parent = nullptr);

    QCoro::Task<> externalFetchSeries() { return fetchAndCache(); }
    QCoro::Task<> refreshSeries() { return refresh(); }
    QCoro::Task<> loadMoreSeriesForGenre(QString genre) { return loadMoreForGenre(std::move(genre)); }
    Q_INVOKABLE QVariantList getSeriesForGenre(const QString &genre) const { return titlesForGenre(genre); }
};

struct SeriesControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(SeriesController)
    QML_NAMED_ELEMENT(SeriesController)
    QML_SINGLETON
public:
    static SeriesController *create(QQmlEngine *, QJSEngine *) { return registrySingleton<SeriesController>(); }
};
