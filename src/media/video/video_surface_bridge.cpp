#include "media/video/video_surface_bridge.h"

#include "media/video/video_surface.h"

#include <QMetaObject>

namespace kevora {

template <typename Call>
void VideoSurfaceBridge::post(Call call) {
    // Posting under the lock: the surface cannot finish detaching, so it is alive while the
    // event is queued, and Qt drops the event if the surface is deleted before it runs.
    const std::lock_guard lock(m_mutex);
    if (m_surface)
        QMetaObject::invokeMethod(
            m_surface, [surface = m_surface, call] { call(surface); }, Qt::QueuedConnection);
}

void VideoSurfaceBridge::detach() {
    const std::lock_guard lock(m_mutex);
    m_surface = nullptr;
}

void VideoSurfaceBridge::requestUpdate() {
    post([](VideoSurface* surface) { surface->update(); });
}

void VideoSurfaceBridge::renderContextCreated(const MpvCore* core) {
    post([core](VideoSurface* surface) { surface->onRenderContextCreated(core); });
}

void VideoSurfaceBridge::renderContextFreed(const MpvCore* core) {
    post([core](VideoSurface* surface) { surface->onRenderContextFreed(core); });
}

void VideoSurfaceBridge::frameRendered() {
    post([](VideoSurface* surface) { surface->onFrameRendered(); });
}

} // namespace kevora
