#pragma once

#include "platform/download_job.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// What an item of the downloads screen shows of a job's metadata text. The
// fields are read in a fixed order; a field of the wrong type ends the
// reading, so the fields before it keep their values and the rest stay empty.
struct DownloadItemMetadata
{
    QString thumbnail;
    QString overview;
    QString seriesTitle;
    QString episodeTitle;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    QString quality;
    QString contentTitle;
    QString releaseYear;
    QString rating;
    QStringList genres;
    bool hasSeriesTitle = false;
    bool hasEpisodeTitle = false;

    static DownloadItemMetadata read(const QString &metaData);
};

namespace downloaditem {

// The bold first line: the series title for an episode, else the content
// title, else the job's display name.
QString title(const DownloadJob &job, const DownloadItemMetadata &meta);
// "S01E05 - Pilot" for an episode (both titles present), else empty.
QString episodeLine(const DownloadItemMetadata &meta);
bool isEpisode(const DownloadItemMetadata &meta);

// The chip's text and colour, and the ring's and icon's colour.
QString chipText(DownloadJobStatus status);
QColor chipColor(DownloadJobStatus status);
QColor ringColor(DownloadJobStatus status);

// The percentage inside the ring ("37%"). A negative progress is one of the
// downloader's status codes, not a fraction: the status text stands there.
QString percentText(double progress, DownloadJobStatus status);
// The fraction the ring draws: nothing for a code below zero.
double ringFraction(double progress);

} // namespace downloaditem
