#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>

class QProcess;

namespace kevora::demo {

/// The demo's video files: a test pattern with a running clock and a beeping tone, made once by
/// ffmpeg into a cache folder and reused by later runs. One MPEG-TS loop for live channels, one
/// MP4 and one MKV for movies and episodes, and one longer MKV with two audio tracks in two
/// languages and a subtitle track, for resuming and choosing tracks.
class TestStreams : public QObject {
    Q_OBJECT
public:
    enum class Kind { liveTs, mp4, mkv, tracksMkv };

    /// Length of the live loop; its clock moves on by this much per round.
    static constexpr std::chrono::milliseconds liveLoopDuration{16000};
    /// Length of the movie with several tracks: long enough to leave it halfway after the first
    /// minute.
    static constexpr int tracksMovieSeconds = 180;

    TestStreams(QString folder, QObject* parent = nullptr);
    ~TestStreams() override;

    /// Starts ffmpeg, in the background, for every file that is missing. ready() or failed()
    /// follows, also when nothing was missing.
    void prepare();
    /// Whether ffmpeg is still making some file.
    bool isMaking() const { return !m_running.isEmpty(); }
    QString path(Kind kind) const;

Q_SIGNALS:
    void ready();
    /// The reason, as a sentence for the person running the server.
    void failed(const QString& reason);

private:
    void startFfmpeg(Kind kind);
    void finishOne(QProcess* process, Kind kind, bool succeeded, const QString& problem);
    QStringList ffmpegArguments(Kind kind, const QString& output) const;
    QStringList tracksArguments(const QString& output) const;
    QString subtitlesPath() const;
    bool writeSubtitles() const;
    QString partialPath(Kind kind) const;

    QString m_folder;
    QList<QProcess*> m_running;
    QStringList m_problems;
};

} // namespace kevora::demo
