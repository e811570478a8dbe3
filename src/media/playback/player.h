#pragma once

#include "media/media_export.h"
#include "media/mpv/mpv_controller.h"
#include "media/mpv/mpv_core.h"
#include "media/playback/media_item.h"
#include "media/playback/playback_failure.h"
#include "media/playback/player_tracks.h"
#include "media/playback/spare_core.h"
#include "media/playback/stream_reopen.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace kevora {

/// A playback engine over one libmpv core, in its default configuration. Every request is
/// asynchronous: nothing here waits for the core. A file opened before a video output exists is
/// loaded as soon as one is attached.
class KEVORA_MEDIA_EXPORT Player : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY stateChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool seekable READ isSeekable NOTIFY seekableChanged)
    Q_PROPERTY(int volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ isMuted WRITE setMuted NOTIFY mutedChanged)
    Q_PROPERTY(kevora::PlayerTracks* tracks READ tracks CONSTANT)
    /// Why the stream failed; None unless the state is Failed.
    Q_PROPERTY(kevora::PlaybackFailure::Cause failure READ failure NOTIFY stateChanged)
    /// A live channel: it never ends, so its end is a break-off, and one that broke off after
    /// playing is opened again (up to three times, after a short pause) before it counts as
    /// failed. Meanwhile the state is Opening.
    Q_PROPERTY(bool live READ isLive WRITE setLive NOTIFY liveChanged)
public:
    enum class State {
        Idle,      ///< nothing opened yet
        Opening,   ///< connecting, probing, waiting for the first frame
        Playing,   ///< playing
        Paused,    ///< paused by request
        Buffering, ///< waiting for data in the middle of playback
        Ended,     ///< the file played to its end
        Failed,    ///< the file could not be opened or broke off
        Disposed,  ///< disposed; the player does nothing any more
    };
    Q_ENUM(State)

    /// The default configuration; fails only when libmpv cannot create a core (state Failed).
    explicit Player(QObject* parent = nullptr);
    /// Disposes of the player.
    ~Player() override;

    State state() const;
    bool isPlaying() const { return state() == State::Playing; }
    double position() const { return m_position; }
    double duration() const { return m_duration; }
    bool isSeekable() const { return m_seekable; }
    int volume() const { return m_volume; }
    bool isMuted() const { return m_muted; }
    /// The open file's audio and subtitle tracks; never null.
    PlayerTracks* tracks() const { return m_tracks; }
    PlaybackFailure::Cause failure() const { return m_failure; }
    bool isLive() const { return m_live; }
    void setLive(bool live);

    /// Opens `media`, replacing what was open, and starts it at once when `play` is set.
    void open(const MediaItem& media, bool play = true);
    /// Opens `media` in place of the current stream and plays it, from a fresh start as open()
    /// does; on a core at rest when one is there, while the last stream stops on its own core in
    /// the background (coreChanged), instead of before the next one may start.
    void switchTo(const MediaItem& media);
    /// Keeps a core at rest aside for the next switchTo, taking one as soon as one rests (and
    /// having one made in the background when none does).
    void prepareSwitching();
    /// The core kept aside for switchTo, for a video output to make ready ahead; null if none.
    std::shared_ptr<MpvCore> spareCore() const { return m_spare.core(); }
    /// Whether a video output is ready to draw the spare core.
    void setSpareOutputReady(bool ready) { m_spare.setOutputReady(ready); }
    /// Whether switchTo starts the next stream on the spare core at once.
    bool switchesAtOnce() const { return m_spare.isReady(); }
    /// Opens `media` and plays it from `startSeconds` on, where the user left it earlier.
    void openAt(const MediaItem& media, double startSeconds);
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void togglePause();
    /// Opens the current media again from the start, as if it had just been chosen.
    Q_INVOKABLE void retry();
    /// Seeks to `seconds` from the start.
    Q_INVOKABLE void seekTo(double seconds);
    /// Seeks by `seconds` forwards (positive) or backwards (negative).
    Q_INVOKABLE void seekBy(double seconds);
    /// 0 to 100.
    void setVolume(int volume);
    void setMuted(bool muted);
    /// Stops playback and sound at once, closes the stream and frees the core in the background.
    /// Returns without waiting; the player is unusable afterwards.
    Q_INVOKABLE void dispose();

    /// The core for a video output; null after disposal.
    std::shared_ptr<MpvCore> core() const;
    /// Applies output settings (mpv property name and value) to the core.
    void configureOutput(const QList<MpvOption>& settings);
    /// Whether a video output is ready to draw this player's core. Files wait for it.
    void setOutputReady(bool ready);
    /// While the newest file is opening and mpv has loaded it: that load (nonzero, never reused by
    /// this player) and mpv's clock (mpv_get_time_us) when the news arrived. A new video frame
    /// drawn after that, meant for later than that moment, is the new file's picture; nothing of
    /// an earlier file comes after it. {0, 0} otherwise.
    struct LoadedFile {
        quint64 load = 0;
        qint64 loadedAtUs = 0;
        bool operator==(const LoadedFile&) const = default;
    };
    LoadedFile openingFileLoaded() const;

Q_SIGNALS:
    void stateChanged();
    void positionChanged();
    void durationChanged();
    void seekableChanged();
    void volumeChanged();
    void mutedChanged();
    /// The core changed or went away (disposal).
    void coreChanged();
    /// spareCore() changed.
    void spareCoreChanged();
    /// openingFileLoaded() changed.
    void openingFileLoadedChanged();
    void liveChanged();

private:
    struct Load {
        QString url;
        bool play = true;
        double start = 0; ///< seconds; 0 plays from the beginning
    };

    void bindCore(std::shared_ptr<MpvCore> core);
    /// Plays on `core` from now on, with this player's settings; the last core stops apart.
    void moveToCore(std::shared_ptr<MpvCore> core);
    void issueLoad(const Load& load);
    void onPropertyChanged(const QByteArray& name, const QVariant& value);
    void forgetLoadedFile();
    void onFileLoaded();
    void onPlaybackRestarted();
    void onFileEnded(MpvController::EndReason reason, int error);
    void reopen();
    void setPosition(double position);
    void setDuration(double duration);
    void updateState(const std::function<void()>& change);

    MpvController* m_controller = nullptr;
    PlayerTracks* m_tracks = nullptr;
    double m_nextStart = 0;
    std::optional<Load> m_pendingLoad;
    std::optional<MediaItem> m_media;
    /// The output settings given so far, by name, for a core taken later.
    QMap<QByteArray, QByteArray> m_outputSettings;
    SpareCore m_spare;
    // The sound outputs the current file was given, to tell what its "current-ao" means.
    QByteArray m_triedAudioOutputs;
    bool m_outputReady = false;
    bool m_opening = false;
    /// The newest load sent to mpv, and whether mpv has carried it out: until it has, what it
    /// reports (a failure, a first picture, log lines) is about a file before.
    quint64 m_newestLoad = 0;
    bool m_newestLoadDone = true;
    /// mpv's clock when the newest load's file was loaded; 0 until then.
    qint64 m_newestLoadedAtUs = 0;
    bool m_loaded = false;
    bool m_paused = false;
    bool m_buffering = false;
    bool m_ended = false;
    bool m_failed = false;
    bool m_disposed = false;
    double m_position = 0;
    double m_duration = 0;
    bool m_seekable = false;
    int m_volume = 100;
    bool m_muted = false;
    bool m_live = false;
    PlaybackFailure::Cause m_failure = PlaybackFailure::Cause::None;
    FailureClues m_clues;
    StreamReopen m_reopen;
    QTimer m_reopenTimer;
};

} // namespace kevora
