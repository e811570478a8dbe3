#include "media/playback/audio_output_choice.h"

#include <QtGlobal>
#include <atomic>
#include <utility>

#if defined(Q_OS_LINUX)
#include <sys/stat.h>
#endif

namespace kevora {

AudioOutputChoice::AudioOutputChoice(QList<QByteArray> outputs, Fingerprint fingerprint)
    : m_outputs(std::move(outputs))
    , m_fingerprint(std::move(fingerprint)) {}

AudioOutputChoice& AudioOutputChoice::forProcess() {
    static AudioOutputChoice choice(platformOutputs(), &AudioOutputChoice::platformFingerprint);
    return choice;
}

QList<QByteArray> AudioOutputChoice::platformOutputs() {
#if defined(Q_OS_LINUX)
    // The sound systems themselves. mpv would try SDL after them, which only wraps the same
    // systems and, where none answers, takes about 100 ms to give up in most starts.
    return {"pipewire", "pulse", "alsa", "jack"};
#else
    return {};
#endif
}

QByteArray AudioOutputChoice::platformFingerprint() {
#if defined(Q_OS_LINUX)
    // A server named in the environment may live on another machine: nothing here tells
    // whether it came up, so it is asked every time.
    if (qEnvironmentVariableIsSet("PULSE_SERVER") || qEnvironmentVariableIsSet("PIPEWIRE_REMOTE")) {
        static std::atomic<int> asked{0};
        return "remote " + QByteArray::number(++asked);
    }
    // Sound servers put their sockets into the user's runtime folder, and sound cards appear
    // under /dev/snd: a change of either folder changes its modification time.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray places[] = {runtime, runtime.isEmpty() ? QByteArray() : runtime + "/pulse",
                                 "/dev/snd"};
    QByteArray fingerprint;
    for (const QByteArray& place : places) {
        struct stat status {};
        if (!place.isEmpty() && ::stat(place.constData(), &status) == 0)
            fingerprint += QByteArray::number(qint64(status.st_ino)) + ':' +
                           QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.' +
                           QByteArray::number(qint64(status.st_mtim.tv_nsec));
        fingerprint += ';';
    }
    return fingerprint;
#else
    return {};
#endif
}

QByteArray AudioOutputChoice::next() const {
    if (m_outputs.isEmpty())
        return {};
    if (!m_answered.isEmpty()) {
        QList<QByteArray> ordered{m_answered};
        for (const QByteArray& output : m_outputs)
            if (output != m_answered)
                ordered.append(output);
        return ordered.join(',');
    }
    if (m_noneAnswered && m_fingerprint() == m_fingerprintWhenNoneAnswered)
        return silent;
    return m_outputs.join(',');
}

void AudioOutputChoice::opened(const QByteArray& output, const QByteArray& tried) {
    // A file sent straight to the silent output tells nothing about the sound systems.
    if (output.isEmpty() || tried.isEmpty() || tried == silent)
        return;
    if (output == silent) {
        m_answered.clear();
        m_noneAnswered = true;
        m_fingerprintWhenNoneAnswered = m_fingerprint();
    } else if (m_outputs.contains(output)) {
        m_answered = output;
        m_noneAnswered = false;
    }
}

} // namespace kevora
