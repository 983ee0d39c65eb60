#pragma once

class EnvFile;

// Prepares the process and runs the application; returns the exit status.
// A missing or empty ".env", or one without the back end's address or key,
// ends it before any window is shown, with one line on standard error.
int runMainApp(int argc, char *argv[]);

// The steps of start-up between the environment file and the first view:
// push set-up and the first registration pass. Throws EnvFileError when a
// required key is missing.
void configureServices(const EnvFile &env);
void registerStartupControllers();
