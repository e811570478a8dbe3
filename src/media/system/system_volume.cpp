/*
 * Holds one level and mute flag for the process and signals only real changes.
 */
#include "media/system/system_volume.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

namespace kevora {

SystemVolume* SystemVolume::instance() {
    // Turns null when the application object deletes its child, so no dangling pointer is
    // returned.
    static QPointer<SystemVolume> instance;
    if (!instance)
        instance = new SystemVolume(QCoreApplication::instance());
    return instance;
}

void SystemVolume::setVolume(int volume) {
    volume = std::clamp(volume, 0, 100);
    // Comes before the equality check: setting 100 at 100 still ends muting.
    if (volume > 0)
        setMuted(false);
    if (volume == m_volume)
        return;
    m_volume = volume;
    Q_EMIT volumeChanged();
}

void SystemVolume::setMuted(bool muted) {
    if (muted == m_muted)
        return;
    m_muted = muted;
    Q_EMIT mutedChanged();
}

void SystemVolume::adjust(int step) {
    setVolume(m_volume + step);
}

} // namespace kevora
