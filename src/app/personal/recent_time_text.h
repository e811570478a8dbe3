#pragma once

#include <QString>
#include <cstdint>

namespace kevora {

/// When a recent stream was started, as its row shows it: day/month, two spaces, then the 24-hour
/// time, in the computer's local time zone ("5/3  09:07"). `at` is in milliseconds since the Unix
/// epoch; 0 (an entry stored without a time) is the epoch itself.
QString recentTimeText(std::int64_t at);

} // namespace kevora
