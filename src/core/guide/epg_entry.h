#pragma once

#include <QDateTime>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace kevora {

/// A moment of the programme guide: an instant, and whether the server wrote it as a UTC time or
/// as a local one. Two guide times compare by their instants alone; the guide shows every time
/// in this machine's time zone (guideClockText).
struct GuideTime {
    std::int64_t microsecondsSinceEpoch = 0;
    bool isUtc = false;

    /// The moment as a QDateTime in UTC or in local time, as the server wrote it.
    QDateTime toDateTime() const;

    friend bool operator==(const GuideTime& a, const GuideTime& b) {
        return a.microsecondsSinceEpoch == b.microsecondsSinceEpoch;
    }
    friend std::strong_ordering operator<=>(const GuideTime& a, const GuideTime& b) {
        return a.microsecondsSinceEpoch <=> b.microsecondsSinceEpoch;
    }
};

/// One programme of a channel's short guide. Texts are UTF-8.
struct EpgEntry {
    std::string title;
    std::string description;
    std::optional<GuideTime> start;
    std::optional<GuideTime> end;

    /// True while the programme is on air; reads the clock on every call.
    bool isNow() const;
    /// True when `microsecondsSinceEpoch` lies strictly between start and end.
    bool isNowAt(std::int64_t microsecondsSinceEpoch) const;
};

} // namespace kevora
