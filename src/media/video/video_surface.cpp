/*
 * Connects the player's cores to the renderer that draws them. Player signals refresh the two core
 * pointers and the blank flag, and update() schedules a repaint in which the renderer can read
 * them. In return, the render context and frame callbacks tell the controller which core can be
 * drawn and count the frames. That count and the player's state together decide when the last
 * picture is covered with black.
 */
#include "media/video/video_surface.h"

#include "media/playback/player.h"
#include "media/video/video_controller.h"
#include "media/video/video_surface_bridge.h"
#include "media/video/video_surface_renderer.h"

#include <QQuickWindow>

namespace kevora {

VideoSurface::VideoSurface(QQuickItem* parent)
    : QQuickFramebufferObject(parent)
    , m_bridge(std::make_shared<VideoSurfaceBridge>(this)) {
    setMirrorVertically(false);
    setTextureFollowsItemSize(true);
}

VideoSurface::~VideoSurface() {
    // The renderer is handed the shared bridge as well, so the bridge may live on after this item.
    m_bridge->detach();
}

void VideoSurface::setController(VideoController* controller) {
    if (controller == m_controller)
        return;
    disconnect(m_coreConnection);
    disconnect(m_stateConnection);
    disconnect(m_loadedConnection);
    disconnect(m_spareConnection);
    // Must run while m_controller and m_core still name the old pair; refreshCore() below replaces
    // the core.
    if (m_controller && m_core)
        m_controller->detachOutput(m_core.get());
    m_controller = controller;
    if (m_controller && m_controller->player()) {
        m_coreConnection =
            connect(m_controller->player(), &Player::coreChanged, this, &VideoSurface::refreshCore);
        m_stateConnection = connect(m_controller->player(), &Player::stateChanged, this,
                                    &VideoSurface::updateBlank);
        m_spareConnection = connect(m_controller->player(), &Player::spareCoreChanged, this,
                                    &VideoSurface::refreshCore);
        m_loadedConnection =
            connect(m_controller->player(), &Player::openingFileLoadedChanged, this, [this] {
                // The blank flag itself doesn't change when a file loads, so without this repaint
                // the renderer would not be prompted to read revealableLoad().
                if (m_blank)
                    update();
            });
    }
    refreshCore();
    updateDevicePixelRatio();
    Q_EMIT controllerChanged();
}

QQuickFramebufferObject::Renderer* VideoSurface::createRenderer() const {
    return new VideoSurfaceRenderer(m_bridge);
}

Player::LoadedFile VideoSurface::revealableLoad() const {
    const Player* player = m_controller ? m_controller->player() : nullptr;
    // A default LoadedFile means there is nothing to reveal early.
    return m_blank && player ? player->openingFileLoaded() : Player::LoadedFile{};
}

void VideoSurface::onRenderContextCreated(const MpvCore* core) {
    if (m_controller)
        m_controller->attachOutput(core);
}

void VideoSurface::onRenderContextFreed(const MpvCore* core) {
    if (m_controller)
        m_controller->detachOutput(core);
}

void VideoSurface::onFrameRendered() {
    // Counted first, because updateBlank() never covers anything while the count is 0.
    ++m_framesRendered;
    updateBlank();
    Q_EMIT framesRenderedChanged();
}

void VideoSurface::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickFramebufferObject::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        updateDevicePixelRatio();
}

void VideoSurface::refreshCore() {
    Player* player = m_controller ? m_controller->player() : nullptr;
    m_core = player ? player->core() : nullptr;
    m_spareCore = player ? player->spareCore() : nullptr;
    update();
}

// After a picture has been shown, Opening with load 0 turns blank on. When the load becomes
// nonzero, m_blank itself keeps it on until the state leaves Opening for something other than
// Failed. Without a player the state is Idle, so `player` is not dereferenced.
void VideoSurface::updateBlank() {
    const Player* player = m_controller ? m_controller->player() : nullptr;
    const Player::State state = player ? player->state() : Player::State::Idle;
    // A picture counted while the next stream is opening and not even loaded is one of the last
    // stream's, whose count came in late: it is covered too.
    const bool replacing =
        m_framesRendered > 0 &&
        (state == Player::State::Failed ||
         (state == Player::State::Opening && (m_blank || player->openingFileLoaded().load == 0)));
    if (replacing == m_blank)
        return;
    m_blank = replacing;
    update();
}

// Runs both on a new controller and on a scene or ratio change, so whichever of controller and
// window arrives last delivers the ratio.
void VideoSurface::updateDevicePixelRatio() {
    if (m_controller && window())
        m_controller->setDevicePixelRatio(window()->effectiveDevicePixelRatio());
}

} // namespace kevora
