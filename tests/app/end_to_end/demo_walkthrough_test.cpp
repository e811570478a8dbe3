// A new user's way through the movies and series against the demo server (started here as its
// own process), on the X display with the real player: from the sign-in screen to a playing movie
// and a playing episode, once by mouse and once by keyboard; and browsing a catalogue of 100,000
// movies to its last row and searching it; leaving the movie with two voices halfway, coming back
// to it where it was left and switching its audio and subtitles. Writes the screenshots
// walkthrough_movie_playing.png, walkthrough_episode_playing.png, walkthrough_100k_top.png,
// walkthrough_100k_end.png and walkthrough_resumed_tracks.png.
#include "media/mpv/mpv_core.h"
#include "media/playback/player.h"
#include "media/playback/player_tracks.h"
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/app/view_settling.h"
#include "support/demo_server_process.h"
#include "support/media/player_window.h"

#include <QQuickWindow>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

/// Starts the demo server with that many items, its test streams kept in the build tree.
bool startDemoServer(DemoServerProcess& server, int items) {
    // The greeting comes once the test streams are made (the first time, by ffmpeg).
    return server.start(
        {u"--items"_s, QString::number(items), u"--cache"_s, QStringLiteral(KEVORA_DEMO_STREAMS)},
        120000);
}

QQuickItem* visibleNamed(QQuickItem* root, const QString& objectName,
                         const std::function<bool(QQuickItem*)>& also = {}) {
    for (QQuickItem* item : itemsNamed(root, objectName))
        if (item->isVisible() && (!also || also(item)))
            return item;
    return nullptr;
}

class DemoWalkthroughTest : public QObject {
    Q_OBJECT

    /// Tabs through home until the tile has the keys, then Enter.
    void chooseTileByKeyboard(AppWindow& app, const QString& tile) {
        QQuickItem* target = app.find(tile);
        for (int i = 0; i < 12 && !target->hasActiveFocus(); ++i)
            app.pressKey(Qt::Key_Tab);
        QVERIFY(target->hasActiveFocus());
        app.pressKey(Qt::Key_Return);
    }

