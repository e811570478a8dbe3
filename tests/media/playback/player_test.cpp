/*
 * Plays streams from a local HTTP server in a real window and checks the player's state, its
 * picture, its controls and its failure messages. A test typically opens a URL in a PlayerWindow,
 * attaches the view, which lets the held-back opening go ahead, and polls with QTRY macros, since
 * mpv reports from its own threads. cleanup() then destroys the window and waits until no mpv core
 * is left. The stream server and the system volume are shared by the tests, so cleanup() resets
 * the volume and tests count requests from a number taken beforehand.
 */
#include "media/mpv/mpv_core.h"
#include "media/playback/media_item.h"
#include "media/playback/player.h"
#include "media/system/system_volume.h"
#include "support/media/player_window.h"
#include "support/media/standard_stream_capture.h"
#include "support/media/test_streams.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>
#include <optional>

using namespace Qt::StringLiterals;
using kevora::MpvCore;
using kevora::Player;
using kevora::SystemVolume;
using kevora::test::isNear;
using kevora::test::PlayerWindow;
using kevora::test::StandardStreamCapture;
using kevora::test::startTimeout;
using kevora::test::TestStreams;

namespace {

// A point of the grabbed frame and the colour expected there.
struct Probe {
    QPoint at;
    QColor colour;
};

// True when every probe matches. Colours are compared by nearness, because encoding a video does
// not preserve them exactly.
bool shows(const QImage& frame, std::initializer_list<Probe> probes) {
    return std::all_of(probes.begin(), probes.end(), [&](const Probe& probe) {
        return isNear(frame.pixelColor(probe.at), probe.colour);
    });
}

// On a machine without any sound device the system's audio libraries (ALSA, PipeWire) complain
// on their own when mpv probes them. That is not mpv's output and carries no URL.
QByteArray withoutAudioSystemNoise(const QByteArray& output) {
    // Matches lines that begin like "[W][00012.345678] pw.conf".
    static const QRegularExpression pipeWireLog(u"^\\[[A-Z]\\]\\[[0-9.]+\\] pw\\."_s);
    QByteArrayList kept;
    // Empty lines are dropped as well, so output made up of nothing but noise comes back empty and
    // the caller can simply test for that.
    for (const QByteArray& line : output.split('\n')) {
        if (line.isEmpty() || line.startsWith("ALSA lib ") ||
            pipeWireLog.match(QString::fromUtf8(line)).hasMatch())
            continue;
        kept.append(line);
    }
    return kept.join('\n');
}

} // namespace

class PlayerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void playsEveryFormat_data();
    void playsEveryFormat();
    void pictureIsUprightAndLetterboxedOnBlack();
    void openingBeforeTheViewExistsWaitsForIt();
    void controlsChangeWhatThePlayerReports();
    void controlsHideWhilePlayingAndReturnOnMovement();
    void disposingWhileConnectingStopsEverythingAtOnce();
    void failingStreamLeavesBlackPictureWithControls_data();
    void failingStreamLeavesBlackPictureWithControls();
    void failureSaysWhy_data();
    void failureSaysWhy();
    void retryOpensTheStreamAgain();
    void failureOfAStreamLeftBehindIsNotTheNextOnes();
    void nextStreamLiftsTheBlackOnlyOnceLoaded();
    void liveStreamThatBreaksOffTwiceIsReopenedAndPlays();
    void liveStreamThatKeepsBreakingOffFailsAfterThreeReopens();
    void sameUrlAgainPlaysFromTheStartWithANewPlayer();
    void nextPlayerStartsAfreshWithNothingOfTheLastStream();
    void fullScreenInAndOutKeepsPlaying();
    void printsNothingAndNeverTheUrl();

private:
    // One server for all tests, created in initTestCase. Routes stay until they are set again, and
    // recorded requests add up from test to test.
    std::optional<TestStreams> m_streams;
    // The window most tests use. It lives in the class so that cleanup() can destroy it even when
    // a failed check has left the test early.
    std::unique_ptr<PlayerWindow> m_window;

    PlayerWindow& startPlaying(const QString& path);
    /// A stream whose first `breaks` answers stop after a second or so of the picture, as a
    /// live stream breaks off, and whose later answers are the whole file.
    void routeBreakingStream(const QByteArray& path, int breaks);
    /// The sentence the failure message shows; empty while it is hidden.
    QString failureText() const;
};

