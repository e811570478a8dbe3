/*
 * Null-terminated names as inline constants, which can be passed directly as the `const char*`
 * that MpvController::setProperty and observe take.
 */
#pragma once

// The mpv properties, commands and option values this library uses, spelled once.
namespace kevora::mpv {

namespace property {
inline constexpr char timePos[] = "time-pos";
inline constexpr char duration[] = "duration";
inline constexpr char pause[] = "pause";
inline constexpr char volume[] = "volume";
inline constexpr char mute[] = "mute";
inline constexpr char seekable[] = "seekable";
inline constexpr char pausedForCache[] = "paused-for-cache";
// True whenever playback is not advancing, paused included, unlike `idle-active`, which means no
// file is loaded.
inline constexpr char coreIdle[] = "core-idle";
inline constexpr char subScale[] = "sub-scale";
inline constexpr char currentAudioOutput[] = "current-ao";
// A comma-separated list tried in order, such as "pulse,alsa"; `current-ao` names the one opened.
inline constexpr char audioOutputs[] = "ao";
inline constexpr char trackList[] = "track-list";
inline constexpr char audioTrack[] = "aid";
inline constexpr char subtitleTrack[] = "sid";
inline constexpr char start[] = "start";
} // namespace property

namespace command {
// Completes before the file is open; success or failure arrives later as an event.
inline constexpr char loadFile[] = "loadfile";
inline constexpr char stop[] = "stop";
inline constexpr char seek[] = "seek";
} // namespace command

} // namespace kevora::mpv
