#pragma once

#include "media/media_export.h"

#include <QByteArray>
#include <QList>
#include <functional>

namespace kevora {

/// Which sound outputs a new file tries, in what order, remembered for the process. mpv tries the
/// sound systems one after the other for every file and the first picture waits for it: a system
/// that is not there takes 10 to 15 ms to fail. The output that answered is tried first from then
/// on, the others still behind it. When none answered, later files go straight to the silent
/// output, until the places where sound systems announce themselves change (a server started, a
/// device plugged in): then all are tried again, so a sound system that comes up is never missed.
/// Used on the UI thread only.
class KEVORA_MEDIA_EXPORT AudioOutputChoice {
public:
    /// Tells apart the states of the machine's sound systems; equal values mean nothing changed.
    using Fingerprint = std::function<QByteArray()>;

    /// The output mpv falls back to when no sound system answers.
    static constexpr char silent[] = "null";

    AudioOutputChoice(QList<QByteArray> outputs, Fingerprint fingerprint);

    /// The one choice of this process, over this platform's sound systems.
    static AudioOutputChoice& forProcess();
    /// The sound systems of this platform, in the order mpv tries them.
    static QList<QByteArray> platformOutputs();
    /// The state of the places where this platform's sound systems announce themselves.
    static QByteArray platformFingerprint();

    /// The outputs for the next file, as mpv's "ao" option spells them.
    QByteArray next() const;
    /// mpv opened `output` (`silent` when none answered) for a file that was given `tried`.
    void opened(const QByteArray& output, const QByteArray& tried);

private:
    QList<QByteArray> m_outputs;
    Fingerprint m_fingerprint;
    QByteArray m_answered;
    bool m_noneAnswered = false;
    QByteArray m_fingerprintWhenNoneAnswered;
};

} // namespace kevora
