#pragma once

#include "core/guide/epg_entry.h"

#include <QString>
#include <optional>
#include <string_view>

namespace kevora {

/// Reads a guide time: an ISO 8601 date with an optional time of day and zone ("2024-03-01",
/// "2024-03-01 20:15:00", "2024-03-01T20:15:00.5+01:00"), its first blank standing for "T";
/// failing that, an integer count of seconds since 1970. A zone gives a UTC time, no zone a
/// local time; seconds give a local time. None when the text is neither.
std::optional<GuideTime> readGuideTime(std::string_view text);

/// Reads a Unix time stamp (whole seconds since 1970 UTC, as text) as panels send it beside the
/// wall-clock texts; none when the text is not such an integer. The time is shown in local time.
std::optional<GuideTime> readGuideTimestamp(std::string_view text);

/// The time of day the guide shows: hour and minute ("HH:MM", 24-hour clock, two digits each) of
/// the instant in this machine's time zone, whatever zone the server wrote its text in; empty
/// for none.
QString guideClockText(const std::optional<GuideTime>& time);

} // namespace kevora
