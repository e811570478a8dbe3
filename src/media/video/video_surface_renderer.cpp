#include "media/video/video_surface_renderer.h"

#include "media/mpv/mpv_api.h"
#include "media/mpv/mpv_core.h"
#include "media/video/video_surface.h"
#include "media/video/video_surface_bridge.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <mpv/render_gl.h>
#include <thread>

namespace kevora {

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

void onMpvUpdate(void* bridge) {
    static_cast<VideoSurfaceBridge*>(bridge)->requestUpdate();
}

/// Whether the core has taken its video output down, as it does once stopped and idle. Freeing a
/// render context before that waits for the core to do it.
bool outputDown(const MpvCore& core) {
    int idle = 0;
    int configured = 1;
    const MpvApi& api = core.api();
    return api.getProperty(core.handle(), "idle-active", MPV_FORMAT_FLAG, &idle) >= 0 && idle &&
           api.getProperty(core.handle(), "vo-configured", MPV_FORMAT_FLAG, &configured) >= 0 &&
           !configured;
}

/// A render context no surface draws any more, with the core it was made for. Freed once, on the
/// render thread with the OpenGL context current: at the first frame the window renders after
/// the core has taken its video output down (a worker watches for that), so that freeing it is
/// quick; or when the window's scene graph goes away (closing the window), whichever comes first.
class RetiredRenderContext {
public:
    RetiredRenderContext(mpv_render_context* context, std::shared_ptr<MpvCore> core,
                         std::shared_ptr<VideoSurfaceBridge> bridge)
        : m_context(context)
        , m_core(std::move(core))
        , m_bridge(std::move(bridge)) {}

    ~RetiredRenderContext() {
        // Never freed (the window went without a last frame): the core must not be destroyed
        // before its render context, so it stays, stopped, for the rest of the process.
        if (m_context)
            new std::shared_ptr<MpvCore>(std::move(m_core));
    }

    RetiredRenderContext(const RetiredRenderContext&) = delete;
    RetiredRenderContext& operator=(const RetiredRenderContext&) = delete;

    /// Frees it now; the OpenGL context must be current.
    void free() {
        if (!m_context)
            return;
        QObject::disconnect(m_rendering);
        QObject::disconnect(m_invalidated);
        const MpvApi& api = m_core->api();
        api.renderContextFree(std::exchange(m_context, nullptr));
        QQuickOpenGLUtils::resetOpenGLState();
        m_bridge->renderContextFreed(m_core.get());
        m_core.reset();
    }

    /// Frees it when `window` renders after the core's video output is down, or when the window
    /// loses its scene graph.
    static void hand(QQuickWindow* window, std::unique_ptr<RetiredRenderContext> retired) {
        const std::shared_ptr<RetiredRenderContext> shared(std::move(retired));
        shared->m_rendering = QObject::connect(
            window, &QQuickWindow::beforeRendering, window,
            [shared] {
                if (shared->m_outputDown)
                    shared->free();
            },
            Qt::DirectConnection);
        shared->m_invalidated = QObject::connect(
            window, &QQuickWindow::sceneGraphInvalidated, window, [shared] { shared->free(); },
            Qt::DirectConnection);
        const std::weak_ptr<RetiredRenderContext> watched = shared;
        const QPointer<QQuickWindow> target = window;
        QThreadPool::globalInstance()->start([watched, target, core = shared->m_core] {
            using namespace std::chrono_literals;
            // A core that was not stopped (another player took the surface) keeps its output:
            // after a while the context is freed anyway, waiting for the core then.
            const auto deadline = std::chrono::steady_clock::now() + 3s;
            while (!outputDown(*core) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(10ms);
            if (const auto waiting = watched.lock())
                waiting->m_outputDown = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [target] {
                if (target)
                    target->update();
            });
        });
    }

private:
    mpv_render_context* m_context;
    std::shared_ptr<MpvCore> m_core;
    std::shared_ptr<VideoSurfaceBridge> m_bridge;
    QMetaObject::Connection m_rendering;
    QMetaObject::Connection m_invalidated;
    std::atomic<bool> m_outputDown{false};
};

} // namespace

VideoSurfaceRenderer::VideoSurfaceRenderer(std::shared_ptr<VideoSurfaceBridge> bridge)
    : m_bridge(std::move(bridge)) {}

VideoSurfaceRenderer::~VideoSurfaceRenderer() {
    retire(m_current);
    retire(m_spare);
}

