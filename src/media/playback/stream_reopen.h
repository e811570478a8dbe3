#pragma once

#include "media/media_export.h"

#include <QElapsedTimer>
#include <chrono>
#include <optional>

namespace kevora {

/// When to open a live stream again after it broke off: at most three times in a row, after a
/// short pause that grows each time. Only a stream that has played counts as broken off; once it
/// has played steadily for a while, it gets its three attempts afresh.
class KEVORA_MEDIA_EXPORT StreamReopen {
public:
    static constexpr int maxAttempts = 3;
    static constexpr std::chrono::milliseconds steadyAfter{10000};

    /// The pause before attempt `attempt` (1 to maxAttempts).
    static std::chrono::milliseconds pauseBefore(int attempt);

    /// The stream shows its picture: from now on a break-off is reopened.
    void playing();
    /// The pause before the next attempt, or none when the stream never played or the attempts
    /// are used up. Counts the attempt.
    std::optional<std::chrono::milliseconds> next();
    /// A new start asked for by the viewer: nothing to reopen, no attempt used.
    void reset();

    int attempts() const { return m_attempts; }

private:
    bool m_armed = false;
    int m_attempts = 0;
    QElapsedTimer m_playingSince;
};

} // namespace kevora
