// Zap time: from opening the player screen to its first rendered frame, for a local HLS and a
// local MPEG-TS stream, beside mpv's own player (no config, no video or audio output, a fresh
// process for each zap) going from "loadfile" to "playback-restart" on the same streams,
// measured alternately in the same run. Each player screen makes a new player; the first one of
// the run also loads libmpv and starts the first core, later ones take the core the last screen
// left at rest.
//
// Channel steps: a player screen opened from a list of two channels steps to the next one (Page
// Down, as a viewer zaps), from the key press to the next channel's first frame drawn, beside the
// first open of the same stream in a fresh player screen, measured alternately in the same run.
//
// Needs an X display with OpenGL (run it under xvfb-run; a window manager may run there or not)
// and the mpv program.
#include "app/common/account_value.h"
#include "app/live/channel_zap.h"
#include "core/catalogue/catalogue_decoder.h"
#include "core/json/json_body.h"
#include "media/mpv/mpv_core.h"
#include "media/video/video_surface.h"
#include "support/app/app_window.h"
#include "support/media/player_window.h"
#include "support/media/test_streams.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using kevora::test::AppWindow;
using kevora::test::TestStreams;

namespace {

constexpr int timeoutMs = 20000;

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

/// Runs the event loop until `done` holds, looking again at every emission of `signal` and every
/// few milliseconds, or until the time runs out. Whether `done` held.
template <typename Sender, typename Signal>
bool waitFor(Sender* sender, Signal signal, const std::function<bool()>& done) {
    if (done())
        return true;
    QEventLoop loop;
    auto check = [&] {
        if (done())
            loop.quit();
    };
    QObject::connect(sender, signal, &loop, check);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

/// A timer for waits that no signal announces (waitFor looks every few milliseconds anyway).
QTimer& poller() {
    static QTimer timer;
    return timer;
}

/// Ours: pushes the player screen and times it to the first frame drawn; then goes back and waits
/// until that player is completely gone.
std::optional<double> zapOurs(AppWindow& app, const QString& url) {
    QElapsedTimer clock;
    clock.start();
    // As a screen opens it: through the app's route table.
    QQuickItem* screen = app.openRoute(u"player"_s, {{u"title"_s, u"Zap"_s}, {u"url"_s, url}});
    auto* surface = screen ? screen->findChild<kevora::VideoSurface*>() : nullptr;
    const bool shown = surface && waitFor(surface, &kevora::VideoSurface::framesRenderedChanged,
                                          [surface] { return surface->framesRendered() > 0; });
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;

    if (screen)
        QMetaObject::invokeMethod(screen, "goBack");
    waitFor(&poller(), &QTimer::timeout, [] { return kevora::MpvCore::aliveCount() == 0; });
    return shown ? std::optional(elapsed) : std::nullopt;
}

/// mpv's own player, idle and listening on its JSON IPC socket, without video output and with the
/// given audio output.
class MpvReference {
public:
    bool start(const QString& audioOutput) {
        const QString socketPath = m_dir.filePath(u"mpv.sock"_s);
        m_process.start(u"mpv"_s, {u"--no-config"_s, u"--vo=null"_s, u"--ao="_s + audioOutput,
                                   u"--idle=yes"_s, u"--really-quiet"_s,
                                   u"--input-ipc-server="_s + socketPath});
        if (!m_process.waitForStarted(5000))
            return false;
        // mpv makes the socket's file a moment before it listens on it: a refused connection is
        // tried again.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            waitFor(&poller(), &QTimer::timeout, [&] { return QFile::exists(socketPath); });
            m_socket.connectToServer(socketPath);
            if (m_socket.waitForConnected(5000))
                return true;
            m_socket.abort();
            QThread::msleep(5);
        }
        return false;
    }

    ~MpvReference() {
        send({u"quit"_s});
        m_socket.waitForBytesWritten(1000);
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    /// From sending "loadfile" to the "playback-restart" event; then stops and waits for idle.
    std::optional<double> zap(const QString& url) {
        m_events.clear();
        QElapsedTimer clock;
        clock.start();
        send({u"loadfile"_s, url});
        const bool restarted = waitForEvent("playback-restart");
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        send({u"stop"_s});
        waitForEvent("end-file");
        return restarted ? std::optional(elapsed) : std::nullopt;
    }

private:
    void send(const QStringList& command) {
        const QJsonObject message{{u"command"_s, QJsonArray::fromStringList(command)}};
        m_socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
        m_socket.flush();
    }

    bool waitForEvent(const QByteArray& name) {
        return waitFor(&m_socket, &QLocalSocket::readyRead, [&] {
            while (m_socket.canReadLine()) {
                const QJsonObject message = QJsonDocument::fromJson(m_socket.readLine()).object();
                m_events.append(message.value(u"event"_s).toString().toUtf8());
            }
            return m_events.contains(name);
        });
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QLocalSocket m_socket;
    QByteArrayList m_events;
};

/// A fresh mpv for one zap, as the player screen makes a fresh player for each opening.
std::optional<double> zapMpv(const QString& audioOutput, const QString& url) {
    MpvReference mpv;
    if (!mpv.start(audioOutput))
        return std::nullopt;
    return mpv.zap(url);
}

/// Channel steps: two channels of one list, both playing the same file from their own address.
class ChannelSteps {
public:
    /// Serves the channels from `streams` (on the thread that serves them).
    static void serve(TestStreams& streams) {
        const QByteArray picture = streams.bytes(u"/pattern.ts"_s);
        for (const QByteArray id : {"1", "2"})
            streams.server().route("/viewer/pw/" + id,
                                   kevora::test::HttpResponse::withBody(picture, "video/mp2t"));
    }

    explicit ChannelSteps(const QString& origin)
        : m_account(kevora::XtreamAccount(origin, u"viewer"_s, u"pw"_s)) {
        const QByteArray answer =
            R"([{"name":"First","stream_type":"live","stream_id":1,"category_id":"7"},)"
            R"({"name":"Second","stream_type":"live","stream_id":2,"category_id":"7"}])";
        m_list = std::make_shared<const kevora::StreamItems>(
            kevora::decodeStreamItems(kevora::JsonBody::fromUtf8(answer), "live"));
        m_first = origin + u"/viewer/pw/1"_s;
        m_second = origin + u"/viewer/pw/2"_s;
    }

    /// The address of the channel a step lands on, for opening it afresh.
    const QString& secondUrl() const { return m_second; }

    /// Opens the first channel, lets it play a moment, presses Page Down and times it to the
    /// second channel's first frame; then back, and waits until that player is gone.
    std::optional<double> step(AppWindow& app) {
        kevora::ChannelZap zap;
        zap.start(m_account, m_list, {0, 1}, 0, m_first);
        QQuickItem* screen = app.openRoute(
            u"player"_s,
            {{u"title"_s, u"First"_s}, {u"url"_s, m_first}, {u"zap"_s, QVariant::fromValue(&zap)}});
        auto* surface = screen ? screen->findChild<kevora::VideoSurface*>() : nullptr;
        if (!surface || !waitFor(surface, &kevora::VideoSurface::framesRenderedChanged,
                                 [surface] { return surface->framesRendered() > 5; }))
            return std::nullopt;
        // The key press, then the first frame drawn after it. A frame of the first channel
        // still on its way when the key is pressed lands within a few milliseconds; the next
        // channel's first frame needs a connection and a probe first, far longer than that.
        constexpr qint64 lateOldFrameNs = 10'000'000;
        QElapsedTimer clock;
        qint64 firstFrameNs = -1;
        const auto connection =
            QObject::connect(surface, &kevora::VideoSurface::framesRenderedChanged, surface, [&] {
                if (firstFrameNs < 0 && clock.isValid() && clock.nsecsElapsed() > lateOldFrameNs)
                    firstFrameNs = clock.nsecsElapsed();
            });
        clock.start();
        QTest::keyClick(&app.view(), Qt::Key_PageDown);
        const bool shown = zap.row() == 1 &&
                           waitFor(&poller(), &QTimer::timeout, [&] { return firstFrameNs >= 0; });
        QObject::disconnect(connection);
        QMetaObject::invokeMethod(screen, "goBack");
        waitFor(&poller(), &QTimer::timeout, [] { return kevora::MpvCore::aliveCount() == 0; });
        return shown ? std::optional(double(firstFrameNs) / 1e6) : std::nullopt;
    }

private:
    kevora::AccountValue m_account;
    kevora::StreamList m_list;
    QString m_first;
    QString m_second;
};

/// Runs the channel steps beside first opens of the same stream; prints every run and gives the
/// medians (step, first open), or none when a run did not start.
std::optional<std::pair<double, double>> measureSteps(AppWindow& app, const QString& origin,
                                                      int runs) {
    ChannelSteps steps(origin);
    QList<double> stepped;
    QList<double> opened;
    for (int run = 0; run < runs; ++run) {
        const auto open = zapOurs(app, steps.secondUrl());
        const auto step = steps.step(app);
        if (!open || !step) {
            std::fprintf(stderr, "channel step: run %d did not start\n", run + 1);
            return std::nullopt;
        }
        opened.append(*open);
        stepped.append(*step);
        std::printf("step run %2d: Page Down to the next channel's first frame %7.1f ms   "
                    "first open of that stream %7.1f ms\n",
                    run + 1, *step, *open);
        std::fflush(stdout);
    }
    return std::pair(median(stepped), median(opened));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 9;
    kevora::test::prepareAppEnvironment();
    kevora::test::prepareMediaLibrary();

    // The streams are served from a thread of their own, so that a busy UI thread delays the
    // answers to neither player.
    QThread serverThread;
    serverThread.start();
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    std::unique_ptr<TestStreams> served;
    QMetaObject::invokeMethod(
        &serverContext,
        [&] {
            served = std::make_unique<TestStreams>();
            if (served->ok())
                ChannelSteps::serve(*served);
        },
        Qt::BlockingQueuedConnection);
    const auto stopServing = qScopeGuard([&] {
        QMetaObject::invokeMethod(
            &serverContext, [&] { served.reset(); }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    });
    const TestStreams& streams = *served;
    if (!streams.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(streams.error()));
        return 2;
    }
    if (QProcess::execute(u"mpv"_s, {u"--version"_s, u"--really-quiet"_s}) != 0) {
        std::fprintf(stderr, "mpv cannot be started (is the mpv package installed?)\n");
        return 2;
    }
    // For context only: one mpv that keeps running, whose later files start faster than a
    // fresh player's first.
    MpvReference warmMpv;
    if (!warmMpv.start(u"null"_s)) {
        std::fprintf(stderr, "mpv cannot be started\n");
        return 2;
    }
    AppWindow app;
    // The player screen is opened from a screen, so the account flow must have handed over.
    if (!app.waitForScreen(u"loginScreen"_s)) {
        std::fprintf(stderr, "the app never showed its sign-in screen\n");
        return 1;
    }
    std::printf("player screen: from opening it through the app's route table (pushed without a "
                "transition) to its video surface "
                "having drawn the first video frame into its framebuffer (on the render thread, "
                "before the window shows it); then back, and the next zap once its core is at "
                "rest.\nmpv: from sending \"loadfile\" on its IPC socket to receiving "
                "\"playback-restart\" (the first frame out, --vo=null), in a fresh process.\n");

    struct Figures {
        QList<double> ours;
        QList<double> mpv;
        QList<double> mpvWithAudio;
        QList<double> warmMpv;
    };
    const std::pair<const char*, QString> cases[] = {{"hls", u"/hls/index.m3u8"_s},
                                                     {"ts", u"/pattern.ts"_s}};
    QMap<QByteArray, Figures> figures;
    for (const auto& [name, path] : cases) {
        const QString url = streams.url(path);
        for (int run = 0; run < runs; ++run) {
            const auto ours = zapOurs(app, url);
            // The reference as given (no audio output), and for context mpv probing this
            // machine's audio outputs for every file, as the player does only until it knows
            // which one answers.
            const auto theirs = zapMpv(u"null"_s, url);
            const auto theirsWithAudio = zapMpv(u"pipewire,pulse,alsa,null"_s, url);
            const auto warm = warmMpv.zap(url);
            if (!ours || !theirs || !theirsWithAudio || !warm) {
                std::fprintf(stderr, "%s: run %d did not start (%s)\n", name, run + 1,
                             !ours              ? "player screen"
                             : !theirs          ? "mpv"
                             : !theirsWithAudio ? "mpv with audio output"
                                                : "mpv kept running");
                return 1;
            }
            Figures& figure = figures[name];
            figure.ours.append(*ours);
            figure.mpv.append(*theirs);
            figure.mpvWithAudio.append(*theirsWithAudio);
            figure.warmMpv.append(*warm);
            std::printf("%-4s run %2d: player screen %7.1f ms   mpv %7.1f ms   "
                        "mpv with audio output %7.1f ms   mpv kept running %7.1f ms\n",
                        name, run + 1, *ours, *theirs, *theirsWithAudio, *warm);
        }
    }
    std::printf("mpv probing the audio outputs on every file: hls %.1f ms, ts %.1f ms\n",
                median(figures["hls"].mpvWithAudio), median(figures["ts"].mpvWithAudio));
    std::printf("mpv kept running between files: hls %.1f ms, ts %.1f ms\n",
                median(figures["hls"].warmMpv), median(figures["ts"].warmMpv));

    const double hls = median(figures["hls"].ours);
    const double hlsMpv = median(figures["hls"].mpv);
    const double ts = median(figures["ts"].ours);
    const double tsMpv = median(figures["ts"].mpv);
    const double ratio = std::max(hls / hlsMpv, ts / tsMpv);
    std::printf("medians of %d runs: hls %.1f ms (mpv %.1f ms), ts %.1f ms (mpv %.1f ms)\n", runs,
                hls, hlsMpv, ts, tsMpv);
    const auto steps = measureSteps(app, served->server().origin(), runs);
    if (!steps)
        return 1;
    const auto [step, firstOpen] = *steps;
    std::printf("medians of %d runs: channel step %.1f ms, first open of the same stream %.1f ms\n",
                runs, step, firstOpen);
    std::printf("RESULT hls_ms=%.1f hls_mpv_ms=%.1f ts_ms=%.1f ts_mpv_ms=%.1f ratio=%.2f "
                "step_ms=%.1f step_ratio=%.2f\n",
                hls, hlsMpv, ts, tsMpv, ratio, step, step / firstOpen);
    return 0;
}
