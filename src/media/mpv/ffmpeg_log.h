#pragma once

#include "media/media_export.h"

#include <QByteArray>
#include <QObject>
#include <atomic>

struct mpv_handle;

namespace kevora {

struct MpvApi;

/// ffmpeg's messages (its network layer's among them: "HTTP error 404 Not Found"), whichever
/// core they are about. ffmpeg hands them to the first core of the process only; MpvCore makes
/// that one for them alone. They are handed over, never printed: they may name a stream's address.
class KEVORA_MEDIA_EXPORT FfmpegLog : public QObject {
    Q_OBJECT
public:
    /// The process's one, on the application's thread.
    static FfmpegLog* instance();

    /// Hands over the messages that have come in so far, now; on the application's thread. A
    /// player reads them before it judges how a file ended, since they come apart from the
    /// core's own events.
    void drain();

    /// Reads the warnings and errors of the core `handle`, the first of the process.
    static void listenTo(const MpvApi& api, mpv_handle* handle);

Q_SIGNALS:
    /// One message: the module that sent it ("ffmpeg", "ffmpeg/demuxer", ...) and its text.
    void messageLogged(const QByteArray& prefix, const QByteArray& text);

private:
    FfmpegLog() = default;
    static void onWakeup(void* self);

    std::atomic<const MpvApi*> m_api{nullptr};
    std::atomic<mpv_handle*> m_handle{nullptr};
    std::atomic<bool> m_drainPosted{false};
};

} // namespace kevora
