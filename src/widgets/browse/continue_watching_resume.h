#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// Resumes a continue-watching entry: reads the title's details again and
// opens the film player, the episode player at the saved episode, or the
// details when that episode is gone. Failures show an error snack bar and
// change nothing.
class ContinueWatchingResume : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The player route and its argument for an entry and its details:
    // {"route", "arguments"}.
    static QVariantMap destination(const QVariantMap &entry, const QVariantMap &details);

    Q_INVOKABLE static void resume(const QVariantMap &entry);
    // Takes the entry (its film, or its episode) off the list.
    Q_INVOKABLE static void remove(const QVariantMap &entry);
    // Empties the continue-watching list and says so.
    Q_INVOKABLE static void clearAll();
    static QCoro::Task<> resumeWatching(QVariantMap entry);
};
