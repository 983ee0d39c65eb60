#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QNetworkAccessManager;
class QQmlEngine;

// The process's one HTTP stack, shared by every request the application's
// C++ side makes. It has the set-up below.
QNetworkAccessManager &networkAccessManager();

// The set-up every manager of the process gets: an inactivity time-out for
// requests that set none, and a disk cache (HTTP caching rules, 50 MB) in a
// folder of its own under networkCacheRoot(). A disk cache cannot share its
// folder with another instance, so each manager holds one folder while it
// lives, the first free one: a process that makes its managers in the same
// order finds its earlier files again. Safe to call from any thread.
void setUpNetworkAccess(QNetworkAccessManager &manager);

// The application's cache folder for HTTP: <cache location>/network.
QString networkCacheRoot();

// Empties the disk cache of every live manager and removes the folders no
// live manager holds (left by earlier runs). Throws std::runtime_error when
// a folder cannot be removed.
void clearNetworkCaches();

// The managers of a QML engine (the engine asks from its image loading
// thread as well as from its own), each with the set-up above.
class NetworkAccessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;
};

// Gives `engine` the process's factory (it outlives every engine).
void installNetworkAccess(QQmlEngine &engine);
