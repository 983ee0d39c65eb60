#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The other titles of one cast member, for the sheet that opens from the
// cast list: loaded once, without the title whose details are open.
class ActorFilmographyState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    // {"record", "title", "poster", "isSeries", "year"} per title.
    Q_PROPERTY(QVariantList titles READ titles NOTIFY changed)
public:
    using QObject::QObject;

    bool isLoading() const { return m_loading; }
    QString errorMessage() const { return m_error; }
    QVariantList titles() const { return m_titles; }

    // Starts the load; later calls do nothing.
    Q_INVOKABLE void load(const QString &actorName, const QVariantMap &openTitle);
    QCoro::Task<> loadFilmography(QString actorName, QVariantMap openTitle);

    // The row of one title as the sheet shows it.
    static QVariantMap row(const QVariantMap &title);

Q_SIGNALS:
    void changed();

private:
    bool m_started = false;
    bool m_loading = true;
    QString m_error;
    QVariantList m_titles;
};
