#include "media/playback/player.h"

#include "media/mpv/ffmpeg_log.h"
#include "media/mpv/mpv_api.h"
#include "media/mpv/mpv_controller.h"
#include "media/mpv/mpv_names.h"
#include "media/playback/audio_output_choice.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kevora {

namespace {

// What a playing core is, beyond a silent one: it draws into our surface, takes no input of its
// own, forgets where a file was left (the app remembers that, without the URL) and decodes in
// software.
QList<MpvOption> defaultOptions() {
    QList<MpvOption> options = MpvCore::silentOptions();
    options += {
        {"vo", "libmpv"},
        {"keep-open", "no"},
        {"input-vo-keyboard", "no"},
        {"input-media-keys", "no"},
        {"osd-level", "0"},
        {"load-auto-profiles", "no"},
        {"resume-playback", "no"},
        {"save-position-on-quit", "no"},
        {"audio-client-name", "Kevora"},
        {"hwdec", "no"},
        {"gpu-hwdec-interop", "no"},
        {"volume-max", "100"},
        // ffmpeg says nothing of a 401 unless it expects to authenticate; it then reports it
        // like any other refusal. No credentials are sent: the URLs carry none in that form.
        {"stream-lavf-o", "auth_type=basic"},
    };
    const QList<QByteArray> audioOutputs = AudioOutputChoice::platformOutputs();
    if (!audioOutputs.isEmpty()) {
        options.append(MpvOption(mpv::property::audioOutputs, audioOutputs.join(',')));
        // Where no sound system answers, the file plays on silently and "current-ao" says so.
        options.append(MpvOption("audio-fallback-to-null", "yes"));
    }
    return options;
}

} // namespace

Player::Player(QObject* parent)
    : QObject(parent)
    , m_tracks(new PlayerTracks(nullptr, this))
    , m_spare(defaultOptions()) {
    m_reopenTimer.setSingleShot(true);
    connect(&m_reopenTimer, &QTimer::timeout, this, &Player::reopen);
    connect(&m_spare, &SpareCore::changed, this, &Player::spareCoreChanged);
    // ffmpeg's messages tell why a stream failed (the server's answer, a broken connection).
    // They come from one place for all cores, apart from the core's own events: those since the
    // newest load was sent are the clues to its file.
    connect(FfmpegLog::instance(), &FfmpegLog::messageLogged, this,
            [this](const QByteArray& prefix, const QByteArray& text) {
                if (m_controller)
                    m_clues.note(prefix, text);
            });
    auto core = MpvCore::acquire(defaultOptions());
    if (!core) {
        m_failed = true;
        return;
    }
    bindCore(std::move(core));
}

void Player::bindCore(std::shared_ptr<MpvCore> core) {
    m_controller = new MpvController(std::move(core), this);
    m_tracks->setController(m_controller);
    connect(m_controller, &MpvController::propertyChanged, this, &Player::onPropertyChanged);
    connect(m_controller, &MpvController::commandDone, this, [this](quint64 tag) {
        if (tag != m_newestLoad)
            return;
        m_newestLoadDone = true;
    });
    connect(m_controller, &MpvController::fileLoaded, this, &Player::onFileLoaded);
    connect(m_controller, &MpvController::playbackRestarted, this, &Player::onPlaybackRestarted);
    connect(m_controller, &MpvController::fileEnded, this, &Player::onFileEnded);
    using Format = MpvController::Format;
    m_controller->observe(mpv::property::timePos, Format::Double);
    m_controller->observe(mpv::property::duration, Format::Double);
    m_controller->observe(mpv::property::pause, Format::Flag);
    m_controller->observe(mpv::property::pausedForCache, Format::Flag);
    m_controller->observe(mpv::property::seekable, Format::Flag);
    m_controller->observe(mpv::property::volume, Format::Double);
    m_controller->observe(mpv::property::mute, Format::Flag);
    m_controller->observe(mpv::property::currentAudioOutput, Format::String);
}

Player::~Player() {
    dispose();
}

Player::State Player::state() const {
    if (m_disposed)
        return State::Disposed;
    if (m_failed)
        return State::Failed;
    if (m_ended)
        return State::Ended;
    if (m_opening)
        return State::Opening;
    if (!m_loaded)
        return State::Idle;
    if (m_paused)
        return State::Paused;
    if (m_buffering)
        return State::Buffering;
    return State::Playing;
}

void Player::open(const MediaItem& media, bool play) {
    if (m_disposed || !m_controller)
        return;
    m_media = media;
    m_reopenTimer.stop();
    m_reopen.reset();
    forgetLoadedFile();
    updateState([&] {
        m_opening = true;
        m_loaded = m_ended = m_failed = false;
        m_failure = PlaybackFailure::Cause::None;
    });
    setPosition(0);
    setDuration(0);
    const Load load{media.url(), play, std::exchange(m_nextStart, 0.0)};
    if (m_outputReady)
        issueLoad(load);
    else
        m_pendingLoad = load;
}

