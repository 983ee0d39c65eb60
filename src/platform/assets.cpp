/*
 * Turns names relative to the assets folder into paths and file URLs, through one object shared by
 * the QML engines that ask for it.
 */
#include "assets.h"

#include <QCoreApplication>
#include <QJSEngine>

Assets *Assets::create(QQmlEngine *, QJSEngine *)
{
    static Assets assets;
    // The object is static, so the engine must not delete it.
    QJSEngine::setObjectOwnership(&assets, QJSEngine::CppOwnership);
    return &assets;
}

QString Assets::folder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
}

QString Assets::path(const QString &relative)
{
    return folder() + QLatin1Char('/') + relative;
}

QUrl Assets::url(const QString &relative) const
{
    return QUrl::fromLocalFile(path(relative));
}
