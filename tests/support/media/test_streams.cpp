/*
 * Generates media files with ffmpeg in a temporary directory and routes them on a loopback server,
 * all within the constructor. The steps are chained through `made`, so a failed one skips those
 * after it and nothing is served. A failed ffmpeg run leaves its output in m_error, which is what
 * ok() looks at. Most files are served whole from memory, while the long multi-track file is read
 * from disk by request so that byte ranges work.
 */
#include "support/media/test_streams.h"

#include "support/http/http_file_response.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace kevora::test {

namespace {

const QString pattern =
    u"color=c=red:s=320x180:r=25:d=10,drawbox=x=0:y=90:w=320:h=90:color=blue:t=fill"_s;
const QString tone = u"sine=frequency=440:sample_rate=48000:duration=10"_s;

QStringList patternInputs() {
    return {u"-f"_s, u"lavfi"_s, u"-i"_s, pattern, u"-f"_s, u"lavfi"_s, u"-i"_s, tone};
}

// A keyframe every 25 frames is one per second at 25 frames per second. HLS segments can only be
// cut at keyframes, so the one-second segments below depend on it.
QStringList h264() {
    return {u"-c:v"_s, u"libx264"_s, u"-preset"_s,  u"ultrafast"_s,
            u"-g"_s,   u"25"_s,      u"-pix_fmt"_s, u"yuv420p"_s};
}

QByteArray contentType(const QString& fileName) {
    if (fileName.endsWith(u".m3u8"))
        return "application/vnd.apple.mpegurl";
    if (fileName.endsWith(u".ts"))
        return "video/mp2t";
    if (fileName.endsWith(u".mp4"))
        return "video/mp4";
    return "video/x-matroska";
}

} // namespace

TestStreams::TestStreams() {
    QProcess encoders;
    // If ffmpeg can't be started, the output is empty and HEVC counts as unavailable; the first
    // runFfmpeg() call below then records the error.
    encoders.start(u"ffmpeg"_s, {u"-hide_banner"_s, u"-encoders"_s});
    encoders.waitForFinished(30000);
    m_hasHevc = encoders.readAllStandardOutput().contains("libx265");

    const QString dir = m_dir.path();
    QDir().mkpath(dir + u"/hls"_s);
    const QStringList aac = {u"-c:a"_s, u"aac"_s};
    const QStringList ac3 = {u"-c:a"_s, u"ac3"_s};
    // The && chain stops at the first failure, so m_error keeps the message of the run that broke.
    bool made = runFfmpeg(patternInputs() + h264() + aac + QStringList{dir + u"/pattern.ts"_s}) &&
                runFfmpeg(patternInputs() + h264() + aac +
                          QStringList{u"-f"_s, u"hls"_s, u"-hls_time"_s, u"1"_s,
                                      u"-hls_playlist_type"_s, u"vod"_s, u"-hls_segment_filename"_s,
                                      dir + u"/hls/segment%d.ts"_s, dir + u"/hls/index.m3u8"_s}) &&
                runFfmpeg(patternInputs() + h264() + aac +
                          QStringList{u"-movflags"_s, u"+faststart"_s, dir + u"/aac.mp4"_s}) &&
                runFfmpeg(patternInputs() + h264() + ac3 +
                          QStringList{u"-movflags"_s, u"+faststart"_s, dir + u"/ac3.mp4"_s});
    // Without libx265 this file is left out and the rest still counts as made, so tests have to
    // ask hasHevc() before they use "/hevc.mkv".
    if (made && m_hasHevc)
        made = runFfmpeg(patternInputs() +
                         QStringList{u"-c:v"_s, u"libx265"_s, u"-preset"_s, u"ultrafast"_s,
                                     u"-x265-params"_s, u"log-level=none"_s} +
                         ac3 + QStringList{dir + u"/hevc.mkv"_s});
    if (made) {
        QFile subtitles(dir + u"/subtitles.srt"_s);
        made = subtitles.open(QIODevice::WriteOnly) &&
               subtitles.write("1\n00:00:00,000 --> 00:01:00,000\nSubtitles look like this\n") > 0;
        // Closing writes out the buffered text, which ffmpeg reads from disk as its third input
        // just after.
        subtitles.close();
        made = made && runFfmpeg({u"-f"_s,
                                  u"lavfi"_s,
                                  u"-i"_s,
                                  u"testsrc2=s=640x360:r=25:d=60"_s,
                                  u"-f"_s,
                                  u"lavfi"_s,
                                  u"-i"_s,
                                  u"sine=frequency=440:sample_rate=48000:duration=60"_s,
                                  u"-i"_s,
                                  dir + u"/subtitles.srt"_s,
                                  u"-map"_s,
                                  u"0:v"_s,
                                  u"-map"_s,
                                  u"1:a"_s,
                                  u"-map"_s,
                                  u"2:s"_s,
                                  u"-c:v"_s,
                                  u"libx264"_s,
                                  u"-preset"_s,
                                  u"ultrafast"_s,
                                  u"-c:a"_s,
                                  u"aac"_s,
                                  u"-c:s"_s,
                                  u"srt"_s,
                                  u"-disposition:s:0"_s,
                                  u"default"_s,
                                  dir + u"/subtitled.mkv"_s});
    }
    if (made) {
        // Long enough to be left after the first minute; two voices (English 440 Hz, German
        // 880 Hz) and English subtitles, each named as providers name them.
        QFile subtitles(dir + u"/tracks.srt"_s);
        made = subtitles.open(QIODevice::WriteOnly) &&
               subtitles.write("1\n00:00:00,000 --> 00:01:30,000\nTwo voices\n") > 0;
        subtitles.close();
        // The first arg() fills %1 and the second %2: 440 and 100 seconds give
        // "sine=frequency=440:sample_rate=48000:duration=100".
        const QString tones = u"sine=frequency=%1:sample_rate=48000:duration=%2"_s;
        const QString seconds = QString::number(tracksSeconds);
        // Inputs are numbered in the order given: 0 is the picture, 1 the 440 Hz voice, 2 the 880
        // Hz voice, 3 the subtitles. The -map options use these numbers, while the metadata
        // options count output streams by kind, so "s:a:1" is the second audio track, German.
        // Changing the order of inputs or maps would put the names on the wrong tracks. At 10
        // frames per second, "-g 10" again gives a keyframe each second, so a start in the middle
        // finds one nearby.
        made = made &&
               runFfmpeg(
                   QStringList{u"-f"_s, u"lavfi"_s, u"-i"_s,
                               u"testsrc2=s=160x90:r=10:d="_s + seconds, u"-f"_s, u"lavfi"_s,
                               u"-i"_s, tones.arg(440).arg(seconds), u"-f"_s, u"lavfi"_s, u"-i"_s,
                               tones.arg(880).arg(seconds), u"-i"_s, dir + u"/tracks.srt"_s} +
                   QStringList{u"-map"_s,    u"0:v"_s,       u"-map"_s, u"1:a"_s,  u"-map"_s,
                               u"2:a"_s,     u"-map"_s,      u"3:s"_s,  u"-c:v"_s, u"libx264"_s,
                               u"-preset"_s, u"ultrafast"_s, u"-g"_s,   u"10"_s,   u"-c:a"_s,
                               u"aac"_s,     u"-b:a"_s,      u"32k"_s,  u"-c:s"_s, u"srt"_s} +
                   QStringList{u"-metadata:s:a:0"_s, u"language=eng"_s, u"-metadata:s:a:0"_s,
                               u"title=English"_s, u"-metadata:s:a:1"_s, u"language=deu"_s,
                               u"-metadata:s:a:1"_s, u"title=Deutsch"_s, u"-metadata:s:s:0"_s,
                               u"language=eng"_s, u"-disposition:s:0"_s, u"default"_s,
                               dir + u"/tracks.mkv"_s});
    }
    if (!made)
        return;
    // The listing doesn't descend into subdirectories, so the HLS files need their own call with
    // their own prefix.
    serveDirectory(dir, u"/"_s);
    serveDirectory(dir + u"/hls"_s, u"/hls/"_s);
    // Served as a file server would, with byte ranges, so that it can start in the middle.
    m_server.route("/tracks.mkv",
                   [file = QString(dir + u"/tracks.mkv"_s)](const HttpRequest& request) {
                       // The handler runs long after the constructor has returned, so it keeps its
                       // own copy of the file path instead of a reference to the local `dir`.
                       return fileResponse(request, file, "video/x-matroska");
                   });
}

