#pragma once

#include "media/media_export.h"

#include <QByteArray>
#include <QList>
#include <memory>
#include <utility>

struct mpv_handle;

namespace kevora {

/// One option given to a core before it starts: name and value as mpv spells them.
using MpvOption = std::pair<QByteArray, QByteArray>;

/// One libmpv player core. The controller on the UI thread and the renderer on the render thread
/// share it, so the core outlives the render context made for it; the last owner hands the slow
/// shutdown (mpv_terminate_destroy) to a worker thread.
class KEVORA_MEDIA_EXPORT MpvCore {
public:
    /// A started core configured with `options`; null when libmpv cannot make one.
    static std::shared_ptr<MpvCore> create(const QList<MpvOption>& options);
    /// Cores created and not yet completely shut down, in the whole process.
    static int aliveCount();

    ~MpvCore();
    MpvCore(const MpvCore&) = delete;
    MpvCore& operator=(const MpvCore&) = delete;

    mpv_handle* handle() const { return m_handle; }

private:
    explicit MpvCore(mpv_handle* handle);

    mpv_handle* m_handle;
};

} // namespace kevora
