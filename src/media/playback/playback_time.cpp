/*
 * Drops the fraction of a playback time and splits the whole seconds into clock fields by integer
 * division.
 */
#include "media/playback/playback_time.h"

#include <cmath>

namespace kevora {

QString formatPlaybackTime(double seconds) {
    // NaN and infinity must be caught before the cast, which is undefined for them.
    const qint64 total = std::isfinite(seconds) && seconds > 0 ? qint64(std::floor(seconds)) : 0;
    const qint64 hours = total / 3600;
    const qint64 minutes = total / 60 % 60;
    const QString secs = QString::number(total % 60).rightJustified(2, u'0');
    if (hours == 0)
        return QString::number(minutes) + u':' + secs;
    return QString::number(hours) + u':' + QString::number(minutes).rightJustified(2, u'0') + u':' +
           secs;
}

} // namespace kevora