void PlayerTest::initTestCase() {
    kevora::test::prepareMediaLibrary();
    m_streams.emplace();
    QVERIFY2(m_streams->ok(), qPrintable(m_streams->error()));
}

// Runs after each test and each data row, also failed ones. The window goes first because its
// player holds the core waited for below; the volume belongs to the whole process and would
// otherwise leak into the next test.
void PlayerTest::cleanup() {
    m_window.reset();
    SystemVolume::instance()->setVolume(100);
    SystemVolume::instance()->setMuted(false);
    // Every player of a test must be completely gone before the next one starts.
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, startTimeout);
}

namespace {

/// The first position a player reports once it plays: where it started, however late the
/// picture is drawn on a busy machine. Watch from before any event of the player is handled.
class StartWatch {
public:
    // The connection is bound to m_context, so it ends with this object and the captured `this`
    // cannot be used after that.
    explicit StartWatch(Player* player) {
        QObject::connect(player, &Player::positionChanged, &m_context, [this, player] {
            // Keeps the first position above 0 and ignores later ones; the 0 reported before
            // playback says nothing about where it starts.
            if (!m_startedAt && player->position() > 0)
                m_startedAt = player->position();
        });
    }
    bool started() const { return m_startedAt.has_value(); }
    // Wait for started() first: the -1 given before then would pass a "less than 1" check.
    double startedAt() const { return m_startedAt.value_or(-1); }

private:
    QObject m_context;
    std::optional<double> m_startedAt;
};

} // namespace

// The reference holds until m_window is reset or replaced. A window still held is destroyed after
// the new one has been built, so a test that needs the old player gone first resets m_window
// itself.
PlayerWindow& PlayerTest::startPlaying(const QString& path) {
    m_window = std::make_unique<PlayerWindow>();
    m_window->open(m_streams->url(path));
    m_window->attachView();
    return *m_window;
}

void PlayerTest::playsEveryFormat_data() {
    QTest::addColumn<QString>("path");
    for (const auto& [name, path] : TestStreams::playablePaths())
        QTest::newRow(name) << path;
}

void PlayerTest::playsEveryFormat() {
    QFETCH(QString, path);
    // The .mkv stream is the HEVC one, which exists only where the local ffmpeg can encode it.
    if (path.endsWith(u".mkv") && !m_streams->hasHevc())
        QSKIP("ffmpeg cannot encode HEVC here");
    PlayerWindow& window = startPlaying(path);
    QTRY_VERIFY_WITH_TIMEOUT(window.framesRendered() > 0, startTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(window.player()->state(), Player::State::Playing, startTimeout);
    // Measured from wherever the player is by now, so the check proves that time moves on however
    // late it runs.
    const double start = window.player()->position();
    QTRY_VERIFY_WITH_TIMEOUT(window.player()->position() > start + 0.5, 5000);
    QVERIFY(window.player()->duration() > 9);
    const QImage frame = window.grab();
    // The picture's red half covers y 60 to 240 of the 640x480 window, so y 150 is well inside it.
    QVERIFY(isNear(frame.pixelColor(320, 150), Qt::red));
}

// Red above blue tells an upright picture from a flipped one. At 640 wide a 16:9 picture is 360
// high, which leaves a bar of 60 above; the halves meet at y 240, so the probes at 100 and 200 are
// red and those at 300 and 390 blue.
void PlayerTest::pictureIsUprightAndLetterboxedOnBlack() {
    PlayerWindow& window = startPlaying(u"/pattern.ts"_s);
    QTRY_VERIFY_WITH_TIMEOUT(window.framesRendered() > 0, startTimeout);
    // 16:9 in 640x480: the picture spans y 60 to 420, red above blue, black bars around it.
    QTRY_VERIFY_WITH_TIMEOUT(shows(window.grab(), {{{320, 20}, Qt::black},
                                                   {{10, 100}, Qt::red},
                                                   {{630, 200}, Qt::red},
                                                   {{10, 300}, Qt::blue},
                                                   {{630, 390}, Qt::blue}}),
                             5000);

    // The picture follows the window's size and stays letterboxed: 320x180 in 400x400.
    window.window().resize(400, 400);
    // At 400 wide the picture is 225 high and spans about y 88 to 312, with the halves meeting at
    // 200: y 30 is bar, 130 red, 260 blue. A new frame is grabbed on each try, as the picture
    // follows the resize with a delay.
    QTRY_VERIFY_WITH_TIMEOUT(
        shows(window.grab(),
              {{{200, 30}, Qt::black}, {{200, 130}, Qt::red}, {{200, 260}, Qt::blue}}),
        5000);
}

// Opens without a view and lets the event loop run for 300 ms: the player must say Opening while
// the server sees no request. Attaching the view then starts the same stream without a second
// open().
void PlayerTest::openingBeforeTheViewExistsWaitsForIt() {
    const qsizetype requestsBefore = m_streams->server().requests().size();
    m_window = std::make_unique<PlayerWindow>();
    m_window->open(m_streams->url(u"/pattern.ts"_s));
    QTest::qWait(300);
    QCOMPARE(m_window->player()->state(), Player::State::Opening);
    // Held back, not lost: mpv would end a file it cannot show.
    QCOMPARE(m_streams->server().requests().size(), requestsBefore);
    m_window->attachView();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->framesRendered() > 0, startTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->player()->state(), Player::State::Playing, startTimeout);
}

