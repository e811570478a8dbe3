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
/// played once opens its next stream in about half the time of a new one. Only one core rests;
/// any other is shut down there (mpv_terminate_destroy waits for mpv's threads). The first core
/// made is never shut down before the process ends: ffmpeg talks to it.
class KEVORA_MEDIA_EXPORT MpvCore {
public:
    /// A started core configured with `options`: the resting one when it was made with the same
    /// options, otherwise a new one. Null when libmpv cannot make one.
    static std::shared_ptr<MpvCore> acquire(const QList<MpvOption>& options);
    /// Cores owned by someone or still stopping, in the whole process; the resting core does not
    /// count, since it plays nothing and holds no stream open.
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
    static std::shared_ptr<MpvCore> share(std::unique_ptr<MpvCore> core);
    static void putToRest(std::unique_ptr<MpvCore> core);
    bool settle();

    const MpvApi& m_api;
    mpv_handle* m_handle;
    QList<MpvOption> m_options;
    /// Whether ffmpeg hands its messages to this core: the first one made in the process.
    bool m_holdsLibraryLog = false;
};

} // namespace kevora
