#pragma once

#include <mutex>

namespace kevora {

class MpvCore;
class VideoSurface;

/// How the render thread and mpv's threads reach a video surface on the UI thread. Calls are
/// posted to the surface and stop, safely, once the surface has detached itself.
class VideoSurfaceBridge {
public:
    explicit VideoSurfaceBridge(VideoSurface* surface)
        : m_surface(surface) {}

    /// UI thread, from the surface's destructor: nothing reaches the surface afterwards.
    void detach();

    /// Any thread: mpv has something new to draw.
    void requestUpdate();
    /// Render thread: a render context for `core` exists now.
    void renderContextCreated(const MpvCore* core);
    /// Render thread: the render context for `core` is gone.
    void renderContextFreed(const MpvCore* core);
    /// Render thread: a new video frame was drawn.
    void frameRendered();

private:
    template <typename Call>
    void post(Call call);

    std::mutex m_mutex;
    VideoSurface* m_surface;
};

} // namespace kevora