void PlayerTest::controlsChangeWhatThePlayerReports() {
    PlayerWindow& window = startPlaying(u"/pattern.ts"_s);
    Player* player = window.player();
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Playing, startTimeout);

    // The machine is kept awake while playing and released while paused, so both are checked at
    // each change.
    QVERIFY(window.controller()->isKeepingAwake());
    QTest::keyClick(&window.window(), Qt::Key_Space);
    QTRY_COMPARE(player->state(), Player::State::Paused);
    QVERIFY(!window.controller()->isKeepingAwake());
    const double pausedAt = player->position();
    QTest::qWait(300);
    // Exactly equal: a paused player must not creep forward, not even by a frame.
    QCOMPARE(player->position(), pausedAt);
    QTest::keyClick(&window.window(), Qt::Key_Space);
    QTRY_COMPARE(player->state(), Player::State::Playing);
    QVERIFY(window.controller()->isKeepingAwake());

    player->seekTo(6);
    QTRY_VERIFY(player->position() >= 6);
    // From 6 or later to below 3 is a jump back of more than 3 seconds, which playback going on in
    // the meantime cannot hide.
    QTest::keyClick(&window.window(), Qt::Key_Left);
    QTRY_VERIFY(player->position() < 3);

    // Set on the system volume, read back from the player: the two must follow each other.
    SystemVolume::instance()->setVolume(50);
    QTRY_COMPARE(player->volume(), 50);
    QTest::keyClick(&window.window(), Qt::Key_Down);
    QTRY_COMPARE(player->volume(), 45);
    // Two steps of 5 in a row, 45 to 50 to 55. The second must build on the first even though
    // nothing waits in between.
    QTest::keyClick(&window.window(), Qt::Key_Up);
    QTest::keyClick(&window.window(), Qt::Key_Up);
    QTRY_COMPARE(player->volume(), 55);
    QTest::keyClick(&window.window(), Qt::Key_M);
    QTRY_VERIFY(player->isMuted());
    QTest::keyClick(&window.window(), Qt::Key_M);
    QTRY_VERIFY(!player->isMuted());
}

void PlayerTest::controlsHideWhilePlayingAndReturnOnMovement() {
    PlayerWindow& window = startPlaying(u"/pattern.ts"_s);
    QVERIFY(window.controlsVisible());
    QTRY_COMPARE_WITH_TIMEOUT(window.player()->state(), Player::State::Playing, startTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!window.controlsVisible(), startTimeout);
    QTest::mouseMove(&window.window(), QPoint(300, 200));
    QTest::mouseMove(&window.window(), QPoint(310, 210));
    QTRY_VERIFY(window.controlsVisible());
    // Paused, they stay.
    window.player()->pause();
    QTRY_COMPARE(window.player()->state(), Player::State::Paused);
    // Longer than the controls' hiding delay, so controls that ignored the pause would be gone by
    // now.
    QTest::qWait(800);
    QVERIFY(window.controlsVisible());
}

