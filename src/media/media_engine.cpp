/*
 * Holds what the whole process shares of the media engine: the mapped module, the audio output
 * setting and a count of render outputs. Mapping happens once, inside a function-local static that
 * both the UI thread's request and the background job go through, so whichever comes first does
 * the work and the other gets its result. A failure is kept the same way and handed to later
 * callers.
 */
#include "media/media_engine.h"

#include "media/engine_api.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>
#include <QPromise>
#include <QThreadPool>

#include <QCoro/QCoroFuture>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <atomic>
#include <clocale>

Q_LOGGING_CATEGORY(lcMediaModule, "rudaviz.media.module")

namespace MediaEngine {

namespace {
QString &audioOutputSetting()
{
    static QString output;
    return output;
}

std::atomic_int renderOutputCount {0};

struct LoadedModule
{
    engineapi::Module *module = nullptr;
    QString error;
};

LoadedModule openModule()
{
    // Beside the executable in the build tree and in an installed copy; else
    // wherever the dynamic linker looks.
    const QString name = QStringLiteral(RUDAVIZ_MEDIA_MODULE);
    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    if (!library.load()) {
        library.setFileName(name);
        if (!library.load())
            return {nullptr, QStringLiteral("The media engine could not be loaded: %1").arg(library.errorString())};
    }
    // A missing entry point, a null module and a version mismatch all end in the same refusal.
    // apiVersion() is called before the versions are known to agree, so its place in the interface
    // has to stay put.
    const auto entry = reinterpret_cast<engineapi::EntryPoint>(library.resolve(engineapi::kEntryPoint));
    engineapi::Module *module = entry ? entry() : nullptr;
    if (!module || module->apiVersion() != engineapi::kEngineApiVersion)
        return {nullptr, QStringLiteral("The media engine at %1 does not fit this application").arg(library.fileName())};
    qCInfo(lcMediaModule, "media engine loaded from %s", qUtf8Printable(library.fileName()));
    // Never unloaded: its threads may outlive every player.
    return {module, {}};
}

std::atomic_bool moduleMapped {false};

// Any thread; the first caller maps it, later ones wait for that.
LoadedModule &loadedModule()
{
    static LoadedModule loaded = [] {
        LoadedModule opened = openModule();
        // Set after a failed attempt too, since that result is final as well.
        moduleMapped = true;
        return opened;
    }();
    return loaded;
}

// Written by loadModule() alone; a background mapping does not change it.
bool moduleLoaded = false;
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

engineapi::Module *loadModule(QString *error)
{
    const LoadedModule &loaded = loadedModule();
    moduleLoaded = loaded.module != nullptr;
    if (!loaded.module)
        *error = loaded.error;
    return loaded.module;
}

QCoro::Task<> loadModuleInBackground()
{
    if (moduleMapped)
        co_return;
    // Shared because the pool's job must be copyable and QPromise is not. The job reports only
    // that it finished; a load error comes out of the later loadModule() call.
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> mapped = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise] {
        loadedModule();
        promise->finish();
    });
    co_await mapped;
}

bool isModuleLoaded()
{
    return moduleLoaded;
}

int renderOutputsCreated()
{
    return renderOutputCount;
}

void countRenderOutputCreated()
{
    ++renderOutputCount;
}

} // namespace MediaEngine
