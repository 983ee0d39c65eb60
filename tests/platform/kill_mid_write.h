#pragma once

// Runs the store writer and kills it with SIGKILL at a random moment, for the
// suites that check what a store keeps when its process dies mid-write.

#include <QString>

namespace killtest {

// Kills per row, each on the file the previous one left behind.
inline constexpr int kRounds = 6;

// The rows of a kill test: sizes of the values written.
void addValueSizeRows();

// Starts the writer ("key-value" or "preferences") on the file with numbers
// from firstSeq, waits for its first finished write, lets it go on for a
// random while and kills it. *lastDone is the number of the last write it
// reported finished. Fails the running test on trouble.
void runWriterAndKill(
    const QString &kind, const QString &file, qint64 firstSeq, int valueBytes, qint64 *lastDone);

// SQLite's own verdict on the file ("ok" when sound).
QString integrityCheck(const QString &file);

} // namespace killtest