void PlayerTest::disposingWhileConnectingStopsEverythingAtOnce() {
    kevora::test::HttpResponse slow = kevora::test::HttpResponse::withBody("x", "video/mp2t");
    // Held far longer than anything below may take, even on a busy machine.
    constexpr auto serverDelay = std::chrono::seconds(60);
    slow.delayBeforeHeaders = serverDelay;
    m_streams->server().route("/slow.ts", slow);
    const qsizetype requestsBefore = m_streams->server().requests().size();

    PlayerWindow& window = startPlaying(u"/slow.ts"_s);
    // Waits until the server has the request, so that dispose() really meets a connection waiting
    // for its answer.
    QTRY_VERIFY_WITH_TIMEOUT(m_streams->server().requests().size() > requestsBefore, startTimeout);
    QCOMPARE(window.player()->state(), Player::State::Opening);

    QElapsedTimer clock;
    clock.start();
    // The state changes within the call, while the core ends later on its own; hence one check is
    // immediate and the other polls.
    window.player()->dispose();
    QCOMPARE(window.player()->state(), Player::State::Disposed);
    // The core shuts down in the background long before the server would answer.
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, startTimeout);
    // Half of 60 seconds: a core that had waited for the server's answer would be well over it.
    QVERIFY(clock.elapsed() < std::chrono::milliseconds(serverDelay).count() / 2);
}

void PlayerTest::failingStreamLeavesBlackPictureWithControls_data() {
    QTest::addColumn<QString>("url");
    // Listening lets the system pick a free port; closing again leaves a port number on which
    // nothing answers.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    m_streams->server().route("/garbage.ts",
                              kevora::test::HttpResponse::withBody("not a video", "video/mp2t"));
    // No route is set for this path, so the server answers 404.
    QTest::newRow("404") << m_streams->url(u"/missing.ts"_s);
    QTest::newRow("closed port") << u"http://127.0.0.1:%1/live.ts"_s.arg(closedPort);
    QTest::newRow("not a video") << m_streams->url(u"/garbage.ts"_s);
}

void PlayerTest::failingStreamLeavesBlackPictureWithControls() {
    QFETCH(QString, url);
    m_window = std::make_unique<PlayerWindow>();
    m_window->open(url);
    m_window->attachView();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->player()->state(), Player::State::Failed, startTimeout);
    QTest::qWait(500); // longer than the controls' hiding delay
    QVERIFY(m_window->controlsVisible());
    // Not a single frame may have been drawn, which rules out a picture that showed briefly and
    // went away.
    QCOMPARE(m_window->framesRendered(), 0);
    QVERIFY(isNear(m_window->grab().pixelColor(320, 150), Qt::black, 10));
}

// Looks the items up by object name in the view. As a hidden message gives an empty string, tests
// use isEmpty() to check that no failure is shown.
QString PlayerTest::failureText() const {
    const auto* message = m_window->view()->findChild<QQuickItem*>(u"failureMessage"_s);
    if (!message || !message->isVisible())
        return {};
    return message->findChild<QQuickItem*>(u"failureText"_s)->property("text").toString();
}

void PlayerTest::routeBreakingStream(const QByteArray& path, int breaks) {
    const QByteArray whole = m_streams->bytes(u"/pattern.ts"_s);
    QVERIFY(!whole.isEmpty());
    // Shared with the handler, which the server keeps after this function has returned; a plain
    // local would be gone by then. It counts requests over the whole life of the route.
    auto answered = std::make_shared<int>(0);
    m_streams->server().route(path, [whole, breaks, answered](const kevora::test::HttpRequest&) {
        auto response = kevora::test::HttpResponse::withBody(whole, "video/mp2t");
        // With `breaks` = 2 the first two requests (counts 0 and 1) are cut short and the third
        // gets the whole file.
        if ((*answered)++ < breaks) {
            // About 1.5 s of the picture, then the connection closes as a dropped stream's does.
            response.noContentLength = true;
            // As no length was announced, the client cannot tell from the HTTP answer that bytes
            // are missing: the body just ends.
            response.dropAfterBodyBytes = 28000;
        }
        return response;
    });
}

