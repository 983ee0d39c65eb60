#pragma once

#include <QString>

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

} // namespace MediaEngine
