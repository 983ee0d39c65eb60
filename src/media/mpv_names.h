#pragma once

// Every name the media layer passes to libmpv, in one place, so that a typo
// is a compile error instead of a silently unobserved property.
namespace mpvnames {

// Properties the player observes.
inline constexpr char kPause[] = "pause";
inline constexpr char kTimePos[] = "time-pos";
inline constexpr char kDuration[] = "duration";
inline constexpr char kVolume[] = "volume";
inline constexpr char kSpeed[] = "speed";
inline constexpr char kPausedForCache[] = "paused-for-cache";
inline constexpr char kEofReached[] = "eof-reached";

// Options and properties the player sets.
inline constexpr char kHttpHeaderFields[] = "http-header-fields";
inline constexpr char kVideoTimingOffset[] = "video-timing-offset";

// Commands.
inline constexpr char kLoadFile[] = "loadfile";
inline constexpr char kSeek[] = "seek";
inline constexpr char kSeekAbsolute[] = "absolute";
inline constexpr char kStop[] = "stop";

// The video output that hands frames to a render context.
inline constexpr char kRenderVideoOutput[] = "libmpv";

// The engine reports warnings and errors only: more verbose levels echo
// option values, the Authorization header among them.
inline constexpr char kLogLevel[] = "warn";

} // namespace mpvnames
