// ffmpeg hands its messages to the first libmpv core of the process and, once that core is shut
// down, prints them on the terminal, where a stream's address (and the password in it) would
// show. Cores overlap when a player opens while the last one is still stopping; whatever order
// they are let go in, nothing that ffmpeg says may reach the terminal.
#include "media/mpv/mpv_api.h"
#include "media/mpv/mpv_core.h"
#include "support/media/standard_stream_capture.h"
#include "support/media/test_streams.h"
#include "support/patient_waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

constexpr int startTimeout = 20000;

const QList<MpvOption> options =
    MpvCore::silentOptions() + QList<MpvOption>{{"vo", "null"}, {"ao", "null"}};

/// Plays `url` on the core until its first picture is out, then stops it. Whether it played.
bool playsOn(MpvCore& core, const QString& url) {
    const QByteArray address = url.toUtf8();
    const char* load[] = {"loadfile", address.constData(), nullptr};
    if (core.api().command(core.handle(), load) < 0)
        return false;
    bool restarted = false;
    const QDeadlineTimer deadline(startTimeout);
    while (!restarted && !deadline.hasExpired()) {
        const mpv_event* event = core.api().waitEvent(core.handle(), 0.02);
        if (event->event_id == MPV_EVENT_END_FILE)
            break;
        restarted = event->event_id == MPV_EVENT_PLAYBACK_RESTART;
        // The loopback server answers from this thread's event loop.
        QCoreApplication::processEvents();
    }
    const char* stop[] = {"stop", nullptr};
    core.api().command(core.handle(), stop);
    return restarted;
}

class CoreLogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ffmpegNeverPrintsWhenTheFirstCoreIsLetGoLast() {
        TestStreams streams;
        QVERIFY2(streams.ok(), qPrintable(streams.error()));
        // The first core of the process is the one ffmpeg talks to. A second one comes while it
        // still plays, and rests first; then the first is let go too.
        auto first = MpvCore::acquire(options);
        QVERIFY(first);
        auto second = MpvCore::acquire(options);
        QVERIFY(second);
        second.reset();
        QTRY_COMPARE(MpvCore::aliveCount(), 1);
        first.reset();
        QTRY_COMPARE(MpvCore::aliveCount(), 0);

        StandardStreamCapture capture;
        auto next = MpvCore::acquire(options);
        QVERIFY(next);
        const QString url = streams.url(u"/hls/index.m3u8"_s);
        QVERIFY(playsOn(*next, url));
        next.reset();
        QTRY_COMPARE(MpvCore::aliveCount(), 0);
        const QByteArray written = capture.finish();
        QVERIFY2(!written.contains("127.0.0.1"), written.left(400).constData());
    }
};

} // namespace
} // namespace kevora::test

QTEST_GUILESS_MAIN(kevora::test::CoreLogTest)
#include "ffmpeg_log_test.moc"
