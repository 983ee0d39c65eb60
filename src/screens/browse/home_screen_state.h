#pragma once

#include "controllers/home_controller.h"
#include "controllers/last_watched_controller.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>


// The home tab over the registered HomeController: its rows (the banner's
// first, the continue-watching slot second, the category rows after), the
// key that tells the banner's titles apart, and the pull-to-refresh. Asks for
// the rows once when created; without a registered controller it stays on
// its loading view.
class HomeScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY rowsChanged)
    Q_PROPERTY(QString bannerKey READ bannerKey NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList continueWatching READ continueWatching NOTIFY continueWatchingChanged)
    Q_PROPERTY(QVariantList lastWatched READ lastWatched NOTIFY lastWatchedChanged)
public:
    explicit HomeScreenState(QObject *parent = nullptr);

    QVariantList rows() const;
    bool loading() const { return rows().isEmpty(); }
    QString bannerKey() const { return bannerKeyOf(rows().value(0)); }
    QVariantList continueWatching() const;
    QVariantList lastWatched() const;

    // "__featured__" and the ids of the row's titles run together, or
    // "__featured_home_null" for no row or a row without titles.
    static QString bannerKeyOf(const QVariant &row);
    // A row's id as text, "N_A" without one.
    Q_INVOKABLE static QString rowId(const QVariant &row);

    // Asks the controller for rows without waiting for them.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void rowsChanged();
    void continueWatchingChanged();
    void lastWatchedChanged();

private:
    QPointer<HomeController> m_controller;
    QPointer<LastWatchedController> m_lastWatched;
};