void Player::switchTo(const MediaItem& media) {
    if (m_disposed || !m_controller)
        return;
    const bool atOnce = m_spare.handOver([&](std::shared_ptr<MpvCore> core) {
        moveToCore(std::move(core));
        open(media, true);
    });
    if (atOnce)
        Q_EMIT coreChanged();
    else
        open(media, true);
    m_spare.lookAfterStep();
}

void Player::moveToCore(std::shared_ptr<MpvCore> core) {
    // The last stream stops on its own core in the background (the demuxer, the network
    // connection, the decoders), while the next one starts on this one at once.
    MpvController* last = std::exchange(m_controller, nullptr);
    disconnect(last, nullptr, this, nullptr);
    last->command({mpv::command::stop});
    last->release();
    last->deleteLater();
    m_pendingLoad.reset();
    // Its video output was made ready ahead: the load goes out at once.
    m_outputReady = true;
    bindCore(std::move(core));
    // What this player set on its last core holds on this one too.
    for (auto it = m_outputSettings.cbegin(); it != m_outputSettings.cend(); ++it)
        m_controller->setProperty(it.key().constData(), QString::fromUtf8(it.value()));
    m_controller->setProperty(mpv::property::volume, double(m_volume));
    m_controller->setProperty(mpv::property::mute, m_muted);
}

void Player::prepareSwitching() {
    if (!m_disposed && m_controller)
        m_spare.prepare();
}

void Player::openAt(const MediaItem& media, double startSeconds) {
    m_nextStart = std::isfinite(startSeconds) && startSeconds > 0 ? startSeconds : 0;
    open(media, true);
}

void Player::issueLoad(const Load& load) {
    // What mpv says until it has carried this load out is about the file before: a step away
    // from a channel that has just failed brings that failure in after the step.
    m_newestLoadDone = false;
    forgetLoadedFile();
    // What ffmpeg has said so far is about files before this one.
    FfmpegLog::instance()->drain();
    m_clues.clear();
    m_triedAudioOutputs = AudioOutputChoice::forProcess().next();
    if (!m_triedAudioOutputs.isEmpty())
        m_controller->setProperty(mpv::property::audioOutputs,
                                  QString::fromLatin1(m_triedAudioOutputs));
    m_controller->setProperty(mpv::property::pause, !load.play);
    // Set for every file, so that a start meant for one never carries over to the next.
    m_controller->setProperty(mpv::property::start,
                              load.start > 0 ? QString::number(load.start, 'f', 3) : u"none"_s);
    m_controller->command({mpv::command::loadFile, load.url.toUtf8()}, ++m_newestLoad);
}

void Player::play() {
    if (!m_controller)
        return;
    const State current = state();
    if ((current == State::Ended || current == State::Failed) && m_media) {
        open(*m_media, true);
        return;
    }
    m_controller->setProperty(mpv::property::pause, false);
    if (m_pendingLoad)
        m_pendingLoad->play = true;
}

void Player::retry() {
    if (m_media)
        open(*m_media, true);
}

void Player::setLive(bool live) {
    if (std::exchange(m_live, live) != live)
        Q_EMIT liveChanged();
}

void Player::pause() {
    if (!m_controller)
        return;
    m_controller->setProperty(mpv::property::pause, true);
    if (m_pendingLoad)
        m_pendingLoad->play = false;
}

void Player::togglePause() {
    if (m_pendingLoad ? m_pendingLoad->play : !m_paused)
        pause();
    else
        play();
}

void Player::seekTo(double seconds) {
    if (m_controller)
        m_controller->command(
            {mpv::command::seek, QByteArray::number(std::max(0.0, seconds)), "absolute"});
}

void Player::seekBy(double seconds) {
    if (m_controller)
        m_controller->command({mpv::command::seek, QByteArray::number(seconds), "relative"});
}

void Player::setVolume(int volume) {
    volume = std::clamp(volume, 0, 100);
    if (m_controller)
        m_controller->setProperty(mpv::property::volume, double(volume));
}

void Player::setMuted(bool muted) {
    if (m_controller)
        m_controller->setProperty(mpv::property::mute, muted);
}

void Player::dispose() {
    if (m_disposed)
        return;
    m_pendingLoad.reset();
    m_reopenTimer.stop();
    m_spare.release();
    if (m_controller) {
        // Stopping first silences the core at once, even while it is still connecting; the
        // core itself shuts down in the background once the video output lets go of it too.
        m_controller->command({mpv::command::stop});
        m_controller->release();
    }
    updateState([&] { m_disposed = true; });
    Q_EMIT coreChanged();
}