// Each row pairs a way to fail with the cause the player must report and the sentence the viewer
// must read. 401, 403 and 503 all count as refused, while 404 has a cause of its own.
void PlayerTest::failureSaysWhy_data() {
    using kevora::test::HttpResponse;
    using Cause = kevora::PlaybackFailure::Cause;
    QTest::addColumn<QString>("url");
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<QString>("text");
    const QString refused = u"The server refused this stream."_s;
    const QString notFound = u"This stream was not found on the server."_s;
    const QString notPlayable = u"This is not a playable stream."_s;
    const QString lost = u"The connection to the stream was lost."_s;

    auto& server = m_streams->server();
    server.route("/unauthorized.ts", HttpResponse::withStatus(401));
    server.route("/forbidden.ts", HttpResponse::withStatus(403));
    server.route("/busy.ts", HttpResponse::withStatus(503));
    server.route("/garbage.ts", HttpResponse::withBody("not a video", "video/mp2t"));
    // The server answers with success here, so the content alone has to give away that this is no
    // stream.
    server.route("/page.ts",
                 HttpResponse::withBody("<html><body>Sign in first</body></html>", "text/html"));
    HttpResponse hangUp;
    hangUp.raw = QByteArray();
    server.route("/hang-up.ts", hangUp);
    // Keeps its announced length, so the end after 28000 bytes is a visible loss. setLive is not
    // called for it, so the break ends in a failure and not in a reopening.
    HttpResponse cutShort =
        HttpResponse::withBody(m_streams->bytes(u"/pattern.ts"_s), "video/mp2t");
    cutShort.dropAfterBodyBytes = 28000;
    server.route("/cut-short.ts", cutShort);
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    QTest::newRow("404") << m_streams->url(u"/missing.ts"_s) << Cause::NotFound << notFound;
    QTest::newRow("401") << m_streams->url(u"/unauthorized.ts"_s) << Cause::Refused << refused;
    QTest::newRow("403") << m_streams->url(u"/forbidden.ts"_s) << Cause::Refused << refused;
    QTest::newRow("503") << m_streams->url(u"/busy.ts"_s) << Cause::Refused << refused;
    QTest::newRow("refused connection")
        << u"http://127.0.0.1:%1/live.ts"_s.arg(closedPort) << Cause::ConnectionLost << lost;
    QTest::newRow("closed without an answer")
        << m_streams->url(u"/hang-up.ts"_s) << Cause::ConnectionLost << lost;
    QTest::newRow("not a video") << m_streams->url(u"/garbage.ts"_s) << Cause::NotPlayable
                                 << notPlayable;
    QTest::newRow("a web page") << m_streams->url(u"/page.ts"_s) << Cause::NotPlayable
                                << notPlayable;
    QTest::newRow("a file cut short while playing")
        << m_streams->url(u"/cut-short.ts"_s) << Cause::ConnectionLost << lost;
}

void PlayerTest::failureSaysWhy() {
    QFETCH(QString, url);
    QFETCH(kevora::PlaybackFailure::Cause, cause);
    QFETCH(QString, text);
    m_window = std::make_unique<PlayerWindow>();
    m_window->open(url);
    m_window->attachView();
    // Ten seconds more than elsewhere, as the cut-short stream begins to play before it can fail.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->player()->state(), Player::State::Failed,
                              startTimeout + 10000);
    QCOMPARE(m_window->player()->failure(), cause);
    // Polled, since the message in the view may follow the player's state a little later.
    QTRY_COMPARE(failureText(), text);
    // Over the picture, with the controls still there.
    QTest::qWait(500);
    QVERIFY(m_window->controlsVisible());
}