// The path must start with a slash, as it is appended directly to the directory. A file that can't
// be opened gives an empty array.
QByteArray TestStreams::bytes(const QString& path) const {
    QFile file(m_dir.path() + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The list is fixed and includes the HEVC entry even where that file wasn't generated, so callers
// have to skip it when hasHevc() is false.
QList<std::pair<const char*, QString>> TestStreams::playablePaths() {
    return {{"MPEG-TS, H.264 and AAC", u"/pattern.ts"_s},
            {"HLS", u"/hls/index.m3u8"_s},
            {"MP4, H.264 and AAC", u"/aac.mp4"_s},
            {"MP4, H.264 and AC-3", u"/ac3.mp4"_s},
            {"Matroska, HEVC and AC-3", u"/hevc.mkv"_s}};
}

// Merges both output channels so that ffmpeg's messages, which go to standard error, end up in
// m_error. "-y" keeps ffmpeg from asking before it overwrites a file.
bool TestStreams::runFfmpeg(const QStringList& arguments) {
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(u"ffmpeg"_s,
                 QStringList{u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s} + arguments);
    // The wait is false when ffmpeg didn't start or ran over two minutes. The exit status is
    // checked before the exit code because the code means nothing after a crash.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        m_error =
            u"ffmpeg failed: "_s + QString::fromLocal8Bit(ffmpeg.readAll()) + arguments.join(u' ');
        return false;
    }
    return true;
}

// The prefix has to end with a slash: "/hls/" and "segment0.ts" make "/hls/segment0.ts". Files
// that can't be opened are skipped and get no route.
void TestStreams::serveDirectory(const QString& directory, const QString& prefix) {
    const QDir dir(directory);
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        m_server.route((prefix + name).toUtf8(),
                       HttpResponse::withBody(file.readAll(), contentType(name)));
    }
}

} // namespace kevora::test
