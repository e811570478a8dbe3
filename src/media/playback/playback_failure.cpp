#include "media/playback/playback_failure.h"

#include <mpv/client.h>

namespace kevora {

namespace {

using Cause = PlaybackFailure::Cause;

// What ffmpeg's network layer writes when the connection fails or breaks off, in any phase.
constexpr QByteArrayView connectionTroubles[] = {
    "Connection refused", "Connection reset",  "Connection timed out",
    "timed out",          "Failed to resolve", "Network is unreachable",
    "No route to host",   "Broken pipe",       "Stream ends prematurely",
};

// "HTTP error 404 Not Found": the status after the marker, or 0.
int statusAfter(QByteArrayView text, QByteArrayView marker) {
    const qsizetype at = text.indexOf(marker);
    if (at < 0 || text.size() < at + marker.size() + 3)
        return 0;
    int status = 0;
    for (const char digit : text.sliced(at + marker.size(), 3)) {
        if (digit < '0' || digit > '9')
            return 0;
        status = status * 10 + (digit - '0');
    }
    return status;
}

Cause fromHttpStatus(int status) {
    return status == 404 || status == 410 ? Cause::NotFound : Cause::Refused;
}

} // namespace

void FailureClues::note(QByteArrayView prefix, QByteArrayView text) {
    // Only the network layer's own words count: a file may well contain these texts elsewhere.
    if (!prefix.startsWith("ffmpeg"))
        return;
    if (const int status = statusAfter(text, "HTTP error "); status >= 400 && status < 600)
        m_httpStatus = status;
    for (const QByteArrayView trouble : connectionTroubles) {
        if (text.contains(trouble)) {
            m_connectionTrouble = true;
            break;
        }
    }
}

Cause FailureClues::classify(MpvController::EndReason reason, int mpvError, bool live) const {
    switch (reason) {
    case MpvController::EndReason::Stopped:
        return Cause::None;
    case MpvController::EndReason::Eof:
        // mpv ends a file whose connection broke off as if it had played out; a live stream has
        // no end, and a file cut short says so in ffmpeg's log.
        return live || m_connectionTrouble ? Cause::ConnectionLost : Cause::None;
    case MpvController::EndReason::Failed:
        break;
    }
    if (m_httpStatus)
        return fromHttpStatus(m_httpStatus);
    if (m_connectionTrouble)
        return Cause::ConnectionLost;
    if (mpvError == MPV_ERROR_UNKNOWN_FORMAT || mpvError == MPV_ERROR_NOTHING_TO_PLAY)
        return Cause::NotPlayable;
    // Opening failed without a word from the server: it closed or reset the connection before
    // answering.
    if (mpvError == MPV_ERROR_LOADING_FAILED)
        return Cause::ConnectionLost;
    return Cause::NotPlayable;
}

} // namespace kevora
