#pragma once

#include "media/media_export.h"
#include "media/mpv/mpv_controller.h"

#include <QByteArrayView>
#include <QObject>

namespace kevora {

/// Why a stream could not be played, in the few kinds a viewer can act on.
class KEVORA_MEDIA_EXPORT PlaybackFailure {
    Q_GADGET
public:
    enum class Cause {
        None,           ///< nothing failed
        Refused,        ///< the server answered but would not give the stream (401, 403, 5xx)
        NotFound,       ///< the server has no such stream (404, 410)
        NotPlayable,    ///< what came is no audio or video mpv can play
        ConnectionLost, ///< no connection, or it was refused, reset or broken off
    };
    Q_ENUM(Cause)
};

/// What mpv said while one file was opening and playing, boiled down to the clues that tell a
/// failure's cause. mpv's messages are read as they come and dropped: they can carry the URL.
class KEVORA_MEDIA_EXPORT FailureClues {
public:
    /// Reads one log message of the current file.
    void note(QByteArrayView prefix, QByteArrayView text);
    /// Forgets everything, for the next file.
    void clear() { *this = FailureClues(); }

    /// The cause of the file's end: `reason` and `mpvError` as mpv reported them. On a live
    /// stream every end is a break-off, since a live stream never runs out.
    PlaybackFailure::Cause classify(MpvController::EndReason reason, int mpvError, bool live) const;

    /// The HTTP status of the server's refusal, 0 when none was seen.
    int httpStatus() const { return m_httpStatus; }

private:
    int m_httpStatus = 0;
    bool m_connectionTrouble = false;
};

} // namespace kevora
