#pragma once

#include "media/playback/player.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QQuickWindow>
#include <memory>

struct mpv_render_context;

namespace kevora {

class MpvCore;
class VideoSurfaceBridge;

/// The render thread's side of a video surface: owns the mpv render contexts, made while the
/// OpenGL context is current and freed there, and draws mpv's frames into the surface's
/// framebuffer. It holds the cores, so each core outlives its render context. A player that
/// steps through channels keeps a spare core: its render context is made ahead, so that the next
/// stream may start on it at once.
///
/// Freeing a render context waits until mpv's core has taken its video output down, which takes
/// a few hundred milliseconds after a stop. A context let go while the scene is synchronised
/// (the player went away, or the surface did) is therefore freed when the window next renders,
/// after the UI thread has been let go.
class VideoSurfaceRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit VideoSurfaceRenderer(std::shared_ptr<VideoSurfaceBridge> bridge);
    ~VideoSurfaceRenderer() override;

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override;
    void synchronize(QQuickFramebufferObject* item) override;
    void render() override;

private:
    /// A core and the render context made for it on this thread.
    struct DrawnCore {
        std::shared_ptr<MpvCore> core;
        mpv_render_context* context = nullptr;
    };

    void createRenderContext(DrawnCore& drawn);
    /// Hands the render context to the window, to be freed outside the synchronisation, and lets
    /// go of the core.
    void retire(DrawnCore& drawn);

    std::shared_ptr<VideoSurfaceBridge> m_bridge;
    QPointer<QQuickWindow> m_window;
    DrawnCore m_current; ///< the core whose frames are drawn
    DrawnCore m_spare;   ///< the one the player may switch to next: its context is made, not drawn
    /// Whether the new stream's first frame has been drawn while the surface is still blank.
    bool isRevealed() const;

    bool m_blank = false;            ///< draw black over what mpv draws (see VideoSurface::isBlank)
    bool m_countNextPicture = false; ///< the first picture after blanking counts as a frame
    Player::LoadedFile m_revealable; ///< see VideoSurface::revealableLoad
    quint64 m_revealed = 0;          ///< the load whose first new frame was drawn while blank
};

} // namespace kevora
