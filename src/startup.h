#pragma once

#include <stdexcept>

class AppServices;
class EnvFile;
class QQmlApplicationEngine;

namespace backend {
class SupabaseClient;
}

// Prepares the process and runs the application; returns the exit status.
// A missing or empty ".env", or one without the back end's address or key,
// ends it before any window is shown, with one line on standard error.
int runMainApp(int argc, char *argv[]);

// Loads the application's window into `engine`, set up as the application
// runs it: the shared network access and views built in short slices.
void loadApplicationWindow(QQmlApplicationEngine &engine);

// The step of start-up between the environment file and the first
// registration pass: push, the settings the environment gives, and the
// back-end client of `services` (its stored session restored). Throws
// EnvFileError when a required key is missing and std::invalid_argument when
// the address is not http(s).
backend::SupabaseClient &configureServices(const EnvFile &env, AppServices &services);