QOpenGLFramebufferObject* VideoSurfaceRenderer::createFramebufferObject(const QSize& size) {
    createRenderContext(m_current);
    return new QOpenGLFramebufferObject(size);
}

void VideoSurfaceRenderer::synchronize(QQuickFramebufferObject* item) {
    const auto* surface = static_cast<VideoSurface*>(item);
    m_window = surface->window();
    const bool blank = surface->isBlank();
    // A picture already shown while blank was counted then.
    if (m_blank && !blank)
        m_countNextPicture = !isRevealed();
    m_blank = blank;
    m_revealable = surface->revealableLoad();
    const std::shared_ptr<MpvCore>& core = surface->coreToDraw();
    if (core != m_current.core) {
        retire(m_current);
        // The spare the player has switched to comes with its render context made already.
        if (core && core == m_spare.core)
            std::swap(m_current, m_spare);
        else
            m_current.core = core;
        m_revealed = 0;
    }
    const std::shared_ptr<MpvCore>& spare = surface->spareCoreToDraw();
    if (spare != m_spare.core) {
        retire(m_spare);
        m_spare.core = spare;
    }
}

bool VideoSurfaceRenderer::isRevealed() const {
    return m_revealable.load != 0 && m_revealed == m_revealable.load;
}

void VideoSurfaceRenderer::render() {
    createRenderContext(m_current);
    createRenderContext(m_spare);
    QOpenGLFramebufferObject* target = framebufferObject();
    mpv_render_context* const context = m_current.context;
    if (!context) {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const MpvApi& api = m_current.core->api();
    const bool newFrame = (api.renderContextUpdate(context) & MPV_RENDER_UPDATE_FRAME) != 0;
    mpv_render_frame_info next{};
    api.renderContextGetInfo(context, {MPV_RENDER_PARAM_NEXT_FRAME_INFO, &next});

    mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(), 0};
    // The framebuffer's texture is used upright as OpenGL lays it out, and Qt Quick keeps the
    // frame pace: mpv must not wait for a frame's display time here.
    int flipY = 0;
    int blockForTargetTime = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    const bool present = (next.flags & MPV_RENDER_FRAME_INFO_PRESENT) != 0;
    const bool videoFrame = present && !(next.flags & MPV_RENDER_FRAME_INFO_REDRAW);
    // While blank for a stream mpv has loaded, its first new frame lifts the cover as it is
    // drawn. Until the new file is loaded mpv only redraws the last picture it has; a new frame
    // of the last file would be meant for a moment before the news of the load.
    if (m_blank && !isRevealed() && m_revealable.load != 0 && newFrame && videoFrame &&
        next.target_time >= m_revealable.loadedAtUs) {
        m_revealed = m_revealable.load;
        m_countNextPicture = false;
    }
    const bool black = m_blank && !isRevealed();
    // mpv is drawn into also while blank: it waits for each of its frames to be drawn.
    api.renderContextRender(context, params);
    QQuickOpenGLUtils::resetOpenGLState();
    if (black) {
        target->bind();
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        QQuickOpenGLUtils::resetOpenGLState();
        return;
    }

    if ((newFrame && videoFrame) || (m_countNextPicture && present)) {
        m_countNextPicture = false;
        m_bridge->frameRendered();
    }
}

void VideoSurfaceRenderer::createRenderContext(DrawnCore& drawn) {
    if (drawn.context || !drawn.core)
        return;
    mpv_opengl_init_params glInit{&procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr}};
    const MpvApi& api = drawn.core->api();
    if (api.renderContextCreate(&drawn.context, drawn.core->handle(), params) < 0) {
        drawn.context = nullptr;
        return;
    }
    api.renderContextSetUpdateCallback(drawn.context, &onMpvUpdate, m_bridge.get());
    QQuickOpenGLUtils::resetOpenGLState();
    m_bridge->renderContextCreated(drawn.core.get());
}

void VideoSurfaceRenderer::retire(DrawnCore& drawn) {
    if (drawn.context) {
        const MpvApi& api = drawn.core->api();
        api.renderContextSetUpdateCallback(drawn.context, nullptr, nullptr);
        auto retired = std::make_unique<RetiredRenderContext>(std::exchange(drawn.context, nullptr),
                                                              drawn.core, m_bridge);
        if (m_window)
            RetiredRenderContext::hand(m_window, std::move(retired));
        else
            retired->free();
    }
    drawn.core.reset();
}

} // namespace kevora
