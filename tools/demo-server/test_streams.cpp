/*
 * Makes the demo's media files by running one ffmpeg process for each file that is missing from
 * the cache folder. prepare() starts the processes and returns; each one ends in finishOne(),
 * which moves its partial file to the final name or notes a problem. m_running holds the processes
 * not yet settled, and m_problems gathers the reasons for failure. Once m_running is empty,
 * ready() or failed() tells the outcome, so the owner needs a running event loop.
 */
#include "test_streams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <array>

using namespace Qt::StringLiterals;

namespace kevora::demo {
namespace {

// Bump when the recipe changes, so that caches made by an older one are not reused.
const QString recipeVersion = u"v1"_s;
constexpr int vodSeconds = 20;

// What sets one file apart from the others. The tracks movie does not use toneHz:
// tracksArguments() names its two tones itself.
struct Recipe {
    QString fileName;
    QString pattern; ///< lavfi video source
    QString label;
    int toneHz;
    QStringList codecs;
    QString format;
};

Recipe recipe(TestStreams::Kind kind) {
    // At 25 frames a second, "-g 25" puts a key frame at least once a second, so playback can
    // start or seek without a long wait.
    const QStringList h264 = {u"-c:v"_s,     u"libx264"_s, u"-preset"_s,  u"ultrafast"_s,
                              u"-g"_s,       u"25"_s,      u"-pix_fmt"_s, u"yuv420p"_s,
                              u"-b:v"_s,     u"800k"_s,    u"-maxrate"_s, u"800k"_s,
                              u"-bufsize"_s, u"800k"_s};
    const QStringList aac = {u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"96k"_s};
    switch (kind) {
    case TestStreams::Kind::liveTs:
        return {u"live.ts"_s,
                u"testsrc2=size=640x360:rate=25"_s,
                u"KEVORA DEMO  LIVE"_s,
                440,
                h264 + aac,
                u"mpegts"_s};
    case TestStreams::Kind::mp4:
        return {u"vod.mp4"_s,
                u"smptehdbars=size=640x360:rate=25"_s,
                u"KEVORA DEMO  MP4"_s,
                660,
                h264 + aac + QStringList{u"-movflags"_s, u"+faststart"_s},
                u"mp4"_s};
    // Leaves the switch for the return at the end, which gives every path through the function a
    // value.
    case TestStreams::Kind::mkv:
        break;
    case TestStreams::Kind::tracksMkv:
        // Smaller than the others: three minutes of two voices take a while to make.
        return {u"tracks.mkv"_s,
                u"testsrc2=size=480x270:rate=25"_s,
                u"KEVORA DEMO  TRACKS"_s,
                440,
                h264,
                u"matroska"_s};
    }
    return {u"vod.mkv"_s, u"testsrc=size=640x360:rate=25"_s, u"KEVORA DEMO  MKV"_s, 880, h264 + aac,
            u"matroska"_s};
}

constexpr std::array allKinds = {TestStreams::Kind::liveTs, TestStreams::Kind::mp4,
                                 TestStreams::Kind::mkv, TestStreams::Kind::tracksMkv};

// One line every ten seconds, so that a subtitle is on screen most of the time.
QByteArray subtitleText(int seconds) {
    QByteArray srt;
    const auto time = [](int s) {
        return QString(u"%1:%2:%3,000"_s)
            .arg(s / 3600, 2, 10, QChar(u'0'))
            .arg(s / 60 % 60, 2, 10, QChar(u'0'))
            .arg(s % 60, 2, 10, QChar(u'0'))
            .toLatin1();
    };
    // Each subtitle shows for eight seconds and leaves a gap of two. For 180 seconds n runs from 0
    // to 17, and the last of the 18 entries spans 00:02:50,000 to 00:02:58,000.
    for (int n = 0; n * 10 < seconds; ++n)
        srt += QByteArray::number(n + 1) + '\n' + time(n * 10) + " --> " + time(n * 10 + 8) +
               "\nSubtitle " + QByteArray::number(n + 1) + ": the two voices speak in turn\n\n";
    return srt;
}

/// The recipe's picture with its running time at the bottom and its label at the top.
QString labelledVideo(const Recipe& r, int fontSize) {
    // Ends in "text=", so that each use below can append its own text.
    const QString text = u"drawtext=fontsize="_s + QString::number(fontSize) +
                         u":fontcolor=white:box=1:boxcolor=black@0.6:"
                         u"boxborderw=8:x=(w-tw)/2:y=h-th-24:text="_s;
    // The label's filter sets y twice, and the later "y=24" wins over the bottom position in the
    // shared part. The colon in the pts expression is escaped because drawtext separates its
    // options with colons. The label goes in unescaped between single quotes, so it must not
    // contain one.
    return r.pattern + u',' + text + u"'%{pts\\:hms}'"_s + u',' + text + u'\'' + r.label +
           u"':y=24"_s;
}

/// A tone at `hz` that beeps every second.
QString beepingTone(int hz) {
    // The beep sounds at beep_factor times the tone: a 440 Hz tone beeps at 1760 Hz.
    return u"sine=frequency="_s + QString::number(hz) + u":beep_factor=4:sample_rate=48000"_s;
}

/// A quiet ffmpeg that overwrites its output, reading the picture from lavfi.
QStringList quietFfmpegFrom(const QString& video) {
    // With only errors logged, what arrives on standard error can be shown as the reason for a
    // failure.
    return {u"-hide_banner"_s, u"-nostdin"_s, u"-loglevel"_s, u"error"_s, u"-y"_s,
            u"-f"_s,           u"lavfi"_s,    u"-i"_s,        video};
}

QStringList lavfiInput(const QString& source) {
    return {u"-f"_s, u"lavfi"_s, u"-i"_s, source};
}

} // namespace

TestStreams::TestStreams(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder)) {}

