#pragma once

#include "media/media_export.h"
#include "media/playback/player.h"

#include <QObject>
#include <QPointer>

namespace kevora {

class KeepAwake;

/// Binds a player to a video output and carries the output's fixed behaviour: the picture and
/// subtitle settings, keeping the display awake while playing, pausing when the system suspends
/// or hides the application (never resuming on its own) and following the application's sound
/// level.
class KEVORA_MEDIA_EXPORT VideoController : public QObject {
    Q_OBJECT
    Q_PROPERTY(kevora::Player* player READ player CONSTANT)
    Q_PROPERTY(bool keepingAwake READ isKeepingAwake NOTIFY keepingAwakeChanged)
public:
    /// The default configuration for `player`, which must outlive nothing: a disposed or deleted
    /// player simply leaves the output black.
    explicit VideoController(Player* player, QObject* parent = nullptr);
    ~VideoController() override;

    Player* player() const { return m_player; }
    bool isKeepingAwake() const;

    /// The video output has a render context for `core`; the player's files may load now (or,
    /// for its spare core, once it switches to it).
    void attachOutput(const MpvCore* core);
    /// The video output no longer draws `core`.
    void detachOutput(const MpvCore* core);
    /// Scale of the output's pixels to logical pixels, for sizing subtitles.
    void setDevicePixelRatio(double ratio);

    /// A position or duration as the controls show it.
    Q_INVOKABLE QString formatTime(double seconds) const;

Q_SIGNALS:
    void keepingAwakeChanged();

private:
    bool ownsCore(const MpvCore* core) const;
    void updateKeepAwake();
    void applySystemVolume();
    void onApplicationStateChanged(Qt::ApplicationState state);

    QPointer<Player> m_player;
    KeepAwake* m_keepAwake;
    double m_devicePixelRatio = 0;
};

} // namespace kevora
