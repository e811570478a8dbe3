#pragma once

#include "media/media_export.h"

#include <QObject>

namespace kevora {

/// The sound level of the whole application: every player follows it, so a player opened later
/// starts at the level the user chose last.
class KEVORA_MEDIA_EXPORT SystemVolume : public QObject {
    Q_OBJECT
    Q_PROPERTY(int volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ isMuted WRITE setMuted NOTIFY mutedChanged)
public:
    /// The process-wide instance; needs the application object.
    static SystemVolume* instance();

    /// 0 to 100.
    int volume() const { return m_volume; }
    /// Clamped to 0 to 100; a level above 0 ends muting.
    void setVolume(int volume);
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    /// Changes the level by `step`, clamped.
    Q_INVOKABLE void adjust(int step);
    Q_INVOKABLE void toggleMuted() { setMuted(!m_muted); }

Q_SIGNALS:
    void volumeChanged();
    void mutedChanged();

private:
    using QObject::QObject;

    int m_volume = 100;
    bool m_muted = false;
};

} // namespace kevora
