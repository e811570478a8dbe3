#include "media/playback/stream_reopen.h"

namespace kevora {

std::chrono::milliseconds StreamReopen::pauseBefore(int attempt) {
    // 0.5 s, 1 s, 2 s: a server that dropped a stream often takes it back at once, a busy one
    // gets a moment.
    return std::chrono::milliseconds(500) * (1 << (std::max(attempt, 1) - 1));
}

void StreamReopen::playing() {
    m_armed = true;
    m_playingSince.start();
}

std::optional<std::chrono::milliseconds> StreamReopen::next() {
    if (!m_armed)
        return std::nullopt;
    if (m_playingSince.isValid() && m_playingSince.elapsed() >= steadyAfter.count())
        m_attempts = 0;
    m_playingSince.invalidate();
    if (m_attempts >= maxAttempts)
        return std::nullopt;
    ++m_attempts;
    return pauseBefore(m_attempts);
}

void StreamReopen::reset() {
    m_armed = false;
    m_attempts = 0;
    m_playingSince.invalidate();
}

} // namespace kevora
