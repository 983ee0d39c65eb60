#pragma once

// Prepares the process and runs the application; returns the exit status.
int runMainApp(int argc, char *argv[]);