std::shared_ptr<MpvCore> Player::core() const {
    return m_controller ? m_controller->core() : nullptr;
}

void Player::configureOutput(const QList<MpvOption>& settings) {
    if (!m_controller)
        return;
    for (const auto& [name, value] : settings) {
        m_outputSettings.insert(name, value);
        m_controller->setProperty(name.constData(), QString::fromUtf8(value));
    }
}

void Player::setOutputReady(bool ready) {
    m_outputReady = ready;
    if (ready && m_pendingLoad && m_controller) {
        issueLoad(*m_pendingLoad);
        m_pendingLoad.reset();
    }
}

void Player::onPropertyChanged(const QByteArray& name, const QVariant& value) {
    namespace property = mpv::property;
    if (name == property::timePos) {
        setPosition(value.isValid() ? value.toDouble() : 0.0);
    } else if (name == property::duration) {
        setDuration(value.isValid() ? value.toDouble() : 0.0);
    } else if (name == property::pause) {
        updateState([&] { m_paused = value.toBool(); });
    } else if (name == property::pausedForCache) {
        updateState([&] { m_buffering = value.toBool(); });
    } else if (name == property::seekable) {
        if (std::exchange(m_seekable, value.toBool()) != m_seekable)
            Q_EMIT seekableChanged();
    } else if (name == property::volume) {
        const int level = int(std::lround(value.toDouble()));
        if (value.isValid() && std::exchange(m_volume, level) != level)
            Q_EMIT volumeChanged();
    } else if (name == property::currentAudioOutput) {
        AudioOutputChoice::forProcess().opened(value.toString().toUtf8(), m_triedAudioOutputs);
    } else if (name == property::mute) {
        if (std::exchange(m_muted, value.toBool()) != m_muted)
            Q_EMIT mutedChanged();
    }
}

Player::LoadedFile Player::openingFileLoaded() const {
    if (state() != State::Opening || m_newestLoadedAtUs == 0)
        return {};
    return {m_newestLoad, m_newestLoadedAtUs};
}

void Player::forgetLoadedFile() {
    if (std::exchange(m_newestLoadedAtUs, 0) != 0)
        Q_EMIT openingFileLoadedChanged();
}

void Player::onFileLoaded() {
    // A file loaded before mpv has carried out the newest load is one that is being replaced.
    if (!m_newestLoadDone || m_newestLoadedAtUs != 0 || !m_controller)
        return;
    const std::shared_ptr<MpvCore>& core = m_controller->core();
    m_newestLoadedAtUs = std::max<qint64>(1, core->api().timeMicroseconds(core->handle()));
    Q_EMIT openingFileLoadedChanged();
}

void Player::onPlaybackRestarted() {
    if (!m_newestLoadDone)
        return;
    if (m_live)
        m_reopen.playing();
    updateState([&] {
        m_opening = false;
        m_loaded = true;
    });
}

void Player::onFileEnded(MpvController::EndReason reason, int error) {
    // A file stopped or replaced by a newer open is no news.
    if (reason == MpvController::EndReason::Stopped || m_disposed || !m_newestLoadDone)
        return;
    // Whatever follows (a wait to reopen, a failure) shows nothing of this file.
    forgetLoadedFile();
    // ffmpeg's messages about the file were written before mpv ended it, but come in apart.
    FfmpegLog::instance()->drain();
    const PlaybackFailure::Cause cause = m_clues.classify(reason, error, m_live);
    if (m_live && cause == PlaybackFailure::Cause::ConnectionLost) {
        if (const auto pause = m_reopen.next()) {
            // Waiting to reopen looks like opening: the viewer sees the wait, not a failure.
            updateState([&] {
                m_opening = true;
                m_loaded = false;
            });
            m_reopenTimer.start(*pause);
            return;
        }
    }
    updateState([&] {
        m_opening = m_loaded = false;
        m_failure = cause;
        (cause != PlaybackFailure::Cause::None ? m_failed : m_ended) = true;
    });
}

void Player::reopen() {
    if (m_disposed || !m_controller || !m_media)
        return;
    forgetLoadedFile();
    setPosition(0);
    const Load load{m_media->url(), true};
    if (m_outputReady)
        issueLoad(load);
    else
        m_pendingLoad = load;
}

void Player::setPosition(double position) {
    if (!std::isfinite(position))
        position = 0;
    if (std::exchange(m_position, position) != position)
        Q_EMIT positionChanged();
}

void Player::setDuration(double duration) {
    if (!std::isfinite(duration) || duration < 0)
        duration = 0;
    if (std::exchange(m_duration, duration) != duration)
        Q_EMIT durationChanged();
}

void Player::updateState(const std::function<void()>& change) {
    const State before = state();
    change();
    if (state() != before)
        Q_EMIT stateChanged();
}

} // namespace kevora
