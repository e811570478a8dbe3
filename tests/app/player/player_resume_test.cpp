// Resuming a movie where the user left it and choosing its tracks, on the player screen inside
// the app's own root with real libmpv (X display, real OpenGL) and the app's own preference store
// in a temporary folder. Writes screenshots/player_resumed.png and
// screenshots/player_audio_menu.png.
#include "app/common/account_value.h"
#include "core/personal/resume_positions.h"
#include "media/mpv/mpv_core.h"
#include "media/playback/player.h"
#include "support/app/app_window.h"
#include "support/media/player_window.h"
#include "support/media/test_streams.h"
#include "support/store_test_await.h"

#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;
using kevora::AccountValue;
using kevora::MpvCore;
using kevora::Player;
using kevora::PlayerTracks;
using kevora::ResumePositions;
using kevora::XtreamAccount;
using kevora::test::AppWindow;
using kevora::test::startTimeout;
using kevora::test::TestStreams;

namespace {

const XtreamAccount viewer(u"http://tv.example"_s, u"viewer"_s, u"pw"_s);

std::optional<std::int64_t> remembered(const QString& item) {
    return kevora::test::await(
        ResumePositions::position(ResumePositions::accountKey(viewer), item));
}

} // namespace

class PlayerResumeTest : public QObject {
    Q_OBJECT

    std::optional<TestStreams> m_streams;

    /// Opens the movie on top of the sign-in screen, as the movie sheet does.
    Player* openMovie(AppWindow& app, const QString& resumeKey) {
        if (!app.waitForScreen(u"playerScreen"_s, 0) && !app.waitForScreen(u"loginScreen"_s))
            return nullptr;
        const QVariantMap properties{{u"title"_s, u"Two Voices"_s},
                                     {u"url"_s, m_streams->url(u"/tracks.mkv"_s)},
                                     {u"account"_s, QVariant::fromValue(AccountValue(viewer))},
                                     {u"resumeKey"_s, resumeKey}};
        if (!app.openRoute(u"player"_s, properties) || !app.waitForScreen(u"playerScreen"_s))
            return nullptr;
        return kevora::test::playerOf(app.find(u"videoView"_s));
    }

    /// Escape, as a viewer leaves; whether the screen below came back.
    [[nodiscard]] static bool leave(AppWindow& app) {
        app.pressKey(Qt::Key_Escape);
        return app.waitForScreen(u"loginScreen"_s, startTimeout);
    }

    static QString noticeText(AppWindow& app) {
        QQuickItem* notice = app.find(u"resumeNotice"_s);
        if (!notice || !notice->isVisible())
            return {};
        return app.find(u"resumeNoticeText"_s)->property("text").toString();
    }

private Q_SLOTS:
    void initTestCase() {
        kevora::test::prepareAppEnvironment();
        kevora::test::prepareMediaLibrary();
        m_streams.emplace();
        QVERIFY2(m_streams->ok(), qPrintable(m_streams->error()));
    }

