// The player screen inside the app's own root, on the X display (real OpenGL): the picture under
// the title bar, going back at any time, failures, full screen, and the screenshot
// screenshots/player.png for people to look at.
#include "media/mpv/mpv_core.h"
#include "media/playback/player.h"
#include "support/app/app_window.h"
#include "support/media/player_window.h"
#include "support/media/test_streams.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QQmlEngine>
#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;
using kevora::MpvCore;
using kevora::Player;
using kevora::test::AppWindow;
using kevora::test::isNear;
using kevora::test::startTimeout;
using kevora::test::TestStreams;

namespace {

const QColor screenBackground(0x04, 0x0B, 0x24);

QString describe(QColor colour) {
    return colour.name();
}

} // namespace

class PlayerScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void showsThePictureUnderTheTitleBarAtTheWindowsWidth();
    void goingBackWhileConnectingStopsEverythingAtOnce();
    void openingAgainPlaysFromTheStartWithANewPlayer();
    void failingStreamKeepsTheScreenWithItsControls();
    void fullScreenShowsTheVideoAloneAndComesBack();
    void longTitleIsCutOffAndLeavesThePictureAlone();
    void screenshot();

private:
    /// Opens the player screen on top of whatever the app shows, as a calling screen does.
    void openPlayer(const QString& title, const QString& url);
    QQuickItem* screen() const { return m_app->find(u"playerScreen"_s); }
    Player* player() const;
    void goBack();
    QImage grab() { return m_app->view().grabWindow(); }

    std::optional<TestStreams> m_streams;
    std::unique_ptr<AppWindow> m_app;
};

void PlayerScreenTest::initTestCase() {
    kevora::test::prepareAppEnvironment();
    kevora::test::prepareMediaLibrary();
    m_streams.emplace();
    QVERIFY2(m_streams->ok(), qPrintable(m_streams->error()));
}

void PlayerScreenTest::cleanup() {
    m_app.reset();
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, startTimeout);
}

void PlayerScreenTest::openPlayer(const QString& title, const QString& url) {
    if (!m_app) {
        m_app = std::make_unique<AppWindow>();
        // A calling screen exists only once the account flow has handed over to its first one.
        QVERIFY(m_app->waitForScreen(u"loginScreen"_s));
    }
    QVERIFY(m_app->openRoute(u"player"_s, {{u"title"_s, title}, {u"url"_s, url}}));
    QVERIFY(m_app->waitForScreen(u"playerScreen"_s));
}

Player* PlayerScreenTest::player() const {
    return kevora::test::playerOf(screen()->findChild<QQuickItem*>(u"videoView"_s));
}

void PlayerScreenTest::goBack() {
    QQuickItem* bar = m_app->find(u"playerTitleBar"_s);
    m_app->click(bar->findChild<QQuickItem*>(u"backButton"_s));
}

void PlayerScreenTest::showsThePictureUnderTheTitleBarAtTheWindowsWidth() {
    openPlayer(u"Pattern"_s, m_streams->url(u"/pattern.ts"_s));
    QQuickItem* view = m_app->find(u"videoView"_s);
    QTRY_VERIFY_WITH_TIMEOUT(view->property("framesRendered").toInt() > 0, startTimeout);
    QCOMPARE(view->width(), 1280.0);
    QCOMPARE(view->mapToScene({0, 0}).y(), m_app->find(u"playerTitleBar"_s)->height());

    // 16:9 in 1280 x 664 below the title bar: black bars at the sides, red above blue.
    auto shows = [&] {
        const QImage image = grab();
        return isNear(image.pixelColor(640, 20), screenBackground, 8) &&
               isNear(image.pixelColor(15, 300), Qt::black, 10) &&
               isNear(image.pixelColor(1265, 300), Qt::black, 10) &&
               isNear(image.pixelColor(640, 200), Qt::red) &&
               isNear(image.pixelColor(100, 500), Qt::blue);
    };
    QTRY_VERIFY_WITH_TIMEOUT(shows(), 5000);

    m_app->view().resize(900, 700);
    QTRY_COMPARE(view->width(), 900.0);
}

void PlayerScreenTest::goingBackWhileConnectingStopsEverythingAtOnce() {
    // The server holds its answer far longer than anything below may take, even on a busy
    // machine: whatever waited for it would show.
    constexpr auto serverDelay = std::chrono::seconds(60);
    kevora::test::HttpResponse slow = kevora::test::HttpResponse::withBody("x", "video/mp2t");
    slow.delayBeforeHeaders = serverDelay;
    m_streams->server().route("/live/viewer/pw/9.ts", slow);
    const qsizetype requestsBefore = m_streams->server().requests().size();
    openPlayer(u"Slow channel"_s, m_streams->url(u"/live/viewer/pw/9.ts"_s));
    QTRY_VERIFY_WITH_TIMEOUT(m_streams->server().requests().size() > requestsBefore, startTimeout);
    QPointer<Player> connecting = player();
    QCOMPARE(connecting->state(), Player::State::Opening);

    QElapsedTimer clock;
    clock.start();
    goBack();
    QVERIFY(!connecting || connecting->state() == Player::State::Disposed);
    QVERIFY(m_app->waitForScreen(u"loginScreen"_s, startTimeout));
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, startTimeout);
    QVERIFY(clock.elapsed() < std::chrono::milliseconds(serverDelay).count() / 2);
    QVERIFY(!m_app->find(u"playerScreen"_s));
}