void PlayerTest::retryOpensTheStreamAgain() {
    m_streams->server().route("/later.ts", kevora::test::HttpResponse::withStatus(404));
    m_window = std::make_unique<PlayerWindow>();
    m_window->open(m_streams->url(u"/later.ts"_s));
    m_window->attachView();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->player()->state(), Player::State::Failed, startTimeout);

    // Enter retries from the keyboard: still missing.
    const auto asked = [&] {
        return std::count_if(m_streams->server().requests().begin(),
                             m_streams->server().requests().end(),
                             [](const auto& request) { return request.path == "/later.ts"; });
    };
    // One open, one request: a 404 is not tried again by itself.
    QCOMPARE(asked(), 1);
    QTest::keyClick(&m_window->window(), Qt::Key_Return);
    // The state is still Failed from the first attempt, so waiting for it alone would pass at
    // once. The second request proves that the retry took place.
    QTRY_COMPARE_WITH_TIMEOUT(asked(), 2, startTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->player()->state(), Player::State::Failed, startTimeout);

    // A click on "Retry" once the stream is there plays it.
    m_streams->server().route("/later.ts", kevora::test::HttpResponse::withBody(
                                               m_streams->bytes(u"/pattern.ts"_s), "video/mp2t"));
    auto* retry = m_window->view()->findChild<QQuickItem*>(u"retryButton"_s);
    QVERIFY(retry && retry->isVisible());
    // mouseClick takes window coordinates, so the button's centre is mapped from its own
    // coordinates to the scene's.
    QTest::mouseClick(
        &m_window->window(), Qt::LeftButton, {},
        retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)).toPoint());
    QTRY_COMPARE_WITH_TIMEOUT(m_window->player()->state(), Player::State::Playing, startTimeout);
    QVERIFY(failureText().isEmpty());
    QCOMPARE(m_window->player()->failure(), kevora::PlaybackFailure::Cause::None);
}

void PlayerTest::failureOfAStreamLeftBehindIsNotTheNextOnes() {
    // A channel that fails at once, stepped past while its failure is still on its way: mpv fails
    // it on its own thread while this one is busy, so the failure arrives after the next open.
    const QString refused = u"http://127.0.0.1:1/refused.ts"_s;
    // Fails once in the ordinary way first, so the view is attached and the opens below go to mpv
    // without being held back.
    m_window = std::make_unique<PlayerWindow>();
    m_window->open(refused);
    m_window->attachView();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->player()->state(), Player::State::Failed, startTimeout);
    Player* player = m_window->player();
    player->open(kevora::MediaItem(refused));
    // Must block and not run the event loop: QTest::qWait would deliver the failure before the
    // next open, and the case under test would not arise.
    QThread::msleep(1000);
    player->open(kevora::MediaItem(m_streams->url(u"/pattern.ts"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Playing, startTimeout);
    // The late failure belongs to the stream left behind; neither the cause nor the message may
    // show it for the new one.
    QCOMPARE(player->failure(), kevora::PlaybackFailure::Cause::None);
    QVERIFY(failureText().isEmpty());
}

void PlayerTest::nextStreamLiftsTheBlackOnlyOnceLoaded() {
    // What lifts the black of a switch at the next stream's first frame, before the player says
    // it plays: mpv having loaded that stream. Nothing of the last one may lift it.
    auto slow =
        kevora::test::HttpResponse::withBody(m_streams->bytes(u"/pattern.ts"_s), "video/mp2t");
    // Leaves time to look at the player while the next stream is opening. Setting the route again
    // replaces the one another test may have left on this path.
    slow.delayBeforeHeaders = std::chrono::milliseconds(1500);
    m_streams->server().route("/slow.ts", slow);
    PlayerWindow& window = startPlaying(u"/pattern.ts"_s);
    Player* player = window.player();
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Playing, startTimeout);
    // A `load` of 0 means that no file is marked as loaded, as is the case while a stream plays.
    QVERIFY(player->openingFileLoaded().load == 0);

    QList<Player::LoadedFile> marks;
    // Declared after `marks`, so it is destroyed first and its connection ends before the list it
    // fills is gone.
    const QObject watching;
    QObject::connect(player, &Player::openingFileLoadedChanged, &watching,
                     [&] { marks.append(player->openingFileLoaded()); });
    player->open(kevora::MediaItem(m_streams->url(u"/slow.ts"_s)));
    QTest::qWait(700); // the answer comes after 1.5 s
    QCOMPARE(player->state(), Player::State::Opening);
    QVERIFY(player->openingFileLoaded().load == 0);
    // This point was red in the stream before, so black proves that its last picture is covered.
    QVERIFY(isNear(window.grab().pixelColor(10, 100), Qt::black, 10));

    QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Playing, startTimeout);
    // The mark is gone again by the time the player says Playing, which is why the signal is
    // recorded and not just the end state.
    QVERIFY(player->openingFileLoaded().load == 0);
    // Marked once, while opening, after mpv had loaded the file.
    const auto loaded = std::count_if(marks.begin(), marks.end(), [](const auto& mark) {
        return mark.load != 0 && mark.loadedAtUs > 0;
    });
    QCOMPARE(loaded, 1);
    QTRY_VERIFY_WITH_TIMEOUT(shows(window.grab(), {{{10, 100}, Qt::red}, {{10, 300}, Qt::blue}}),
                             startTimeout);
}

