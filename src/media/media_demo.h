#pragma once

// Opens a window that plays one stream or file: the command line's
// "--media-demo <address-or-file>". Returns the process's exit status.
int runMediaDemo(int argc, char **argv);
