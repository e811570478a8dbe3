#pragma once

#include "media/media_export.h"
#include "media/mpv/mpv_core.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace kevora {

/// A core at rest kept aside for a player that steps through channels: a video output makes its
/// render context ahead, so that a step starts the next channel on it at once while the last one
/// stops on its own core in the background. Cores come to rest a moment after a player lets go of
/// them; until one does, this looks again every 50 ms.
class KEVORA_MEDIA_EXPORT SpareCore : public QObject {
    Q_OBJECT
public:
    /// Where cores at rest come from.
    struct Source {
        /// A core at rest, or null when none rests; never makes one.
        std::function<std::shared_ptr<MpvCore>()> takeResting;
        /// Has a core made in the background and put to rest.
        std::function<void()> makeResting;
    };

    /// Cores at rest made with `options` (MpvCore's).
    explicit SpareCore(const QList<MpvOption>& options, QObject* parent = nullptr);
    /// Cores at rest as `source` finds and makes them.
    explicit SpareCore(Source source, QObject* parent = nullptr);

    /// The core kept aside; null if none.
    const std::shared_ptr<MpvCore>& core() const { return m_core; }
    /// Whether a step would start on core() at once: there is one and a video output is ready to
    /// draw it.
    bool isReady() const { return m_core && m_outputReady; }
    /// Whether a video output is ready to draw core(); ignored while there is none.
    void setOutputReady(bool ready);

    /// Looks for one now and, while none rests, every 50 ms; has one made at the first look that
    /// finds none. Does nothing while one is kept or looked for.
    void prepare();
    /// After a step: looks for one as prepare() does, but has one made only after a second of
    /// looks, since the core just left rests again a moment after it has stopped.
    void lookAfterStep();
    /// When ready, lets go of core() and hands it to `start`, which starts the next stream on it,
    /// and then tells changed(); returns whether it did. Otherwise nothing changes.
    bool handOver(const std::function<void(std::shared_ptr<MpvCore>)>& start);
    /// Stops looking and lets go of core().
    void release();

Q_SIGNALS:
    /// core() changed.
    void changed();

private:
    void lookFor(int looksBeforeMaking);
    void look();

    Source m_source;
    std::shared_ptr<MpvCore> m_core;
    bool m_outputReady = false;
    QTimer m_timer;
    /// Looks that may still find none before one is made; -1 once it has been asked for.
    int m_looksBeforeMaking = 0;
};

} // namespace kevora