    /// From home by keyboard: the tile, then "ALL", until `screen` is on top.
    void openAllByKeyboard(AppWindow& app, const QString& tile, const QString& screen) {
        chooseTileByKeyboard(app, tile);
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        QTRY_VERIFY(categoryEntry(app, u"ALL"_s) != nullptr);
        // "ALL" is the first entry and current.
        QVERIFY(settledOnFirst(app, u"categoryGrid"_s));
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(screen));
    }

    /// The player is on top and draws the stream.
    void waitForPlayback(AppWindow& app, const QString& title) {
        QVERIFY(app.waitForScreen(u"playerScreen"_s, 30000));
        QQuickItem* screen = app.currentScreen();
        QCOMPARE(screen->property("title").toString(), title);
        QQuickItem* view = screen->findChild<QQuickItem*>(u"videoView"_s);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("framesRendered").toInt() > 0, startTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(playerOf(view)->isPlaying(), startTimeout);
    }

    void back(AppWindow& app) {
        QQuickItem* bar = app.currentScreen();
        QQuickItem* button = visibleNamed(bar, u"backButton"_s);
        QVERIFY(button != nullptr);
        app.click(button);
    }

    static bool settledOnFirst(AppWindow& app, const QString& view) {
        return settledOnFirstItem(app.view(), app.currentScreen()->findChild<QQuickItem*>(view));
    }

    static QQuickItem* firstTile(AppWindow& app) {
        QQuickItem* grid = app.currentScreen()->findChild<QQuickItem*>(u"posterGridView"_s);
        return grid ? visibleNamed(
                          grid, u"posterTile"_s,
                          [](QQuickItem* tile) { return tile->property("index").toInt() == 0; })
                    : nullptr;
    }

    DemoServerProcess m_server{QStringLiteral(KEVORA_DEMO_SERVER)};

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment(SceneGraph::OpenGL);
        prepareMediaLibrary();
        QVERIFY2(startDemoServer(m_server, 40), qPrintable(m_server.errorText()));
    }

    void cleanup() { QTRY_COMPARE_WITH_TIMEOUT(MpvCore::aliveCount(), 0, 10000); }

    void aMovieAndAnEpisodeByMouse() {
        AppWindow app;
        QVERIFY(app.signIn(demoAccount(m_server, 60000)));
        // Home, MOVIES, ALL, the first poster, Play.
        openCategory(app, u"moviesTile"_s, u"ALL"_s, u"moviesScreen"_s);
        QTRY_VERIFY(firstTile(app) != nullptr);
        const QString movie = firstTile(app)->property("name").toString();
        app.click(firstTile(app));
        QTRY_VERIFY(app.find(u"playButton"_s) != nullptr && app.find(u"playButton"_s)->isVisible());
        QTest::qWait(400);
        app.click(app.find(u"playButton"_s));
        waitForPlayback(app, movie);
        app.saveScreenshot(u"walkthrough_movie_playing"_s);

        // Back to home, then SERIES, ALL, the first series, its first episode.
        back(app);
        QVERIFY(app.waitForScreen(u"moviesScreen"_s));
        back(app);
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        back(app);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        openCategory(app, u"seriesTile"_s, u"ALL"_s, u"seriesScreen"_s);
        QTRY_VERIFY(firstTile(app) != nullptr);
        app.click(firstTile(app));
        QVERIFY(app.waitForScreen(u"seriesDetailsScreen"_s));
        QQuickItem* episode = nullptr;
        QTRY_VERIFY((episode = visibleNamed(app.currentScreen(), u"episodeTitle"_s)) != nullptr);
        const QString title = episode->property("text").toString();
        app.click(episode);
        waitForPlayback(app, title);
        app.saveScreenshot(u"walkthrough_episode_playing"_s);
    }

    void aMovieAndAnEpisodeByKeyboard() {
        AppWindow app;
        QVERIFY(app.signIn(demoAccount(m_server, 60000)));
        openAllByKeyboard(app, u"moviesTile"_s, u"moviesScreen"_s);
        QTRY_VERIFY(firstTile(app) != nullptr);
        // The second poster: Right, then Enter opens its sheet and Enter plays.
        QQuickItem* grid = app.currentScreen()->findChild<QQuickItem*>(u"posterGridView"_s);
        QTRY_VERIFY(grid->hasActiveFocus());
        QVERIFY(settledOnFirstItem(app.view(), grid));
        app.pressKey(Qt::Key_Right);
        QCOMPARE(grid->property("currentIndex").toInt(), 1);
        app.pressKey(Qt::Key_Return);
        QTRY_VERIFY(app.find(u"playButton"_s) != nullptr &&
                    app.find(u"playButton"_s)->hasActiveFocus());
        const QString movie = app.find(u"sheetName"_s)->property("text").toString();
        app.pressKey(Qt::Key_Return);
        waitForPlayback(app, movie);

        back(app);
        QVERIFY(app.waitForScreen(u"moviesScreen"_s));
        // Escape goes back, screen by screen.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));

        openAllByKeyboard(app, u"seriesTile"_s, u"seriesScreen"_s);
        QTRY_VERIFY(firstTile(app) != nullptr);
        QVERIFY(settledOnFirst(app, u"posterGridView"_s));
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"seriesDetailsScreen"_s));
        QQuickItem* list = app.currentScreen()->findChild<QQuickItem*>(u"episodeList"_s);
        QTRY_VERIFY(list->property("count").toInt() > 1);
        QVERIFY(settledOnFirst(app, u"episodeList"_s));
        app.pressKey(Qt::Key_Down);
        QQuickItem* current = list->property("currentItem").value<QQuickItem*>();
        const QString title = current->property("title").toString();
        app.pressKey(Qt::Key_Return);
        waitForPlayback(app, title);
    }

    void aMovieLeftHalfwayResumesThereAndSwitchesTracks() {
        AppWindow app;
        app.view().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&app.view()));
        QVERIFY(app.signIn(demoAccount(m_server, 60000)));
        openCategory(app, u"moviesTile"_s, u"ALL"_s, u"moviesScreen"_s);
        const auto playFirstMovie = [&] {
            QTRY_VERIFY(firstTile(app) != nullptr);
            app.click(firstTile(app));
            QTRY_VERIFY(app.find(u"playButton"_s) != nullptr &&
                        app.find(u"playButton"_s)->isVisible());
            QTest::qWait(400);
            app.click(app.find(u"playButton"_s));
        };
        const auto player = [&] {
            return playerOf(app.find(u"videoView"_s));
        };
        playFirstMovie();
        waitForPlayback(app, u"Two Voices · Zwei Stimmen (1962)"_s);
        // Halfway through its three minutes by the arrow key, ten seconds a press; then back.
        for (int press = 0; press < 9; ++press)
            app.pressKey(Qt::Key_Right);
        // Each seek asks the server for another range and starts decoding anew: a start's time.
        QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 90, startTimeout);
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"moviesScreen"_s));

        playFirstMovie();
        waitForPlayback(app, u"Two Voices · Zwei Stimmen (1962)"_s);
        QQuickItem* notice = app.find(u"resumeNoticeText"_s);
        // Shown from the moment the movie plays, fading in.
        QTRY_VERIFY(notice->isVisible());
        QVERIFY2(notice->property("text").toString().startsWith(u"Resumed at 1:3"_s),
                 qPrintable(notice->property("text").toString()));
        QVERIFY(player()->position() >= 90 && player()->position() < 100);

        // The German voice and no subtitles, from the keyboard.
        PlayerTracks* tracks = player()->tracks();
        QTRY_COMPARE(tracks->audio().size(), 2);
        QTRY_VERIFY(tracks->subtitleId() != 0);
        app.pressKey(Qt::Key_Tab);
        app.pressKey(Qt::Key_Return);
        app.pressKey(Qt::Key_Down);
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE(tracks->audioId(), tracks->audio()[1].id);
        QCOMPARE(tracks->audio()[1].language, u"deu"_s);
        QTRY_VERIFY(app.find(u"audioTracksButton"_s)->hasActiveFocus());
        app.pressKey(Qt::Key_Tab);
        app.pressKey(Qt::Key_Return);
        QTRY_VERIFY(app.find(u"subtitleTracksButton"_s)->property("menuOpen").toBool());
        app.pressKey(Qt::Key_Up);
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE(tracks->subtitleId(), 0);
        // A track change may leave mpv refilling its buffer for a moment.
        QTRY_VERIFY_WITH_TIMEOUT(player()->isPlaying(), startTimeout);
        app.saveScreenshot(u"walkthrough_resumed_tracks"_s);
    }

    void browsingAHundredThousandMovies() {
        DemoServerProcess big(QStringLiteral(KEVORA_DEMO_SERVER));
        QVERIFY2(startDemoServer(big, 100000), qPrintable(big.errorText()));
        AppWindow app;
        QVERIFY(app.signIn(demoAccount(big, 60000)));
        openCategory(app, u"moviesTile"_s, u"ALL"_s, u"moviesScreen"_s);
        QQuickItem* grid = app.currentScreen()->findChild<QQuickItem*>(u"posterGridView"_s);
        QTRY_COMPARE_WITH_TIMEOUT(grid->property("count").toInt(), 100000, 30000);
        const auto allPostersIn = [&] {
            int shown = 0;
            for (QQuickItem* tile : itemsNamed(grid, u"posterTile"_s)) {
                if (!tile->isVisible() || !tile->property("inView").toBool())
                    continue;
                if (!tile->findChild<QQuickItem*>(u"poster"_s)->property("loaded").toBool())
                    return false;
                ++shown;
            }
            return shown > 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(allPostersIn(), 10000);
        app.moveMouseAway();
        app.saveScreenshot(u"walkthrough_100k_top"_s);

        // To the last row: its tiles and posters come, and End's last tile is the last movie.
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        QTRY_VERIFY(visibleNamed(grid, u"posterTile"_s, [](QQuickItem* tile) {
                        return tile->property("index").toInt() == 99999;
                    }) != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(allPostersIn(), 10000);
        app.saveScreenshot(u"walkthrough_100k_end"_s);

        // A search over the whole catalogue, then the list again.
        QQuickItem* search = app.currentScreen()->findChild<QQuickItem*>(u"searchInput"_s);
        app.type(search, u"nächte"_s);
        QTRY_VERIFY(grid->property("count").toInt() > 0);
        QVERIFY(grid->property("count").toInt() < 100000);
        for (QQuickItem* tile : itemsNamed(grid, u"posterTile"_s))
            if (tile->isVisible())
                QVERIFY(tile->property("name").toString().contains(u"Nächte"_s));
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::DemoWalkthroughTest)
#include "demo_walkthrough_test.moc"