TestStreams::~TestStreams() {
    // Disconnecting comes first: otherwise the end of a killed process would call finishOne(),
    // which removes entries from the list being walked here and emits signals from a
    // half-destroyed object.
    for (QProcess* process : std::as_const(m_running)) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

QString TestStreams::path(Kind kind) const {
    return QDir(m_folder).filePath(recipeVersion + u'-' + recipe(kind).fileName);
}

// For process 4711 the live file becomes "v1-live.ts.part-4711.ts". It lies in the same folder as
// the final file, so finishOne() can simply rename it, and prepare() does not take it for a
// finished one.
QString TestStreams::partialPath(Kind kind) const {
    // Unique per process, so that two servers sharing a cache never write the same file.
    return path(kind) + u".part-"_s + QString::number(QCoreApplication::applicationPid()) + u'.' +
           recipe(kind).fileName.section(u'.', -1);
}

void TestStreams::prepare() {
    if (!QDir().mkpath(m_folder)) {
        // Emitted from the event loop rather than from within prepare(), so a caller that connects
        // right after the call still gets the signal.
        QTimer::singleShot(0, this, [this] {
            Q_EMIT failed(u"The cache folder "_s + m_folder + u" cannot be created."_s);
        });
        return;
    }
    for (const Kind kind : allKinds)
        if (!QFile::exists(path(kind))) {
            // The subtitles are an input of this ffmpeg run and must be on disk before it starts.
            // If they cannot be written, only this movie is left out; the other files are still
            // made.
            if (kind == Kind::tracksMkv && !writeSubtitles()) {
                m_problems.append(u"The subtitles file "_s + subtitlesPath() +
                                  u" cannot be written."_s);
                continue;
            }
            startFfmpeg(kind);
        }
    // With processes still running, the problems noted here wait in m_problems, and finishOne()
    // reports them together with any later ones.
    if (m_running.isEmpty() && !m_problems.isEmpty()) {
        QTimer::singleShot(0, this, [this] { Q_EMIT failed(m_problems.join(u' ')); });
        return;
    }
    if (m_running.isEmpty())
        QTimer::singleShot(0, this, &TestStreams::ready);
}

QString TestStreams::subtitlesPath() const {
    return QDir(m_folder).filePath(recipeVersion + u"-tracks.srt"_s);
}

// Runs only when the tracks movie itself is missing, and then replaces an earlier subtitles file.
// A short write counts as a failure.
bool TestStreams::writeSubtitles() const {
    QFile file(subtitlesPath());
    const QByteArray text = subtitleText(tracksMovieSeconds);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The maps rely on the order of the inputs: 0 is the picture, 1 the low tone, 2 the high tone and
// 3 the subtitles. "-t" stands after the inputs and so limits the output, which the endless lavfi
// sources need. The 300k video rates follow r.codecs on purpose of order: the later option
// replaces the 800k given there, while its "-bufsize" stays in force.
QStringList TestStreams::tracksArguments(const QString& output) const {
    const Recipe r = recipe(Kind::tracksMkv);
    // The two voices are told apart by ear: a low tone and a high one.
    return quietFfmpegFrom(labelledVideo(r, 30)) + lavfiInput(beepingTone(440)) +
           lavfiInput(beepingTone(880)) +
           QStringList{u"-i"_s,       subtitlesPath(), u"-map"_s,
                       u"0:v"_s,      u"-map"_s,       u"1:a"_s,
                       u"-map"_s,     u"2:a"_s,        u"-map"_s,
                       u"3:s"_s,      u"-t"_s,         QString::number(tracksMovieSeconds),
                       u"-threads"_s, u"2"_s} +
           r.codecs +
           QStringList{u"-b:v"_s,
                       u"300k"_s,
                       u"-maxrate"_s,
                       u"300k"_s,
                       u"-c:a"_s,
                       u"aac"_s,
                       u"-b:a"_s,
                       u"64k"_s,
                       u"-c:s"_s,
                       u"srt"_s,
                       u"-metadata:s:a:0"_s,
                       u"language=eng"_s,
                       u"-metadata:s:a:0"_s,
                       u"title=English"_s,
                       u"-metadata:s:a:1"_s,
                       u"language=deu"_s,
                       u"-metadata:s:a:1"_s,
                       u"title=Deutsch"_s,
                       u"-metadata:s:s:0"_s,
                       u"language=eng"_s,
                       u"-metadata:s:s:0"_s,
                       u"title=English subtitles"_s,
                       u"-disposition:a:0"_s,
                       u"default"_s,
                       u"-disposition:a:1"_s,
                       u"0"_s,
                       u"-disposition:s:0"_s,
                       u"default"_s,
                       u"-f"_s,
                       r.format,
                       output};
}

QStringList TestStreams::ffmpegArguments(Kind kind, const QString& output) const {
    if (kind == Kind::tracksMkv)
        return tracksArguments(output);
    const Recipe r = recipe(kind);
    // The live loop's 16000 ms become "-t 16"; the MP4 and the MKV get vodSeconds.
    const int seconds = kind == Kind::liveTs ? int(liveLoopDuration.count() / 1000) : vodSeconds;
    // A beep every second makes audio and picture easy to check against each other.
    return quietFfmpegFrom(labelledVideo(r, 40)) + lavfiInput(beepingTone(r.toneHz)) +
           QStringList{u"-t"_s, QString::number(seconds), u"-threads"_s, u"2"_s} + r.codecs +
           QStringList{u"-f"_s, r.format, output};
}

void TestStreams::startFfmpeg(Kind kind) {
    auto* process = new QProcess(this);
    m_running.append(process);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardOutputFile(QProcess::nullDevice());
    // Only a failed start is handled here, because QProcess does not emit finished() after it.
    // Other errors, such as a crash, are followed by finished() and settled there.
    connect(process, &QProcess::errorOccurred, this,
            [this, process, kind](QProcess::ProcessError e) {
                if (e == QProcess::FailedToStart)
                    finishOne(process, kind, false,
                              u"ffmpeg could not be started (is it installed?): "_s +
                                  process->errorString());
            });
    connect(process, &QProcess::finished, this,
            [this, process, kind](int code, QProcess::ExitStatus status) {
                // The exit code means something only after a normal exit, so both are checked.
                const bool ok = status == QProcess::NormalExit && code == 0;
                const QString output = QString::fromLocal8Bit(process->readAllStandardError());
                // Keeps the last three lines of ffmpeg's output, to hold the message short.
                finishOne(process, kind, ok,
                          u"ffmpeg could not make "_s + recipe(kind).fileName + u": "_s +
                              output.trimmed().section(u'\n', -3));
            });
    process->start(u"ffmpeg"_s, ffmpegArguments(kind, partialPath(kind)));
}

void TestStreams::finishOne(QProcess* process, Kind kind, bool succeeded, const QString& problem) {
    // A process is settled once: a second call for it no longer finds it in the list and changes
    // nothing.
    if (!m_running.removeOne(process))
        return;
    // Deletion has to wait for the event loop, since this runs inside a signal of the same
    // process.
    process->deleteLater();
    const QString partial = partialPath(kind);
    if (succeeded) {
        // Appears whole or not at all, so an interrupted run never leaves a broken file behind.
        QFile::remove(path(kind));
        // QFile::rename does not overwrite an existing file, which is why the target is removed
        // first.
        if (!QFile::rename(partial, path(kind)))
            m_problems.append(u"The stream file "_s + path(kind) + u" cannot be written."_s);
    } else {
        QFile::remove(partial);
        m_problems.append(problem);
    }
    if (!m_running.isEmpty())
        return;
    // One problem is enough for failed(), even if other files were made; those stay in the cache
    // for the next run.
    if (m_problems.isEmpty())
        Q_EMIT ready();
    else
        Q_EMIT failed(m_problems.join(u' '));
}

} // namespace kevora::demo