void PlayerScreenTest::openingAgainPlaysFromTheStartWithANewPlayer() {
    const QString url = m_streams->url(u"/aac.mp4"_s);
    openPlayer(u"Movie"_s, url);
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() > 1.5, startTimeout);
    const QPointer<Player> first = player();
    goBack();
    QVERIFY(m_app->waitForScreen(u"loginScreen"_s, startTimeout));
    QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, startTimeout);
    QTRY_VERIFY(!first);

    // Where the new player starts: the first position it reports (on a busy machine the picture
    // may be drawn a while after it started).
    QQuickItem* again = m_app->openRoute(u"player"_s, {{u"title"_s, u"Movie"_s}, {u"url"_s, url}});
    QVERIFY(again);
    std::optional<double> startedAt;
    const QObject watching;
    QObject::connect(player(), &Player::positionChanged, &watching, [&] {
        if (!startedAt && player()->position() > 0)
            startedAt = player()->position();
    });
    QTRY_VERIFY_WITH_TIMEOUT(m_app->find(u"videoView"_s)->property("framesRendered").toInt() > 0,
                             startTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(startedAt.has_value(), startTimeout);
    QVERIFY2(*startedAt < 1, QByteArray::number(*startedAt).constData());
}

void PlayerScreenTest::failingStreamKeepsTheScreenWithItsControls() {
    openPlayer(u"Gone"_s, m_streams->url(u"/live/viewer/pw/404.ts"_s));
    QTRY_COMPARE_WITH_TIMEOUT(player()->state(), Player::State::Failed, startTimeout);
    QTest::qWait(3500); // past the controls' hiding delay
    QCOMPARE(m_app->currentScreen()->objectName(), u"playerScreen"_s);
    QVERIFY(m_app->find(u"videoView"_s)->property("controlsVisible").toBool());
    const QImage image = grab();
    QVERIFY2(isNear(image.pixelColor(640, 300), Qt::black, 10),
             qPrintable(describe(image.pixelColor(640, 300))));
    // Over the picture, a sentence for the cause.
    auto* message = m_app->find(u"failureMessage"_s);
    QVERIFY(message && message->isVisible());
    QCOMPARE(message->findChild<QQuickItem*>(u"failureText"_s)->property("text").toString(),
             u"This stream was not found on the server."_s);
}

void PlayerScreenTest::fullScreenShowsTheVideoAloneAndComesBack() {
    openPlayer(u"Pattern"_s, m_streams->url(u"/pattern.ts"_s));
    QTRY_COMPARE_WITH_TIMEOUT(player()->state(), Player::State::Playing, startTimeout);

    m_app->pressKey(Qt::Key_F);
    QTRY_COMPARE(m_app->view().visibility(), QWindow::FullScreen);
    // The video alone, over the whole window: red where the title bar was, and no bars at the
    // sides in a 16:9 window.
    QTRY_VERIFY_WITH_TIMEOUT(isNear(grab().pixelColor(640, 20), Qt::red), startTimeout);
    QVERIFY(isNear(grab().pixelColor(15, 300), Qt::red));
    const double position = player()->position();
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() > position + 0.3, startTimeout);

    m_app->pressKey(Qt::Key_Escape);
    QTRY_COMPARE(m_app->view().visibility(), QWindow::Windowed);
    QTRY_VERIFY_WITH_TIMEOUT(isNear(grab().pixelColor(640, 20), screenBackground, 8), startTimeout);
    QCOMPARE(m_app->currentScreen()->objectName(), u"playerScreen"_s);
    // Still playing: the position goes on.
    const double after = player()->position();
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() > after + 0.3, startTimeout);
}

void PlayerScreenTest::longTitleIsCutOffAndLeavesThePictureAlone() {
    openPlayer(QString(u"A very long episode title "_s).repeated(12),
               m_streams->url(u"/pattern.ts"_s));
    QQuickItem* bar = m_app->find(u"playerTitleBar"_s);
    bool cut = false;
    for (QQuickItem* item : bar->findChildren<QQuickItem*>())
        cut = cut || item->property("truncated").toBool();
    QVERIFY(cut);
    QCOMPARE(bar->height(), 56.0);
    QCOMPARE(m_app->find(u"videoView"_s)->width(), 1280.0);
}

void PlayerScreenTest::screenshot() {
    openPlayer(u"Test card with subtitles"_s, m_streams->url(u"/subtitled.mkv"_s));
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() > 2, startTimeout);
    QTest::mouseMove(&m_app->view(), QPoint(640, 500));
    QTest::mouseMove(&m_app->view(), QPoint(650, 510));
    QTRY_VERIFY(m_app->find(u"videoView"_s)->property("controlsVisible").toBool());
    m_app->saveScreenshot(u"player"_s);
}

QTEST_MAIN(PlayerScreenTest)
#include "player_screen_test.moc"