void PlayerTest::liveStreamThatBreaksOffTwiceIsReopenedAndPlays() {
    routeBreakingStream("/unsteady", 2);
    m_window = std::make_unique<PlayerWindow>();
    m_window->open(m_streams->url(u"/unsteady"_s));
    // Set while the opening is still held back for the view, so the stream counts as live from its
    // first connection.
    m_window->player()->setLive(true);
    QList<Player::State> states;
    const QObject watching;
    QObject::connect(m_window->player(), &Player::stateChanged, &watching,
                     [&] { states.append(m_window->player()->state()); });
    m_window->attachView();

    const auto asked = [&] {
        return m_streams->server().acceptedConnections();
    };
    const int before = asked();
    // The first connection and two reopens. The last one gets the whole file.
    QTRY_VERIFY_WITH_TIMEOUT(asked() - before == 3, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->player()->state(), Player::State::Playing, startTimeout);
    const double position = m_window->player()->position();
    // The cut answers hold about 1.5 seconds of picture, so 2 seconds of progress show that the
    // whole file is playing.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->player()->position() > position + 2, startTimeout);
    // The viewer saw it open again each time, never a failure.
    QVERIFY(!states.contains(Player::State::Failed));
    // The first Opening came with open(), before the signal was connected, so just the two reopens
    // are counted.
    QCOMPARE(states.count(Player::State::Opening), 2);
    QVERIFY(failureText().isEmpty());
}

void PlayerTest::liveStreamThatKeepsBreakingOffFailsAfterThreeReopens() {
    // Far more breaks than the player makes attempts, so the stream does not recover.
    routeBreakingStream("/dying", 100);
    const int before = m_streams->server().acceptedConnections();
    m_window = std::make_unique<PlayerWindow>();
    m_window->open(m_streams->url(u"/dying"_s));
    m_window->player()->setLive(true);
    m_window->attachView();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->player()->state(), Player::State::Failed, 40000);
    // The first connection plus three reopens, after which the player gives up.
    QCOMPARE(m_streams->server().acceptedConnections() - before, 1 + 3);
    QCOMPARE(m_window->player()->failure(), kevora::PlaybackFailure::Cause::ConnectionLost);
    QCOMPARE(failureText(), u"The connection to the stream was lost."_s);
}

void PlayerTest::sameUrlAgainPlaysFromTheStartWithANewPlayer() {
    const QString path = u"/aac.mp4"_s;
    startPlaying(path);
    // Played past 1.5 seconds, so that a player resuming where the last one stopped would fail the
    // "less than 1" check at the end.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->player()->position() > 1.5, startTimeout);
    // Kept for comparing addresses; the object it points to is gone after the reset and must not
    // be used.
    const Player* first = m_window->player();
    m_window.reset();

    PlayerWindow& again = startPlaying(path);
    QVERIFY(again.player() != first);
    const StartWatch start(again.player());
    QTRY_VERIFY_WITH_TIMEOUT(again.framesRendered() > 0, startTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(start.started(), startTimeout);
    QVERIFY2(start.startedAt() < 1, QByteArray::number(start.startedAt()).constData());
}

void PlayerTest::nextPlayerStartsAfreshWithNothingOfTheLastStream() {
    // Paused midway, as a viewer may leave a player.
    PlayerWindow& first = startPlaying(u"/pattern.ts"_s);
    QTRY_VERIFY_WITH_TIMEOUT(first.player()->position() > 1, startTimeout);
    first.player()->pause();
    QTRY_COMPARE(first.player()->state(), Player::State::Paused);
    m_window.reset();
    // Waits for the old core to end, so what follows starts with none alive and cannot share
    // anything with it.
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, startTimeout);

    // A stream that never starts shows black, not the last picture, and no time of it.
    m_window = std::make_unique<PlayerWindow>();
    m_window->open(m_streams->url(u"/missing.ts"_s));
    m_window->attachView();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->player()->state(), Player::State::Failed, startTimeout);
    QCOMPARE(m_window->framesRendered(), 0);
    // Position and duration must be 0: any other value could only have come from the stream
    // before.
    QCOMPARE(m_window->player()->position(), 0.0);
    QCOMPARE(m_window->player()->duration(), 0.0);
    QVERIFY(isNear(m_window->grab().pixelColor(320, 240), Qt::black, 10));
    m_window.reset();
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, startTimeout);

    // The next one plays at once, from the start.
    PlayerWindow& last = startPlaying(u"/aac.mp4"_s);
    const StartWatch start(last.player());
    QTRY_VERIFY_WITH_TIMEOUT(last.framesRendered() > 0, startTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(start.started(), startTimeout);
    QVERIFY2(start.startedAt() < 1, QByteArray::number(start.startedAt()).constData());
}

