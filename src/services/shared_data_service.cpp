/*
 * Stores the loading flags and data and tells the views about them. A loading flag signals only on
 * a real change, whereas new data signals every time, since the maps are not compared.
 */
#include "shared_data_service.h"

void SharedDataService::setMoviesLoading(bool loading)
{
    if (loading != m_moviesLoading) {
        m_moviesLoading = loading;
        Q_EMIT moviesLoadingChanged();
    }
}

void SharedDataService::setSeriesLoading(bool loading)
{
    if (loading != m_seriesLoading) {
        m_seriesLoading = loading;
        Q_EMIT seriesLoadingChanged();
    }
}

void SharedDataService::setMoviesDataAvailable(const QVariantMap &data)
{
    m_moviesData = data;
    m_moviesDataAvailable = true;
    Q_EMIT moviesDataChanged();
}

void SharedDataService::setSeriesDataAvailable(const QVariantMap &data)
{
    m_seriesData = data;
    m_seriesDataAvailable = true;
    Q_EMIT seriesDataChanged();
}
