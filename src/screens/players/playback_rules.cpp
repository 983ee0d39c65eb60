/*
 * Stateless sums on playback times: what leaving a title does with its resume point, whether to
 * offer one, where a seek may land and how a time reads.
 */
#include "playback_rules.h"

#include "utils/video_player_helper.h"

#include <algorithm>

namespace PlaybackRules {

ExitAction exitAction(std::chrono::milliseconds duration, std::chrono::milliseconds position,
                      double removeFrom, double saveFrom)
{
    if (duration.count() == 0 || position.count() == 0)
        return ExitAction::Nothing;
    const std::optional<double> progress = VideoPlayerHelper::progressPercent(duration, position);
    if (!progress)
        return ExitAction::Nothing;
    // Removal is tested first: with limits of 90 and 5, 95 percent removes the point, 50 saves it
    // and 3 does nothing.
    if (*progress >= removeFrom)
        return ExitAction::RemoveResumePoint;
    if (*progress >= saveFrom)
        return ExitAction::SaveResumePoint;
    return ExitAction::Nothing;
}

bool offersResume(const std::optional<std::chrono::seconds> &saved, std::chrono::seconds threshold)
{
    return saved && *saved > threshold;
}

double clampedSeekTarget(double seconds, double duration)
{
    // std::clamp needs an upper bound not below 0, so an unknown duration is handled apart.
    if (duration <= 0)
        return std::max(0.0, seconds);
    return std::clamp(seconds, 0.0, duration);
}

QString clockText(std::chrono::seconds time)
{
    // A negative time reads 00:00.
    const qint64 total = std::max<qint64>(0, time.count());
    const qint64 hours = total / 3600;
    const QString minutes = QStringLiteral("%1").arg(total / 60 % 60, 2, 10, QLatin1Char('0'));
    const QString secs = QStringLiteral("%1").arg(total % 60, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, secs);
    return minutes + QLatin1Char(':') + secs;
}

} // namespace PlaybackRules
