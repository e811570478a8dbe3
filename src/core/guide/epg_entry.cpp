#include "core/guide/epg_entry.h"

#include <chrono>

namespace kevora {

QDateTime GuideTime::toDateTime() const {
    // Whole milliseconds toward minus infinity, so that an instant before 1970 with a fraction
    // does not round up into the next millisecond.
    std::int64_t milliseconds = microsecondsSinceEpoch / 1000;
    if (microsecondsSinceEpoch % 1000 < 0)
        --milliseconds;
    return QDateTime::fromMSecsSinceEpoch(milliseconds, isUtc ? Qt::UTC : Qt::LocalTime);
}

bool EpgEntry::isNow() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return isNowAt(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

bool EpgEntry::isNowAt(std::int64_t microsecondsSinceEpoch) const {
    return start && end && start->microsecondsSinceEpoch < microsecondsSinceEpoch &&
           microsecondsSinceEpoch < end->microsecondsSinceEpoch;
}

} // namespace kevora
