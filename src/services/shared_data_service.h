/*
 * Holds two independent sets of state, one for films and one for series, each with a loading flag,
 * an availability flag and a data map. Writers go through the setters, and QML bindings refresh
 * through the notify signals. Loading and availability are not linked: handing over data leaves
 * the loading flag as it was, so a writer must clear that itself.
 */
#pragma once

#include "platform/controller.h"

#include <QVariantMap>

// The films' and series' loading state, shared between their controllers and
// the views that wait for them.
class SharedDataService : public Controller
{
    Q_OBJECT
    Q_PROPERTY(bool moviesLoading READ moviesLoading NOTIFY moviesLoadingChanged)
    Q_PROPERTY(bool seriesLoading READ seriesLoading NOTIFY seriesLoadingChanged)
    Q_PROPERTY(bool moviesDataAvailable READ moviesDataAvailable NOTIFY moviesDataChanged)
    Q_PROPERTY(bool seriesDataAvailable READ seriesDataAvailable NOTIFY seriesDataChanged)
    Q_PROPERTY(QVariantMap moviesData READ moviesData NOTIFY moviesDataChanged)
    Q_PROPERTY(QVariantMap seriesData READ seriesData NOTIFY seriesDataChanged)
public:
    using Controller::Controller;

    bool moviesLoading() const { return m_moviesLoading; }
    bool seriesLoading() const { return m_seriesLoading; }
    bool moviesDataAvailable() const { return m_moviesDataAvailable; }
    bool seriesDataAvailable() const { return m_seriesDataAvailable; }
    QVariantMap moviesData() const { return m_moviesData; }
    QVariantMap seriesData() const { return m_seriesData; }

    void setMoviesLoading(bool loading);
    void setSeriesLoading(bool loading);
    // Replaces the whole held data and marks it available from then on.
    void setMoviesDataAvailable(const QVariantMap &data);
    void setSeriesDataAvailable(const QVariantMap &data);

Q_SIGNALS:
    void moviesLoadingChanged();
    void seriesLoadingChanged();
    // Notifies for both the availability flag and the map; the setter updates the two before
    // emitting, so a slot sees them agree.
    void moviesDataChanged();
    void seriesDataChanged();

private:
    bool m_moviesLoading = false;
    bool m_seriesLoading = false;
    // Tells "nothing delivered yet" from "delivered but empty", which the map alone cannot; no
    // setter turns it back to false.
    bool m_moviesDataAvailable = false;
    bool m_seriesDataAvailable = false;
    QVariantMap m_moviesData;
    QVariantMap m_seriesData;
};
