// A new user's run against the demo server, in the app's window on the X display with real
// playback: signs in, marks a channel (the heart of its row) and a movie (its sheet's button) as
// favorites, and a series, plays the channel and the movie from FAVOURITES, opens the series'
// details from there, reads RECENT, plays again from there, removes a favorite and clears the
// history. Writes screenshots of each stop into screenshots/demo_*.png.
//
// The series screens have no heart of their own: the series is marked through the store call a
// heart would make.
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/xtream/xtream_api.h"
#include "media/playback/player.h"
#include "media/video/video_controller.h"
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/await_task.h"
#include "support/demo_server_process.h"
#include "support/media/player_window.h"
#include "support/printed_messages.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

class DemoRunTest : public QObject {
    Q_OBJECT

    QStringList titles(const QString& list) const {
        QStringList texts;
        for (QQuickItem* row : rowsWith(m_app->find(list), u"rowTitle"_s))
            texts.append(textOf(row, u"rowTitle"_s));
        return texts;
    }

    void openFromHome(const QString& tile, const QString& screen) {
        QVERIFY(m_app->waitForScreen(u"homeScreen"_s));
        m_app->click(m_app->find(tile));
        QVERIFY(m_app->waitForScreen(screen));
        m_app->moveMouseAway();
    }

    /// Waits for the player to show pictures of `title`, takes its screenshot (demo_<screenshot>),
    /// and goes back.
    void watch(const QString& title, const QString& screenshot, const QString& backTo) {
        QVERIFY(m_app->waitForScreen(u"playerScreen"_s));
        QCOMPARE(m_app->find(u"playerTitleBar"_s)->property("title").toString(), title);
        QQuickItem* video = m_app->find(u"videoView"_s);
        QTRY_VERIFY_WITH_TIMEOUT(video->property("framesRendered").toInt() > 10, startTimeout);
        m_app->saveScreenshot(u"demo_"_s + screenshot);
        m_app->click(m_app->find(u"playerTitleBar"_s)->findChild<QQuickItem*>(u"backButton"_s));
        QVERIFY(m_app->waitForScreen(backTo));
    }

