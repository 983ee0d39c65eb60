#pragma once

#include "local_backend.h"

// Fills an empty local back end, through its service key, with 30 active
// collections (every kind, films and series) that each select at least 30
// published titles. Returns false when a write fails.
bool seedHomeCatalogue(const testsupport::LocalBackend &backend);

constexpr int kCollections = 30;
constexpr int kTitlesPerRow = 30;
