#pragma once

#include <QString>

// File operations that survive a crash of the process or the machine: the
// bytes reach the disk before a file takes its final name. Blocking; call them
// off the UI thread (see background_work.h).
namespace durablefile {

// Writes the file's data to the disk.
bool sync(const QString &path);
// Moves `from` to `to`, replacing a file already there, in one step: a reader
// sees either the old file or the whole new one.
bool replace(const QString &from, const QString &to, QString *error = nullptr);
// Makes a rename inside the folder durable (nothing to do on Windows).
void syncFolder(const QString &folder);

} // namespace durablefile
