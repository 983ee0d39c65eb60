#include "media/media_demo.h"

#include "media/media_engine.h"
#include "platform/keep_awake.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>

int runMediaDemo(int argc, char **argv)
{
    MediaEngine::preferOpenGLSceneGraph();
    QGuiApplication app(argc, argv);
    MediaEngine::ensureInitialized();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("media-demo"),
                                  QStringLiteral("Plays the stream or file <address>."),
                                  QStringLiteral("address"));
    parser.addOption(demo);
    parser.process(app);
    if (!parser.isSet(demo))
        parser.showHelp(1);

    // The demo is its own small root: the view keeps the display awake
    // through the installed KeepAwake.
    KeepAwake keepAwake;
    KeepAwake::setInstance(&keepAwake);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // A file named relative to the working folder is played by its full path.
    QString source = parser.value(demo);
    if (QFileInfo::exists(source))
        source = QFileInfo(source).absoluteFilePath();
    view.setInitialProperties({{QStringLiteral("source"), source}});
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/RudavizEzArizi/media/MediaDemoPage.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.setTitle(QStringLiteral("RudavizEzArizi media demo"));
    view.resize(960, 540);
    view.show();
    return app.exec();
}
