#include "startup.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int runMainApp(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/RudavizEzArizi/RudavizEzArizi.qml")));
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
