#pragma once

#include <stdexcept>

class EnvFile;
class QObject;

namespace backend {
class SupabaseClient;
}

// Prepares the process and runs the application; returns the exit status.
// A missing or empty ".env", or one without the back end's address or key,
// ends it before any window is shown, with one line on standard error.
int runMainApp(int argc, char *argv[]);

// The steps of start-up between the environment file and the first view.
// configureServices sets up push and the back-end client (owned by `owner`,
// its stored session restored); it throws EnvFileError when a required key
// is missing and std::invalid_argument when the address is not http(s).
backend::SupabaseClient *configureServices(const EnvFile &env, QObject *owner);
// The first registration pass.
void registerStartupControllers(backend::SupabaseClient *client);
