#pragma once

#include <QQuickFramebufferObject>
#include <memory>

struct mpv_render_context;

namespace kevora {

class MpvCore;
class VideoSurfaceBridge;

/// The render thread's side of a video surface: owns the mpv render context, made while the
/// OpenGL context is current and freed there, and draws mpv's frames into the surface's
/// framebuffer. It holds the core, so the core outlives the render context.
class VideoSurfaceRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit VideoSurfaceRenderer(std::shared_ptr<VideoSurfaceBridge> bridge);
    ~VideoSurfaceRenderer() override;

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override;
    void synchronize(QQuickFramebufferObject* item) override;
    void render() override;

private:
    void createRenderContext();
    void freeRenderContext();

    std::shared_ptr<VideoSurfaceBridge> m_bridge;
    std::shared_ptr<MpvCore> m_core;
    mpv_render_context* m_context = nullptr;
    bool m_blank = false;            ///< draw black over what mpv draws (see VideoSurface::isBlank)
    bool m_countNextPicture = false; ///< the first picture after blanking counts as a frame
};

} // namespace kevora