    void cleanup() { QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, startTimeout); }

    void leftHalfwayResumesThereAndStartsOver() {
        AppWindow app;
        app.view().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&app.view()));
        Player* player = openMovie(app, u"movie:17"_s);
        QVERIFY(player);
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Playing, startTimeout);
        QCOMPARE(noticeText(app), QString());
        player->seekTo(75);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() >= 75, startTimeout);
        QVERIFY(leave(app));
        QTRY_COMPARE_WITH_TIMEOUT(remembered(u"movie:17"_s), std::optional<std::int64_t>(75),
                                  startTimeout);

        player = openMovie(app, u"movie:17"_s);
        QVERIFY(player);
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Playing, startTimeout);
        QVERIFY2(player->position() >= 75 && player->position() < 80,
                 QByteArray::number(player->position()).constData());
        // Shown from the moment the picture plays, for 4 seconds.
        QTRY_COMPARE(noticeText(app), u"Resumed at 1:15"_s);
        app.saveScreenshot(u"player_resumed"_s);
        // The notice goes after 4 seconds; Home still starts over.
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(app), QString(), startTimeout);
        app.pressKey(Qt::Key_Home);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() < 5, startTimeout);
        // At the start, not at the end: the movie runs 20 more seconds from where it resumed,
        // and a finished file has no position either.
        QVERIFY(player->state() != Player::State::Ended);

        // Started over and left within the first minute: next time starts at the beginning.
        QVERIFY(leave(app));
        QTRY_COMPARE_WITH_TIMEOUT(remembered(u"movie:17"_s), std::nullopt, startTimeout);
    }

    void startOverButtonAndTheNinetyFivePercentRule() {
        AppWindow app({1280, 720}, [] {
            kevora::test::await(ResumePositions::leave(ResumePositions::accountKey(viewer),
                                                       u"episode:9"_s, 70, 100));
        });
        Player* player = openMovie(app, u"episode:9"_s);
        QVERIFY(player);
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Playing, startTimeout);
        QTRY_COMPARE(noticeText(app), u"Resumed at 1:10"_s);
        app.click(app.find(u"startOverButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(player->position() < 5, startTimeout);
        QVERIFY(player->state() != Player::State::Ended);
        QTRY_COMPARE(noticeText(app), QString());

        // Left at 96 of 100 seconds: watched.
        player->seekTo(96);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() >= 96, startTimeout);
        QVERIFY(leave(app));
        QTRY_COMPARE_WITH_TIMEOUT(remembered(u"episode:9"_s), std::nullopt, startTimeout);
    }

    void trackMenusFromTheKeyboard() {
        AppWindow app;
        app.view().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&app.view()));
        Player* player = openMovie(app, QString());
        QVERIFY(player);
        PlayerTracks* tracks = player->tracks();
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Playing, startTimeout);
        QTRY_COMPARE(tracks->audio().size(), 2);
        QQuickItem* audioButton = app.find(u"audioTracksButton"_s);
        QQuickItem* subtitleButton = app.find(u"subtitleTracksButton"_s);

        app.pressKey(Qt::Key_Tab);
        QTRY_VERIFY(audioButton->hasActiveFocus());
        app.pressKey(Qt::Key_Return);
        QTRY_VERIFY(audioButton->property("menuOpen").toBool());
        app.pressKey(Qt::Key_Down);
        app.saveScreenshot(u"player_audio_menu"_s);
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(tracks->audioId(), tracks->audio()[1].id, startTimeout);
        QTRY_VERIFY(!audioButton->property("menuOpen").toBool());
        QTRY_VERIFY(audioButton->hasActiveFocus());

        app.pressKey(Qt::Key_Tab);
        QTRY_VERIFY(subtitleButton->hasActiveFocus());
        app.pressKey(Qt::Key_Return);
        QTRY_VERIFY(subtitleButton->property("menuOpen").toBool());
        app.pressKey(Qt::Key_Up); // from the shown subtitles to "Off"
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(tracks->subtitleId(), 0, startTimeout);

        // Escape closes a menu and nothing more.
        QTRY_VERIFY(subtitleButton->hasActiveFocus());
        app.pressKey(Qt::Key_Return);
        QTRY_VERIFY(subtitleButton->property("menuOpen").toBool());
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!subtitleButton->property("menuOpen").toBool());
        QTRY_VERIFY(subtitleButton->hasActiveFocus());
        QCOMPARE(app.currentScreen()->objectName(), u"playerScreen"_s);
        QCOMPARE(tracks->subtitleId(), 0);

        // Tab past the last button returns to the picture, whose keys work again.
        app.pressKey(Qt::Key_Tab);
        QTRY_VERIFY(app.find(u"videoView"_s)->hasActiveFocus());
        QTRY_VERIFY(!audioButton->hasActiveFocus() && !subtitleButton->hasActiveFocus());
        // Changing tracks may make mpv refill its buffer for a moment; pausing is what shows the
        // picture has the keys, and a pause holds whatever the buffer does.
        app.pressKey(Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), Player::State::Paused, startTimeout);
    }
};

QTEST_MAIN(PlayerResumeTest)
#include "player_resume_test.moc"