    DemoServerProcess m_server{QStringLiteral(KEVORA_DEMO_SERVER)};
    std::unique_ptr<AppWindow> m_app;
    std::optional<PrintedMessages> m_printed;
    StreamItem m_channel;
    StreamItem m_movie;
    StreamItem m_series;

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment(SceneGraph::OpenGL);
        prepareMediaLibrary();
        m_printed.emplace();
        // The very first run generates the streams, which takes a while.
        QVERIFY2(m_server.start({u"--cache"_s, QStringLiteral(KEVORA_DEMO_CACHE)}, 120000),
                 qPrintable(m_server.errorText()));
    }

    void cleanupTestCase() {
        m_app.reset();
        const QStringList printed = m_printed->messages();
        m_printed.reset();
        for (const QString& message : printed)
            QVERIFY2(!message.contains(m_server.password), qPrintable(message));
    }

    void signInAsANewUser() {
        m_app = std::make_unique<AppWindow>(QSize(1280, 720));
        QVERIFY(m_app->signIn(demoAccount(m_server)));
    }

    /// Opens a section's ALL entry from home.
    void openAll(const QString& tile, const QString& screen) {
        QVERIFY(m_app->waitForScreen(u"homeScreen"_s));
        openCategory(*m_app, tile, u"ALL"_s, screen);
    }

    QString notice() {
        QQuickItem* bar = m_app->find(u"noticeBar"_s);
        return bar->property("visible").toBool() ? textOf(bar, u"noticeText"_s) : QString();
    }

    /// Escape until home is on top.
    void home() {
        for (int i = 0; i < 4 && m_app->currentScreen()->objectName() != u"homeScreen"_s; ++i) {
            m_app->pressKey(Qt::Key_Escape);
            QTest::qWait(300);
        }
        QVERIFY(m_app->waitForScreen(u"homeScreen"_s));
    }

    void markAChannelAMovieAndASeries() {
        const XtreamApi api(XtreamAccount(m_server.origin, m_server.username, m_server.password));
        const auto channels = awaitTask(api.getLiveStreams());
        const auto movies = awaitTask(api.getVodStreams());
        const auto series = awaitTask(api.getSeries());
        QVERIFY(channels.value && movies.value && series.value);
        m_channel = (**channels.value)[0];
        m_movie = (**movies.value)[0];
        m_series = (**series.value)[0];

        // The first channel of ALL, by the heart of its row.
        openAll(u"liveTvTile"_s, u"liveTvScreen"_s);
        QList<QQuickItem*> rows;
        QTRY_VERIFY(!(rows = channelRows(*m_app)).isEmpty());
        QCOMPARE(textOf(rows[0], u"channelName"_s), QString::fromStdString(m_channel.name));
        m_app->click(rows[0]->findChild<QQuickItem*>(u"favoriteButton"_s));
        QTRY_COMPARE(notice(), u"Added to favorites"_s);
        QTRY_COMPARE(awaitTask(Favorites::all()).value->size(), std::size_t(1));
        home();

        // The first movie of ALL, by its sheet's button.
        openAll(u"moviesTile"_s, u"moviesScreen"_s);
        QQuickItem* tile = nullptr;
        QTRY_VERIFY((tile = [this]() -> QQuickItem* {
                        for (QQuickItem* shown :
                             itemsNamed(onScreen(*m_app, u"posterGridView"_s), u"posterTile"_s))
                            if (shown->isVisible() && shown->property("index").toInt() == 0)
                                return shown;
                        return nullptr;
                    }()) != nullptr);
        m_app->click(tile);
        QQuickItem* button = nullptr;
        QTRY_VERIFY((button = m_app->find(u"favoriteButton"_s)) != nullptr && button->isVisible());
        QCOMPARE(m_app->find(u"sheetName"_s)->property("text").toString(),
                 QString::fromStdString(m_movie.name));
        // The sheet slides up from below the window: the button is pressed once it is in view.
        const auto settled = [&] {
            const QPointF at = button->mapToScene(button->boundingRect().center());
            QTest::qWait(100);
            return at.y() < m_app->view().height() &&
                   at == button->mapToScene(button->boundingRect().center());
        };
        QTRY_VERIFY(settled());
        m_app->click(button);
        QTRY_COMPARE(awaitTask(Favorites::all()).value->size(), std::size_t(2));
        home();

        const auto added = awaitTask(Favorites::toggle(m_series));
        QVERIFY(added.value && *added.value);
    }

    void favoritesListsThemInTheOrderMarked() {
        openFromHome(u"favoritesTile"_s, u"favoritesScreen"_s);
        const QStringList expected{QString::fromStdString(m_channel.name),
                                   QString::fromStdString(m_movie.name),
                                   QString::fromStdString(m_series.name)};
        QTRY_COMPARE(titles(u"favoritesList"_s), expected);
        m_app->saveScreenshot(u"demo_favorites"_s);
    }

    void playTheChannelAndTheMovie() {
        QQuickItem* list = m_app->find(u"favoritesList"_s);
        QTRY_VERIFY(list->hasActiveFocus());
        // The list makes its first row current once it has taken in the rows; let that pass.
        QTest::qWait(50);
        m_app->pressKey(Qt::Key_Return);
        watch(QString::fromStdString(m_channel.name), u"player_channel"_s, u"favoritesScreen"_s);
        QTRY_VERIFY(list->hasActiveFocus());
        m_app->pressKey(Qt::Key_Down);
        m_app->pressKey(Qt::Key_Return);
        watch(QString::fromStdString(m_movie.name), u"player_movie"_s, u"favoritesScreen"_s);
    }

    void openTheSeriesFromTheFavorites() {
        QQuickItem* list = m_app->find(u"favoritesList"_s);
        QTRY_VERIFY(list->hasActiveFocus());
        m_app->pressKey(Qt::Key_Down);
        m_app->pressKey(Qt::Key_Return);
        QVERIFY(m_app->waitForScreen(u"seriesDetailsScreen"_s));
        QTRY_VERIFY(!itemsNamed(m_app->currentScreen(), u"seasonHeader"_s).isEmpty());
        m_app->saveScreenshot(u"demo_favorite_series"_s);
        m_app->pressKey(Qt::Key_Escape);
        QVERIFY(m_app->waitForScreen(u"favoritesScreen"_s));
        m_app->pressKey(Qt::Key_Escape);
    }

    void recentShowsTheMovieThenTheChannel() {
        openFromHome(u"recentTile"_s, u"recentScreen"_s);
        QTRY_COMPARE(titles(u"recentList"_s),
                     (QStringList{QString::fromStdString(m_movie.name),
                                  QString::fromStdString(m_channel.name)}));
        m_app->saveScreenshot(u"demo_recent"_s);
    }

    void replayTheChannelWithoutReordering() {
        QQuickItem* list = m_app->find(u"recentList"_s);
        QTRY_VERIFY(list->hasActiveFocus());
        // The list makes its first row current once it has taken in the rows; let that pass.
        QTest::qWait(50);
        m_app->pressKey(Qt::Key_Down);
        m_app->pressKey(Qt::Key_Return);
        watch(QString::fromStdString(m_channel.name), u"player_replay"_s, u"recentScreen"_s);
        m_app->pressKey(Qt::Key_Escape);
        openFromHome(u"recentTile"_s, u"recentScreen"_s);
        QTRY_COMPARE(titles(u"recentList"_s),
                     (QStringList{QString::fromStdString(m_movie.name),
                                  QString::fromStdString(m_channel.name)}));
        m_app->pressKey(Qt::Key_Escape);
    }

    void removeTheChannelFromTheFavorites() {
        openFromHome(u"favoritesTile"_s, u"favoritesScreen"_s);
        QTRY_COMPARE(titles(u"favoritesList"_s).size(), 3);
        QTRY_VERIFY(m_app->find(u"favoritesList"_s)->hasActiveFocus());
        // The list makes its first row current once it has taken in the rows; let that pass.
        QTest::qWait(50);
        m_app->pressKey(Qt::Key_Delete);
        QTRY_COMPARE(titles(u"favoritesList"_s),
                     (QStringList{QString::fromStdString(m_movie.name),
                                  QString::fromStdString(m_series.name)}));
        m_app->saveScreenshot(u"demo_favorites_after_removal"_s);
        m_app->pressKey(Qt::Key_Escape);
    }

    void clearTheHistory() {
        openFromHome(u"recentTile"_s, u"recentScreen"_s);
        QTRY_COMPARE(titles(u"recentList"_s).size(), 2);
        m_app->click(m_app->find(u"clearHistoryButton"_s));
        QQuickItem* message = m_app->find(u"stateMessage"_s);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(), u"You haven't watched anything yet"_s);
        m_app->moveMouseAway();
        m_app->saveScreenshot(u"demo_recent_cleared"_s);
        QVERIFY(awaitTask(RecentHistory::all()).value->empty());
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::DemoRunTest)
#include "personal_lists_demo_run_test.moc"
