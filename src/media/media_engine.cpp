#include "media/media_engine.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <clocale>

namespace MediaEngine {

namespace {
QString &audioOutputSetting()
{
    static QString output;
    return output;
}
} // namespace

void preferOpenGLSceneGraph()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

void ensureInitialized()
{
    Q_ASSERT_X(qGuiApp, "MediaEngine::ensureInitialized",
               "the QGuiApplication must exist first");
    static const bool initialized = [] {
        std::setlocale(LC_NUMERIC, "C");
        return true;
    }();
    Q_UNUSED(initialized);
}

void setAudioOutput(const QString &output)
{
    audioOutputSetting() = output;
}

QString audioOutput()
{
    return audioOutputSetting();
}

} // namespace MediaEngine
