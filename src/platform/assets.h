#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The assets folder installed beside the executable (images, icons, .env).
class Assets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Assets *create(QQmlEngine *, QJSEngine *);

    static QString folder();
    static QString path(const QString &relative);
    Q_INVOKABLE QUrl url(const QString &relative) const;

private:
    Assets() = default;
};