void PlayerTest::fullScreenInAndOutKeepsPlaying() {
    PlayerWindow& window = startPlaying(u"/pattern.ts"_s);
    QTRY_COMPARE_WITH_TIMEOUT(window.player()->state(), Player::State::Playing, startTimeout);

    QTest::keyClick(&window.window(), Qt::Key_F);
    QTRY_COMPARE(window.window().visibility(), QWindow::FullScreen);
    // The window's state and the view's own property are both checked, as they could get out of
    // step.
    QVERIFY(window.view()->property("fullScreen").toBool());
    // Counted from after the switch, so frames drawn in the old mode do not help the check pass.
    // The same is done after leaving full screen.
    int frames = window.framesRendered();
    double position = window.player()->position();
    QTRY_VERIFY_WITH_TIMEOUT(window.framesRendered() > frames + 5, startTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(window.player()->position() > position + 0.3, startTimeout);

    QTest::keyClick(&window.window(), Qt::Key_Escape);
    QTRY_COMPARE(window.window().visibility(), QWindow::Windowed);
    QVERIFY(!window.view()->property("fullScreen").toBool());
    frames = window.framesRendered();
    position = window.player()->position();
    // Still playing: frames and position go on.
    QTRY_VERIFY_WITH_TIMEOUT(window.framesRendered() > frames + 5, startTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(window.player()->position() > position + 0.3, startTimeout);
}

// Puts a secret into the query of a stream that plays and into the path of one that fails, then
// searches everything written to the standard streams for it.
void PlayerTest::printsNothingAndNeverTheUrl() {
    const QByteArray secret = "hunter2secret";
    m_streams->server().route("/live/viewer/" + secret + "/7.ts",
                              kevora::test::HttpResponse::withStatus(500));
    // Started before the first player exists and finished after the last core has ended, so
    // messages from start-up and shutdown are caught too.
    StandardStreamCapture capture;
    {
        PlayerWindow playing;
        playing.open(m_streams->url(u"/pattern.ts?password="_s + QString::fromUtf8(secret)));
        playing.attachView();
        PlayerWindow failing;
        failing.open(m_streams->url(u"/live/viewer/"_s + QString::fromUtf8(secret) + u"/7.ts"_s));
        failing.attachView();
        QTRY_VERIFY_WITH_TIMEOUT(playing.player()->position() > 1, startTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(failing.player()->state(), Player::State::Failed, startTimeout);
    }
    // Both windows were destroyed at the end of the block above; their cores may still be stopping
    // and printing until this count is 0.
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, startTimeout);
    const QByteArray output = capture.finish();
    // Searched in the unfiltered output, so the secret is also found in lines that the noise
    // filter would drop.
    QVERIFY2(!output.contains(secret), output.constData());
    const QByteArray ours = withoutAudioSystemNoise(output);
    QVERIFY2(ours.isEmpty(), ours.constData());
}

// The full GUI application is needed here, as the tests show windows and send them keys and mouse
// events.
QTEST_MAIN(PlayerTest)
#include "player_test.moc"
