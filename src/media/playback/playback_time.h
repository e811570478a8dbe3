#pragma once

#include "media/media_export.h"

#include <QString>

namespace kevora {

/// "m:ss" below an hour, "h:mm:ss" from an hour on; "0:00" for what is not a time.
KEVORA_MEDIA_EXPORT QString formatPlaybackTime(double seconds);

} // namespace kevora
