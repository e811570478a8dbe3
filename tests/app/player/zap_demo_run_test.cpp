// Zapping and failing channels as a new user meets them against the demo server (with its
// failing channels), on the X display with real playback: a category's channels stepped through
// with Page Down and the title bar's arrows and back to the list, then the failing category: a
// channel that is gone, one that is refused, one that is no video, each saying so (Retry tried
// on the first), and one that breaks off twice and plays on. Screenshots:
// screenshots/zap_demo_NN_*.png.
#include "media/mpv/mpv_core.h"
#include "media/playback/player.h"
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/demo_server_process.h"
#include "support/media/player_window.h"

#include <QMetaEnum>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

class ZapDemoRunTest : public QObject {
    Q_OBJECT

    DemoServerProcess m_server{QStringLiteral(KEVORA_DEMO_SERVER),
                               DemoServerProcess::Log::Discarded};

    static Player* player(AppWindow& app) { return playerOf(app.find(u"videoView"_s)); }

    static QString title(AppWindow& app) {
        return textOf(app.find(u"playerTitleBar"_s), u"titleText"_s);
    }

    static QString failure(AppWindow& app) {
        QQuickItem* message = app.find(u"failureMessage"_s);
        return message->isVisible() ? textOf(message, u"failureText"_s) : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment();
        prepareMediaLibrary();
        QVERIFY2(m_server.start(
                     {u"--failing-channels"_s, u"--cache"_s, QStringLiteral(KEVORA_DEMO_STREAMS)},
                     240000),
                 qPrintable(m_server.errorText()));
    }

    void zapThroughACategoryAndSeeFailingChannels() {
        AppWindow app({1280, 720});
        QVERIFY(app.signIn(demoAccount(m_server)));

        // LIVE TV, the first category, its first channel.
        app.click(app.find(u"liveTvTile"_s));
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        QTRY_VERIFY(onScreen(app, u"categoryGrid"_s)->property("count").toInt() > 2);
        QTRY_VERIFY(onScreen(app, u"categoryGrid"_s)->hasActiveFocus());
        app.pressKey(Qt::Key_Down);
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));
        QTRY_VERIFY(channelRows(app).size() > 3);
        QStringList names;
        for (QQuickItem* row : channelRows(app))
            names.append(textOf(row, u"channelName"_s));
        app.click(channelRows(app)[0]);
        QVERIFY(app.waitForScreen(u"playerScreen"_s, 30000));
        QCOMPARE(title(app), names[0]);
        QTRY_COMPARE_WITH_TIMEOUT(player(app)->state(), Player::State::Playing, 20000);

        // Down through three channels, up one with the title bar's arrow.
        for (int step = 1; step <= 3; ++step) {
            app.pressKey(Qt::Key_PageDown);
            QTRY_COMPARE(title(app), names[step]);
            QTRY_COMPARE_WITH_TIMEOUT(player(app)->state(), Player::State::Playing, 20000);
            if (step == 1)
                app.saveScreenshot(u"zap_demo_01_stepped"_s);
        }
        app.click(app.find(u"previousChannelButton"_s));
        QTRY_COMPARE(title(app), names[2]);
        QTRY_COMPARE_WITH_TIMEOUT(player(app)->state(), Player::State::Playing, 20000);

        // Back: the list on the channel watched last.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));
        QTRY_COMPARE(onScreen(app, u"channelList"_s)->property("currentIndex").toInt(), 2);
        app.saveScreenshot(u"zap_demo_02_back_on_the_last"_s);

        // The failing category.
        app.pressKey(Qt::Key_Escape);
        chooseCategory(app, u"TEST · FAILING STREAMS"_s, u"liveTvScreen"_s);
        QTRY_COMPARE(channelRows(app).size(), 4);
        app.click(channelRows(app)[0]);
        QVERIFY(app.waitForScreen(u"playerScreen"_s, 30000));
        QCOMPARE(title(app), u"Gone Channel (404)"_s);
        QTRY_COMPARE_WITH_TIMEOUT(failure(app), u"This stream was not found on the server."_s,
                                  20000);
        app.saveScreenshot(u"zap_demo_03_not_found"_s);
        // Retry asks again, and it is still gone.
        const QPointer<Player> first = player(app);
        // Opening is gone by the next look when the answer comes quickly: count it as it comes.
        int retried = 0;
        const auto retrying = QObject::connect(first, &Player::stateChanged, &app.view(), [&] {
            retried += first->state() == Player::State::Opening ? 1 : 0;
        });
        app.click(app.find(u"retryButton"_s));
        QTRY_COMPARE(retried, 1);
        QTRY_COMPARE_WITH_TIMEOUT(player(app)->state(), Player::State::Failed, 20000);
        QObject::disconnect(retrying);
        QCOMPARE(player(app), first.data());

        const std::pair<QString, QString> others[] = {
            {u"Locked Channel (403)"_s, u"The server refused this stream."_s},
            {u"Noise Channel (no video)"_s, u"This is not a playable stream."_s},
        };
        for (const auto& [name, sentence] : others) {
            app.pressKey(Qt::Key_PageDown);
            QTRY_COMPARE(title(app), name);
            QTRY_COMPARE_WITH_TIMEOUT(failure(app), sentence, 20000);
        }
        app.saveScreenshot(u"zap_demo_04_not_a_video"_s);

        // It breaks off twice, is opened again each time, and plays on.
        int reopened = 0;
        QObject::connect(player(app), &Player::stateChanged, &app.view(), [&] {
            reopened += player(app)->state() == Player::State::Opening ? 1 : 0;
        });
        app.pressKey(Qt::Key_PageDown);
        QTRY_COMPARE(title(app), u"Flaky Channel (breaks off twice)"_s);
        // The step itself opens once.
        QTRY_COMPARE_WITH_TIMEOUT(reopened, 3, 40000);
        QTRY_COMPARE_WITH_TIMEOUT(player(app)->state(), Player::State::Playing, 20000);
        QTest::qWait(6000);
        // Plays on: a loaded machine may have it refill its buffer for a moment, nothing more.
        const Player::State after = player(app)->state();
        QVERIFY2(after == Player::State::Playing || after == Player::State::Buffering,
                 QMetaEnum::fromType<Player::State>().valueToKey(int(after)));
        QCOMPARE(reopened, 3);
        QVERIFY(failure(app).isEmpty());
        app.saveScreenshot(u"zap_demo_05_flaky_plays_on"_s);
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));
        QTRY_COMPARE(onScreen(app, u"channelList"_s)->property("currentIndex").toInt(), 3);
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::ZapDemoRunTest)
#include "zap_demo_run_test.moc"
