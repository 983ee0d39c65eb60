#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace engineapi {
class Module;
}

// Process-wide set-up of the media engine (libmpv).
namespace MediaEngine {

// Asks Qt Quick for the OpenGL scene graph, where the video view draws
// through mpv's OpenGL render API. Call before the first window exists.
// Platforms without OpenGL (the offscreen platform) still fall back to the
// software scene graph, where the view uses mpv's software renderer.
void preferOpenGLSceneGraph();

// Once per process, after the QGuiApplication exists (it resets the numeric
// locale, and mpv refuses any numeric locale but "C"). Repeating it is fine.
void ensureInitialized();

// The audio output new players use; empty means the engine's own choice.
// Headless runs (tests, benchmarks) set "null".
void setAudioOutput(const QString &output);
QString audioOutput();

// The engine module, the one library that links libmpv, loaded on the first
// call (the first player made) and kept until the process ends; null with
// *error set when it cannot be loaded. Nothing of libmpv is in the process
// before then. UI thread.
engineapi::Module *loadModule(QString *error);
// Maps the module on a worker thread, so that the first player made after it
// does not stop the UI thread while the engine's libraries load; done at once
// when it is mapped already. The players' screens await it before they make
// their player.
QCoro::Task<> loadModuleInBackground();
bool isModuleLoaded();

// How many render outputs (render contexts) the process has created so far:
// a player that plays a second title in the same view creates none.
int renderOutputsCreated();
void countRenderOutputCreated();

} // namespace MediaEngine
