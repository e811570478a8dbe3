#pragma once

#include "media/media_export.h"
#include "media/playback/player.h"
#include "media/video/video_controller.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <memory>

namespace kevora {

class MpvCore;
class VideoSurfaceBridge;

/// Draws the frames of a video controller's player with the mpv render API (OpenGL). The render
/// context lives on the render thread; the picture is black while there is nothing to draw.
class KEVORA_MEDIA_EXPORT VideoSurface : public QQuickFramebufferObject {
    Q_OBJECT
    Q_PROPERTY(kevora::VideoController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(int framesRendered READ framesRendered NOTIFY framesRenderedChanged)
public:
    explicit VideoSurface(QQuickItem* parent = nullptr);
    ~VideoSurface() override;

    VideoController* controller() const { return m_controller; }
    void setController(VideoController* controller);
    /// Video frames drawn so far.
    int framesRendered() const { return m_framesRendered; }

    Renderer* createRenderer() const override;

    /// For the renderer, while the UI thread waits for the scene to be synchronised.
    const std::shared_ptr<MpvCore>& coreToDraw() const { return m_core; }
    /// The core the player may switch to next, to make a render context for ahead; may be null.
    const std::shared_ptr<MpvCore>& spareCoreToDraw() const { return m_spareCore; }
    /// Whether to show black instead of mpv's picture: a player that has shown a picture and is
    /// opening another stream, or failed, shows nothing of the last one.
    bool isBlank() const { return m_blank; }
    /// While blank for another stream that mpv has loaded: the load whose first new frame the
    /// renderer may show at once, without waiting for the player to say it plays.
    Player::LoadedFile revealableLoad() const;
    const std::shared_ptr<VideoSurfaceBridge>& bridge() const { return m_bridge; }

    void onRenderContextCreated(const MpvCore* core);
    void onRenderContextFreed(const MpvCore* core);
    void onFrameRendered();

Q_SIGNALS:
    void controllerChanged();
    void framesRenderedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void refreshCore();
    void updateBlank();
    void updateDevicePixelRatio();

    QPointer<VideoController> m_controller;
    QMetaObject::Connection m_coreConnection;
    std::shared_ptr<MpvCore> m_core;
    std::shared_ptr<MpvCore> m_spareCore;
    std::shared_ptr<VideoSurfaceBridge> m_bridge;
    int m_framesRendered = 0;
    bool m_blank = false;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_loadedConnection;
    QMetaObject::Connection m_spareConnection;
};

} // namespace kevora
