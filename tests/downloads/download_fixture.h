#pragma once

// What the download suites share: the local back end serving a media folder
// of the suite's own, files of random bytes in it, and jobs that fetch them.

#include "local_backend.h"

#include "platform/download_job.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace downloadtest {

// The folder the suite's media server serves.
QString mediaFolder();
// Starts the back end on mediaFolder(); false when it did not start.
bool startBackend(testsupport::LocalBackend &backend);
// Writes `bytes` random bytes (from `seed`) as mediaFolder()/name.
void writeMediaFile(const QString &name, qint64 bytes, quint32 seed = 1);
QByteArray sha256(const QString &path);

QByteArray basicHeader(const QString &user, const QString &password);
// The download request headers with the media server's credentials.
DownloadHeaders headersFor(const testsupport::LocalBackend &backend);

// A job for mediaUrl/name landing in folder/name.
DownloadJob jobFor(const testsupport::LocalBackend &backend, const QString &name, const QString &folder,
                   int retries = 3);

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()> &condition, int limitMs);

// Everything the file holds, as text (for searching it for a secret).
QByteArray fileBytes(const QString &path);

} // namespace downloadtest
