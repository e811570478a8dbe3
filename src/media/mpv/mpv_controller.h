#pragma once

#include "media/media_export.h"
#include "media/mpv/mpv_core.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVariant>
#include <atomic>
#include <memory>

namespace kevora {

/// The UI thread's side of a core: sends commands and property changes without waiting for the
/// core, and turns mpv's events into signals. mpv's wakeup callback only posts; the events are
/// drained on this object's thread.
class KEVORA_MEDIA_EXPORT MpvController : public QObject {
    Q_OBJECT
public:
    /// How a property is observed; the value of `propertyChanged` has the matching type (Node:
    /// maps and lists of QVariants, as mpv structures the value).
    enum class Format { Flag, Double, String, Node };
    /// Why a file ended.
    enum class EndReason { Eof, Stopped, Failed };

    explicit MpvController(std::shared_ptr<MpvCore> core, QObject* parent = nullptr);
    ~MpvController() override;

    /// The core, or null once released.
    const std::shared_ptr<MpvCore>& core() const { return m_core; }

    /// Runs an mpv command asynchronously; ignored once released. A nonzero `tag` is told back
    /// by commandDone once mpv has carried the command out.
    void command(const QList<QByteArray>& arguments, quint64 tag = 0);
    /// Sets a property asynchronously (bool, int, double or string); ignored once released.
    void setProperty(const char* name, const QVariant& value);
    /// Reports every change of `name` through propertyChanged.
    void observe(const char* name, Format format);
    /// Stops listening to the core and lets go of it; later calls do nothing.
    void release();

Q_SIGNALS:
    /// A value of an observed property; an invalid QVariant when the property is unavailable.
    void propertyChanged(const QByteArray& name, const QVariant& value);
    /// mpv carried out the command sent with this tag; what it reports before is older.
    void commandDone(quint64 tag);
    void fileLoaded();
    void playbackRestarted();
    /// The current file ended: played out, stopped or replaced, or failed (refused, broken off).
    /// `error` is mpv's error code (MPV_ERROR_...) for a failure, 0 otherwise.
    void fileEnded(kevora::MpvController::EndReason reason, int error);

private:
    static void onWakeup(void* self);
    void drainEvents();
    void handlePropertyChange(const void* property);

    std::shared_ptr<MpvCore> m_core;
    std::atomic<bool> m_drainPosted{false};
};

} // namespace kevora
