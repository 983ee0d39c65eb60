#pragma once

// Prepares the web view engine; call before the application object exists.
// Running as root, the engine's sandbox is switched off (it refuses to start
// otherwise); any other user keeps it.
void initializeWebEngine();
