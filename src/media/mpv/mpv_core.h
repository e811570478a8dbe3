#pragma once

#include "media/media_export.h"

#include <QByteArray>
#include <QList>
#include <memory>
#include <utility>

struct mpv_handle;

namespace kevora {

struct MpvApi;

/// One option given to a core before it starts: name and value as mpv spells them.
using MpvOption = std::pair<QByteArray, QByteArray>;

/// One libmpv player core. The controller on the UI thread and the renderer on the render thread
/// share it, so the core outlives the render context made for it. When the last owner lets go, a
/// worker thread stops the core and keeps it, at rest, for the next player: a core that has
/// played once opens its next stream in about half the time of a new one. Two cores rest, so
/// that a player stepping through channels can start the next one on a core at rest while the
/// last one stops; any other is shut down there (mpv_terminate_destroy waits for mpv's threads).
///
/// ffmpeg hands its messages to the first core made in the process, and prints them on the
/// terminal (stream addresses included) once that core is gone. So the first core made is one
/// that plays nothing and lives until the process ends: FfmpegLog reads ffmpeg's messages from
/// it, whichever core they are about.
class KEVORA_MEDIA_EXPORT MpvCore {
public:
    /// Options every core starts from. Stream URLs carry the account's password: mpv must never
    /// print or log anything, nor read configuration or scripts that could make it do so.
    static QList<MpvOption> silentOptions();
    /// A started core configured with `options`: the resting one when it was made with the same
    /// options, otherwise a new one. Null when libmpv cannot make one.
    static std::shared_ptr<MpvCore> acquire(const QList<MpvOption>& options);
    /// A core at rest made with `options`, or null when none rests; never makes one.
    static std::shared_ptr<MpvCore> acquireResting(const QList<MpvOption>& options);
    /// Makes a core with `options` on a worker and puts it to rest, unless enough rest already.
    static void prepareResting(const QList<MpvOption>& options);
    /// Cores owned by someone, still stopping or being made, in the whole process; resting cores
    /// do not count, since they play nothing and hold no stream open.
    static int aliveCount();

    ~MpvCore();
    MpvCore(const MpvCore&) = delete;
    MpvCore& operator=(const MpvCore&) = delete;

    /// The libmpv functions to call on `handle()`.
    const MpvApi& api() const { return m_api; }
    mpv_handle* handle() const { return m_handle; }

private:
    MpvCore(const MpvApi& api, mpv_handle* handle, QList<MpvOption> options);

    static std::unique_ptr<MpvCore> create(const QList<MpvOption>& options);
    static std::unique_ptr<MpvCore> start(const MpvApi& api, const QList<MpvOption>& options);
    static std::shared_ptr<MpvCore> share(std::unique_ptr<MpvCore> core);
    static std::unique_ptr<MpvCore> takeResting(const QList<MpvOption>& options);
    static void putToRest(std::unique_ptr<MpvCore> core);
    bool settle();

    const MpvApi& m_api;
    mpv_handle* m_handle;
    QList<MpvOption> m_options;
};

} // namespace kevora
