#pragma once

#include "media/playback/player.h"
#include "media/video/video_controller.h"
#include "support/patient_waits.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

namespace kevora::test {

/// What the engine's plugins do in the app: the media library's set-up and its QML types.
void prepareMediaLibrary();

/// Whether each colour channel is within `tolerance` of the expected one.
bool isNear(QColor actual, QColor expected, int tolerance = 60);

/// The player a video view shows, through its controller; null while it has none.
Player* playerOf(const QQuickItem* videoView);

/// How long a stream may take from opening to its first frame on a busy machine.
inline constexpr int startTimeout = 15000;

/// A window showing a VideoView for a player, built in the order a screen builds it: the player
/// opens its media first, the controller and the view come after.
class PlayerWindow {
public:
    explicit PlayerWindow(QSize size = {640, 480});
    ~PlayerWindow();

    /// Creates the player and opens `url` with immediate playback, from `startSeconds` on.
    void open(const QString& url, double startSeconds = 0);
    /// Creates the controller and gives it to the view, which starts drawing.
    void attachView();

    Player* player() const { return m_player; }
    VideoController* controller() const { return m_controller; }
    QQuickItem* view() const { return m_view; }
    QQuickWindow& window() { return m_window; }

    int framesRendered() const;
    bool controlsVisible() const;
    /// What the window shows now.
    QImage grab();

private:
    QQuickWindow m_window;
    std::unique_ptr<QObject> m_owner;
    Player* m_player = nullptr;
    VideoController* m_controller = nullptr;
    QQuickItem* m_view = nullptr;
};

} // namespace kevora::test
