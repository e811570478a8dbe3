/*
 * Opens an item at the place stored for an account and hands the last place reached back to
 * ResumePositions on leaving. For a resumable item, open() first looks up the place asynchronously
 * and only then opens the player. From then on the player's signals feed onProgress(), which keeps
 * the latest usable position and length. leave() writes those two values once, and only if playing
 * or pausing was ever seen.
 */
#include "app/player/player_resume.h"

#include "app/common/guarded_await.h"
#include "core/personal/resume_positions.h"
#include "media/playback/playback_time.h"

namespace kevora {

PlayerResume::PlayerResume(Player* player, QObject* parent)
    : QObject(parent)
    , m_player(player) {
    connect(player, &Player::positionChanged, this, &PlayerResume::onProgress);
    connect(player, &Player::durationChanged, this, &PlayerResume::onProgress);
    connect(player, &Player::stateChanged, this, [this] {
        const Player::State state = m_player->state();
        if (state == Player::State::Playing || state == Player::State::Paused)
            m_played = true;
        // Played to its end: watched, whatever the position says now.
        if (state == Player::State::Ended && m_duration > 0)
            m_position = m_duration;
    });
}

QString PlayerResume::resumedAtText() const {
    return m_resumedAt < 0 ? QString() : formatPlaybackTime(m_resumedAt);
}

void PlayerResume::open(const MediaItem& media, const QString& accountKey, const QString& item) {
    // Returning before m_item is set matters: while it is empty, leave() writes nothing.
    if (accountKey.isEmpty() || !ResumePositions::isResumable(item)) {
        m_player->open(media);
        return;
    }
    m_accountKey = accountKey;
    m_item = item;
    guardedAwait(this, ResumePositions::position(m_accountKey, m_item),
                 [this, media](TaskOutcome<std::optional<std::int64_t>> place) {
                     // The lookup can finish after leave(); opening then would start a stream the
                     // user has already left.
                     if (!place.succeeded() || !m_player || m_left)
                         return;
                     const std::optional<std::int64_t> seconds = place.value();
                     if (seconds) {
                         m_player->openAt(media, double(*seconds));
                         setResumedAt(double(*seconds));
                     } else {
                         m_player->open(media);
                     }
                 });
}

void PlayerResume::startOver() {
    if (!m_player || m_resumedAt < 0)
        return;
    m_player->seekTo(0);
    // Set here because onProgress() ignores a position of 0 while paused, and leave() would
    // otherwise store the old place.
    m_position = 0;
    setResumedAt(-1);
}

void PlayerResume::leave() {
    if (m_left)
        return;
    m_left = true;
    if (m_item.isEmpty() || !m_played)
        return;
    // Nothing waits for the write; a failed one leaves the place remembered before.
    runDetached(ResumePositions::leave(m_accountKey, m_item, m_position, m_duration));
}

void PlayerResume::onProgress() {
    if (!m_player)
        return;
    const Player::State state = m_player->state();
    // Keeps the values from before the stop, including the full length that the state handler
    // stores as the position at the end.
    if (state == Player::State::Ended || state == Player::State::Failed ||
        state == Player::State::Disposed)
        return;
    if (m_player->duration() > 0)
        m_duration = m_player->duration();
    // A zero counts only while playing; in other states, such as before the start, it says nothing
    // about the place reached.
    if (m_player->position() > 0 || state == Player::State::Playing)
        m_position = m_player->position();
}

void PlayerResume::setResumedAt(double seconds) {
    if (seconds == m_resumedAt)
        return;
    m_resumedAt = seconds;
    Q_EMIT resumedAtChanged();
}

} // namespace kevora
