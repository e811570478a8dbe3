#include "app/player/player_screen_controller.h"

#include "core/personal/resume_positions.h"
#include "media/playback/media_item.h"

#include <QUrl>

namespace kevora {

namespace {

// A channel's address ends in its id alone; a movie's or an episode's always in an extension.
bool isLiveChannelUrl(const QString& url) {
    const QString path = QUrl(url).path();
    const QString last = path.mid(path.lastIndexOf(u'/') + 1);
    return !last.isEmpty() && !last.contains(u'.');
}

} // namespace

PlayerScreenController::PlayerScreenController(QObject* parent)
    : QObject(parent)
    , m_player(new Player(this))
    , m_controller(new VideoController(m_player, this))
    , m_resume(new PlayerResume(m_player, this)) {}

PlayerScreenController::~PlayerScreenController() {
    dispose();
}

void PlayerScreenController::setUrl(const QString& url) {
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

void PlayerScreenController::switchTo(const QString& url) {
    m_player->setLive(isLiveChannelUrl(url));
    m_player->switchTo(MediaItem(url));
}

void PlayerScreenController::prepareSwitching() {
    m_player->prepareSwitching();
}

void PlayerScreenController::dispose() {
    m_resume->leave();
    m_player->dispose();
}

void PlayerScreenController::componentComplete() {
    // Open without waiting: the picture starts once the stream and the video output are both
    // ready, in whichever order that happens.
    const QString accountKey =
        m_account.isValid() ? ResumePositions::accountKey(m_account.account()) : QString();
    m_player->setLive(isLiveChannelUrl(m_url));
    m_resume->open(MediaItem(m_url), accountKey, m_resumeKey);
}

} // namespace kevora
