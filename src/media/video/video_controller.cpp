/*
 * Ties a player to the output that draws it. The constructor sends the fixed picture and subtitle
 * settings, then connects the player's state, the system volume and the application state to slots
 * that push changes on to the player or to the keep-awake request. The video output reports
 * through attachOutput() and detachOutput() which core it can draw. The player is held by a
 * QPointer and may vanish first, so the code checks it before use.
 */
#include "media/video/video_controller.h"

#include "media/mpv/mpv_names.h"
#include "media/playback/playback_time.h"
#include "media/playback/player.h"
#include "media/system/keep_awake.h"
#include "media/system/system_volume.h"

#include <QGuiApplication>

namespace kevora {

namespace {

// The picture: the whole of it, centred on black, scaled with a plain bilinear filter.
// Subtitles: white text on a black box at alpha 0xAA, regular weight, centred at the bottom.
// Sizes are logical pixels of the output; the output's pixel ratio sets the subtitle scale.
const QList<MpvOption>& outputSettings() {
    // Colours put alpha first: #AA000000 is black at alpha 0xAA.
    static const QList<MpvOption> settings = {
        {"keepaspect", "yes"},
        {"video-align-x", "0"},
        {"video-align-y", "0"},
        {"background", "#FF000000"},
        {"scale", "bilinear"},
        {"dscale", "bilinear"},
        {"cscale", "bilinear"},
        {"sub-visibility", "yes"},
        {"sub-scale-by-window", "no"},
        {"sub-font-size", "32"},
        {"sub-bold", "no"},
        {"sub-spacing", "0"},
        {"sub-color", "#FFFFFFFF"},
        {"sub-back-color", "#AA000000"},
        {"sub-border-size", "0"},
        {"sub-shadow-offset", "0"},
        {"sub-align-x", "center"},
        {"sub-align-y", "bottom"},
        {"sub-justify", "center"},
        {"sub-margin-x", "16"},
        {"sub-margin-y", "24"},
    };
    return settings;
}

} // namespace

VideoController::VideoController(Player* player, QObject* parent)
    : QObject(parent)
    , m_player(player)
    , m_keepAwake(new KeepAwake(this)) {
    if (!m_player)
        return;
    m_player->configureOutput(outputSettings());
    connect(m_player, &Player::stateChanged, this, &VideoController::updateKeepAwake);
    // QPointers to the player are already null when destroyed() is emitted, so updateKeepAwake()
    // sees no player and lets the display sleep again.
    connect(m_player, &QObject::destroyed, this, &VideoController::updateKeepAwake);
    auto* volume = SystemVolume::instance();
    connect(volume, &SystemVolume::volumeChanged, this, &VideoController::applySystemVolume);
    connect(volume, &SystemVolume::mutedChanged, this, &VideoController::applySystemVolume);
    // The signals only tell of later changes; this brings the player to the current level.
    applySystemVolume();
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &VideoController::onApplicationStateChanged);
}

VideoController::~VideoController() = default;

bool VideoController::isKeepingAwake() const {
    return m_keepAwake->isActive();
}

void VideoController::attachOutput(const MpvCore* core) {
    // The core is matched by address against the player's current and spare cores. One that is
    // neither, such as a core the player has since left, changes no readiness.
    if (ownsCore(core))
        m_player->setOutputReady(true);
    else if (core && m_player && m_player->spareCore().get() == core)
        m_player->setSpareOutputReady(true);
}

void VideoController::detachOutput(const MpvCore* core) {
    if (ownsCore(core))
        m_player->setOutputReady(false);
    else if (core && m_player && m_player->spareCore().get() == core)
        m_player->setSpareOutputReady(false);
}

void VideoController::setDevicePixelRatio(double ratio) {
    // The stored ratio starts at 0, so the first positive one always gets through; 1.5 is sent as
    // "1.5". Repeats are dropped here, which lets the surface call this freely.
    if (!m_player || ratio <= 0 || ratio == m_devicePixelRatio)
        return;
    m_devicePixelRatio = ratio;
    m_player->configureOutput({{mpv::property::subScale, QByteArray::number(ratio)}});
}

QString VideoController::formatTime(double seconds) const {
    return formatPlaybackTime(seconds);
}

bool VideoController::ownsCore(const MpvCore* core) const {
    return core && m_player && m_player->core().get() == core;
}

void VideoController::updateKeepAwake() {
    const bool playing = m_player && m_player->state() == Player::State::Playing;
    // Many state changes don't affect playing, for example Opening to Failed; they end here
    // without a signal.
    if (playing == m_keepAwake->isActive())
        return;
    m_keepAwake->setActive(playing);
    Q_EMIT keepingAwakeChanged();
}

void VideoController::applySystemVolume() {
    if (!m_player)
        return;
    const auto* volume = SystemVolume::instance();
    m_player->setVolume(volume->volume());
    m_player->setMuted(volume->isMuted());
}

void VideoController::onApplicationStateChanged(Qt::ApplicationState state) {
    // Losing focus alone gives ApplicationInactive, which does not pause.
    if (m_player && (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden))
        m_player->pause();
}

} // namespace kevora
