#pragma once

// The runs the bench starts as child processes of itself, each in the
// environment (data, cache and runtime folders) the bench prepared. Each
// prints its figures as "<key> <value>" lines (process_probe.h) and returns
// the exit status.

// The client itself, as its executable starts; reports "frame" at the first
// frame that shows the first home row's posters and "rss" a second later.
int runClient(int argc, char *argv[]);
// A bare Qt Quick window of the client's size; reports "frame" at its first
// frame and "rss" a second later.
int runBare(int argc, char *argv[]);
// The client's window, 300 px high, on the row screen of BENCH_GENRE over
// the shell; reports "rss_before"
// once its first page shows, then scrolls until every title (BENCH_TITLES) is
// loaded and the end is shown, or for two minutes at most, and reports
// "titles" (how many it reached), "scroll_ms" and "rss_after".
int runScroll(int argc, char *argv[]);
