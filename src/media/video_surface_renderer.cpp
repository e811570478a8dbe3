/*
 * Draws the frames of one mpv core into a Qt Quick framebuffer and reports shown pictures through
 * the bridge. synchronize copies the blank flag and the core from the surface, and render works
 * from those copies. The render context is made on demand, when a framebuffer is created or a
 * frame is drawn, as both run with the OpenGL context current. It is freed when the core changes
 * or the renderer is destroyed, before the core reference is dropped.
 */
#include "media/video_surface_renderer.h"

#include "media/mpv_api.h"
#include "media/mpv_core.h"
#include "media/video_surface.h"
#include "media/video_surface_bridge.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <mpv/render_gl.h>

namespace kevora {

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

void onMpvUpdate(void* bridge) {
    static_cast<VideoSurfaceBridge*>(bridge)->requestUpdate();
}

} // namespace

VideoSurfaceRenderer::VideoSurfaceRenderer(std::shared_ptr<VideoSurfaceBridge> bridge)
    : m_bridge(std::move(bridge)) {}

VideoSurfaceRenderer::~VideoSurfaceRenderer() {
    freeRenderContext();
}

QOpenGLFramebufferObject* VideoSurfaceRenderer::createFramebufferObject(const QSize& size) {
    createRenderContext();
    return new QOpenGLFramebufferObject(size);
}

void VideoSurfaceRenderer::synchronize(QQuickFramebufferObject* item) {
    const auto* surface = static_cast<VideoSurface*>(item);
    const bool blank = surface->isBlank();
    // A paused picture is only redrawn, so videoFrame stays false after blanking ends; with this
    // flag set, its first render with a picture present still reports one frame.
    if (m_blank && !blank)
        m_countNextPicture = true;
    m_blank = blank;
    const std::shared_ptr<MpvCore>& core = surface->coreToDraw();
    if (core == m_core)
        return;
    // The old context goes first: freeing it uses the API of the core still held in m_core.
    freeRenderContext();
    m_core = core;
}

void VideoSurfaceRenderer::render() {
    createRenderContext();
    QOpenGLFramebufferObject* target = framebufferObject();
    if (!m_context) {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const MpvApi& api = m_core->api();
    const bool newFrame = (api.renderContextUpdate(m_context) & MPV_RENDER_UPDATE_FRAME) != 0;
    // Asked before rendering, because it describes the frame that the render call is about to
    // take.
    mpv_render_frame_info next{};
    api.renderContextGetInfo(m_context, {MPV_RENDER_PARAM_NEXT_FRAME_INFO, &next});

    mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(), 0};
    // The framebuffer's texture is used upright as OpenGL lays it out, and Qt Quick keeps the
    // frame pace: mpv must not wait for a frame's display time here.
    int flipY = 0;
    int blockForTargetTime = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    // mpv is drawn into also while blank: it waits for each of its frames to be drawn.
    api.renderContextRender(m_context, params);
    QQuickOpenGLUtils::resetOpenGLState();
    // The target is bound again because mpv and the state reset may leave another framebuffer
    // bound. Returning here keeps covered pictures from being reported and leaves
    // m_countNextPicture as it is.
    if (m_blank) {
        target->bind();
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        QQuickOpenGLUtils::resetOpenGLState();
        return;
    }

    const bool present = (next.flags & MPV_RENDER_FRAME_INFO_PRESENT) != 0;
    const bool videoFrame = present && !(next.flags & MPV_RENDER_FRAME_INFO_REDRAW);
    if ((newFrame && videoFrame) || (m_countNextPicture && present)) {
        m_countNextPicture = false;
        m_bridge->frameRendered();
    }
}

void VideoSurfaceRenderer::createRenderContext() {
    if (m_context || !m_core)
        return;
    mpv_opengl_init_params glInit{&procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr}};
    const MpvApi& api = m_core->api();
    // On failure the context stays null, so this render draws black and the next one tries again.
    if (api.renderContextCreate(&m_context, m_core->handle(), params) < 0) {
        m_context = nullptr;
        return;
    }
    api.renderContextSetUpdateCallback(m_context, &onMpvUpdate, m_bridge.get());
    m_bridge->renderContextCreated(m_core.get());
}

void VideoSurfaceRenderer::freeRenderContext() {
    if (m_context) {
        const MpvApi& api = m_core->api();
        // mpv holds a bare pointer to the bridge, so the callback is removed while m_bridge still
        // keeps that object alive.
        api.renderContextSetUpdateCallback(m_context, nullptr, nullptr);
        api.renderContextFree(m_context);
        m_context = nullptr;
        m_bridge->renderContextFreed(m_core.get());
    }
    m_core.reset();
}

} // namespace kevora
