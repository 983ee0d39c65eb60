#!/bin/sh
# Runs one test suite with a fresh home, data, config, cache and documents
# folder of its own, so that suites never see each other's stores.
# usage: run_isolated.sh DATA_DIR EXECUTABLE [ARGS...]
set -e
dir="$1"; shift
rm -rf "$dir"
mkdir -p "$dir/home/Documents" "$dir/data" "$dir/config" "$dir/cache" "$dir/runtime"
chmod 700 "$dir/runtime"
export HOME="$dir/home" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" \
       XDG_CACHE_HOME="$dir/cache" XDG_RUNTIME_DIR="$dir/runtime" \
       XDG_DOCUMENTS_DIR="$dir/home/Documents" RUDAVIZ_TEST_DATA_DIR="$dir"
exec "$@"
