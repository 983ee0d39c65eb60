/*
 * Turns a job's metadata text and status into the strings and colours one list item shows.
 * DownloadItemMetadata::read parses the JSON into a plain struct, pulling the fields through a
 * FieldReader that remembers its first failure. The functions in downloaditem then work on that
 * struct, the job's status or its progress. They keep no state, so they can be called in any order
 * once the struct has been read.
 */
#include "download_item_text.h"

#include "platform/download_job.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Reads the fields one after the other; the first of the wrong type stops it.
class FieldReader
{
public:
    // The object is held by value, so the temporary that document.object() returns can be passed
    // in.
    explicit FieldReader(const QJsonObject &object) : m_object(object) { }

    // False means the reading has ended, not that the key is missing: an absent or null field
    // returns true and leaves both outputs as they were. So "overview": null goes on to the next
    // field, while "overview": 5 ends the reading.
    bool text(const char *key, QString &into, bool *present = nullptr)
    {
        if (m_stopped)
            return false;
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return true;
        if (!value.isString())
            return stop();
        into = value.toString();
        if (present)
            *present = true;
        return true;
    }

    bool integer(const char *key, std::optional<int> &into)
    {
        if (m_stopped)
            return false;
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return true;
        // JSON has a single number type, so whole values are told apart by floor: 5 and 5.0 are
        // accepted as 5, 5.5 ends the reading.
        const double number = value.toDouble(std::nan(""));
        if (!value.isDouble() || std::floor(number) != number)
            return stop();
        into = int(number);
        return true;
    }

    bool texts(const char *key, QStringList &into)
    {
        if (m_stopped)
            return false;
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return true;
        if (!value.isArray())
            return stop();
        // Collected apart from the target, so a list with one wrong entry, such as ["Drama", 7],
        // leaves the target untouched instead of half filled.
        QStringList names;
        for (const QJsonValue &entry : value.toArray()) {
            if (!entry.isString())
                return stop();
            names.append(entry.toString());
        }
        into = names;
        return true;
    }

    // True for a key whose value is null too, so a null "videoQuality" is still chosen over
    // "quality" and the quality stays empty.
    bool has(const char *key) const { return m_object.contains(QLatin1String(key)); }

private:
    bool stop()
    {
        m_stopped = true;
        return false;
    }

    QJsonObject m_object;
    bool m_stopped = false;
};

} // namespace

DownloadItemMetadata DownloadItemMetadata::read(const QString &metaData)
{
    DownloadItemMetadata meta;
    if (metaData.isEmpty())
        return meta;
    const QJsonDocument document = QJsonDocument::fromJson(metaData.toUtf8());
    // Text that isn't JSON, or whose top level is an array, yields the empty defaults; title()
    // then falls back to the job's display name.
    if (!document.isObject())
        return meta;
    // The && chain fixes the order, and moving a field changes what survives a bad one. With
    // "seasonNumber": "1" both titles are already read, so the item still counts as an episode,
    // but its numbers, quality and genres stay empty.
    FieldReader fields(document.object());
    (void)(fields.text("thumbnail", meta.thumbnail)
            && fields.text("overview", meta.overview)
            && fields.text("seriesTitle", meta.seriesTitle, &meta.hasSeriesTitle)
            && fields.text("episodeTitle", meta.episodeTitle, &meta.hasEpisodeTitle)
            && fields.integer("seasonNumber", meta.seasonNumber)
            && fields.integer("episodeNumber", meta.episodeNumber)
            && fields.text(fields.has("videoQuality") ? "videoQuality" : "quality", meta.quality)
            && fields.text("contentTitle", meta.contentTitle)
            && fields.text("releaseYear", meta.releaseYear)
            && fields.text("rating", meta.rating)
            && fields.texts("genres", meta.genres));
    return meta;
}

namespace downloaditem {

bool isEpisode(const DownloadItemMetadata &meta)
{
    // Goes by the presence flags, not the texts, so a title delivered as an empty string still
    // counts.
    return meta.hasSeriesTitle && meta.hasEpisodeTitle;
}

QString title(const DownloadJob &job, const DownloadItemMetadata &meta)
{
    if (isEpisode(meta))
        return meta.seriesTitle;
    return meta.contentTitle.isEmpty() ? job.displayName : meta.contentTitle;
}

QString episodeLine(const DownloadItemMetadata &meta)
{
    if (!isEpisode(meta))
        return {};
    // Two is the least width: 5 gives "05", 12 stays "12" and 123 stays "123". A missing number
    // gives nothing, so the line then reads "SE05 - Pilot".
    const auto twoDigits = [](const std::optional<int> &number) {
        return number ? QStringLiteral("%1").arg(*number, 2, 10, QLatin1Char('0')) : QString();
    };
    // The three texts go in through one arg call, so a "%1" inside an episode title isn't taken
    // for a placeholder.
    return QStringLiteral("S%1E%2 - %3").arg(twoDigits(meta.seasonNumber), twoDigits(meta.episodeNumber), meta.episodeTitle);
}

QString chipText(DownloadJobStatus status)
{
    // A running item shows its progress instead.
    return status == DownloadJobStatus::running ? QString() : downloadstatus::displayText(status);
}

QColor chipColor(DownloadJobStatus status)
{
    // The cases that only break share the red after the switch.
    switch (status) {
    case DownloadJobStatus::enqueued:
        return QColor(0xFFC107); // amber
    case DownloadJobStatus::running:
        return QColor(0x2196F3); // blue
    case DownloadJobStatus::complete:
        return QColor(0x4CAF50); // green
    case DownloadJobStatus::waitingToRetry:
        return QColor(0x9C27B0); // purple
    case DownloadJobStatus::paused:
        return QColor(0xFF9800); // orange
    case DownloadJobStatus::notFound:
    case DownloadJobStatus::failed:
    case DownloadJobStatus::canceled:
        break;
    }
    return QColor(0xF44336); // red
}

QColor ringColor(DownloadJobStatus status)
{
    switch (status) {
    case DownloadJobStatus::enqueued:
        return QColor(0xFFA000); // amber 700
    case DownloadJobStatus::running:
        return QColor(0x448AFF); // blue accent
    case DownloadJobStatus::complete:
        return QColor(0x43A047); // green 600
    case DownloadJobStatus::waitingToRetry:
        return QColor(0x8E24AA); // purple 600
    case DownloadJobStatus::paused:
        return QColor(0xFB8C00); // orange 600
    case DownloadJobStatus::notFound:
    case DownloadJobStatus::failed:
    case DownloadJobStatus::canceled:
        break;
    }
    return QColor(0xFF5252); // red accent
}

// Progress above 1 is capped, so 1.2 still reads "100%".
QString percentText(double progress, DownloadJobStatus status)
{
    if (progress < 0)
        return downloadstatus::displayText(status);
    // Whole percent, cut (0.374 is 37%); the small term keeps 0.29 at 29.
    return QString::number(int(std::floor(std::min(progress, 1.0) * 100 + 1e-9))) + QLatin1Char('%');
}

// Capped like percentText, so the ring is full exactly when the text has reached its cap.
double ringFraction(double progress)
{
    return progress < 0 ? 0.0 : std::min(progress, 1.0);
}

} // namespace downloaditem
