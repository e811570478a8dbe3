#pragma once

#include "support/test_http_server.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kevora::test {

/// Short streams made by ffmpeg when a test starts and served by a loopback HTTP server. The
/// picture is red above and blue below (so orientation and letterboxing can be read from pixels),
/// 320x180, with a 440 Hz tone.
class TestStreams {
public:
    static constexpr int tracksSeconds = 100;

    /// Generates the streams; check `ok()` (and `error()`) afterwards.
    TestStreams();

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    TestHttpServer& server() { return m_server; }

    /// The URL of a stream by its path: "/pattern.ts", "/hls/index.m3u8", "/aac.mp4",
    /// "/ac3.mp4", "/hevc.mkv", "/subtitled.mkv" (a test card with a subtitle for screenshots),
    /// "/tracks.mkv" (tracksSeconds long, audio "English" eng and "Deutsch" deu, subtitles eng).
    QString url(const QString& path) const { return m_server.url(path); }
    /// The bytes of a generated file by its path, as served ("/pattern.ts").
    QByteArray bytes(const QString& path) const;
    /// Every playable path with a name for test tables.
    static QList<std::pair<const char*, QString>> playablePaths();
    /// Whether ffmpeg here can encode HEVC (libx265).
    bool hasHevc() const { return m_hasHevc; }

private:
    bool runFfmpeg(const QStringList& arguments);
    void serveDirectory(const QString& directory, const QString& prefix);

    QTemporaryDir m_dir;
    TestHttpServer m_server;
    QString m_error;
    bool m_hasHevc = false;
};

} // namespace kevora::test
