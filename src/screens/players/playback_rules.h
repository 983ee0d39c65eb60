#pragma once

#include <QString>

#include <chrono>
#include <optional>

// The thresholds the players apply to positions, in whole seconds.
namespace PlaybackRules {

enum class ExitAction { Nothing, RemoveResumePoint, SaveResumePoint };

// What leaving a title does with its resume point: removed from `removeFrom`
// percent on, else saved from `saveFrom` percent on. Nothing while the
// position or the duration is still zero.
ExitAction exitAction(std::chrono::milliseconds duration, std::chrono::milliseconds position,
                      double removeFrom, double saveFrom);

// A resume point is offered only when it lies beyond `threshold`.
bool offersResume(const std::optional<std::chrono::seconds> &saved, std::chrono::seconds threshold);

// A seek target inside the stream: from 0 to the duration once it is known.
double clampedSeekTarget(double seconds, double duration);

// The players' time labels: "05:07" below an hour, "1:05:07" from one on.
QString clockText(std::chrono::seconds time);

} // namespace PlaybackRules
