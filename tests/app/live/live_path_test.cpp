// The live TV path as a new user walks it, against the demo server, with keyboard and mouse, on
// the X display with real playback: sign in, LIVE TV, a category, a search, play, back, the
// guide, back, a favorite, FAVOURITE shows it; MOVIES and SERIES open their categories. Each
// step leaves a screenshot (screenshots/live_path_NN_*.png) for people to look at.
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/demo_server_process.h"
#include "support/media/player_window.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

class LivePathTest : public QObject {
    Q_OBJECT

    static QString notice(AppWindow& app) {
        QQuickItem* bar = app.find(u"noticeBar"_s);
        return bar->property("visible").toBool() ? textOf(bar, u"noticeText"_s) : QString();
    }

    DemoServerProcess m_server{QStringLiteral(KEVORA_DEMO_SERVER),
                               DemoServerProcess::Log::Discarded};

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment();
        prepareMediaLibrary();
        // The demo server, its test streams kept in the build tree between runs.
        QVERIFY2(m_server.start({u"--cache"_s, QStringLiteral(KEVORA_DEMO_STREAMS)}, 240000),
                 qPrintable(m_server.errorText()));
    }

    void aNewUserWalksTheLiveTvPath() {
        AppWindow app({1280, 720});

        // Sign in: the mouse into the first field, the keyboard for the rest.
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        app.type(app.find(u"serverField"_s), m_server.origin);
        app.pressKey(Qt::Key_Tab);
        app.typeKeys(m_server.username);
        app.pressKey(Qt::Key_Tab);
        app.typeKeys(m_server.password);
        app.saveScreenshot(u"live_path_01_sign_in"_s);
        app.pressKey(Qt::Key_Tab);
        QVERIFY(app.find(u"signInButton"_s)->hasActiveFocus());
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"homeScreen"_s, 15000));
        app.saveScreenshot(u"live_path_02_home"_s);

        // LIVE TV with the mouse; a category with the keyboard (the first after ALL and
        // FAVOURITE, two columns: down once).
        app.click(app.find(u"liveTvTile"_s));
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        QTRY_VERIFY(onScreen(app, u"categoryGrid"_s)->property("count").toInt() > 2);
        QTRY_VERIFY(onScreen(app, u"categoryGrid"_s)->hasActiveFocus());
        app.pressKey(Qt::Key_Down);
        app.saveScreenshot(u"live_path_03_live_categories"_s);
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));
        QTRY_VERIFY(channelRows(app).size() > 3);
        QTRY_VERIFY(
            channelRows(app)[0]->findChild<QQuickItem*>(u"logo"_s)->property("loaded").toBool());
        app.saveScreenshot(u"live_path_04_live_channels"_s);

        // Search: typing in the list starts it; the chosen channel stays.
        const QString chosen = textOf(channelRows(app)[2], u"channelName"_s);
        app.typeKeys(chosen.left(4).toUpper());
        QTRY_VERIFY(!channelRows(app).isEmpty());
        for (QQuickItem* row : channelRows(app))
            QVERIFY(textOf(row, u"channelName"_s).toLower().contains(chosen.left(4).toLower()));
        app.saveScreenshot(u"live_path_05_search"_s);

        // Play from the keyboard: down into the list onto the chosen channel, Enter.
        app.pressKey(Qt::Key_Down);
        QQuickItem* channels = onScreen(app, u"channelList"_s);
        QVERIFY(channels->hasActiveFocus());
        while (textOf(channelRows(app)[channels->property("currentIndex").toInt()],
                      u"channelName"_s) != chosen)
            app.pressKey(Qt::Key_Down);
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"playerScreen"_s));
        QCOMPARE(textOf(app.find(u"playerTitleBar"_s), u"titleText"_s), chosen);
        QTRY_VERIFY_WITH_TIMEOUT(app.find(u"videoView"_s)->property("framesRendered").toInt() > 5,
                                 20000);
        app.saveScreenshot(u"live_path_06_playing"_s);
        // Back with Escape: the list as it was.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));
        QCOMPARE(onScreen(app, u"searchInput"_s)->property("text").toString(),
                 chosen.left(4).toUpper());

        // The guide with the mouse; back with Backspace.
        QQuickItem* row = channelRow(app, chosen);
        QVERIFY(row != nullptr);
        app.click(row->findChild<QQuickItem*>(u"guideButton"_s));
        QVERIFY(app.waitForScreen(u"epgScreen"_s));
        QTRY_VERIFY(onScreen(app, u"guideList"_s)->property("count").toInt() > 0);
        QCOMPARE(onScreen(app, u"titleText"_s)->property("text").toString(), u"EPG - "_s + chosen);
        app.saveScreenshot(u"live_path_07_guide"_s);
        app.pressKey(Qt::Key_Backspace);
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));

        // A favorite with the mouse.
        app.click(row->findChild<QQuickItem*>(u"favoriteButton"_s));
        QTRY_COMPARE(notice(app), u"Added to favorites"_s);
        app.saveScreenshot(u"live_path_08_favorite_added"_s);

        // Escape back to the categories (from the search field too), then FAVOURITE.
        app.pressKey(Qt::Key_Escape);
        chooseCategory(app, u"FAVOURITE"_s, u"liveTvScreen"_s);
        QTRY_COMPARE(channelRows(app).size(), 1);
        QCOMPARE(textOf(channelRows(app)[0], u"channelName"_s), chosen);
        app.saveScreenshot(u"live_path_09_favorite_list"_s);

        // Home, then MOVIES and SERIES open their categories.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        const QList<std::tuple<QString, QString, QString>> sections{
            {u"moviesTile"_s, u"MOVIES"_s, u"10_movies"_s},
            {u"seriesTile"_s, u"SERIES"_s, u"11_series"_s}};
        for (const auto& [tile, title, step] : sections) {
            app.click(app.find(tile));
            QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
            QCOMPARE(onScreen(app, u"titleText"_s)->property("text").toString(), title);
            QTRY_VERIFY(onScreen(app, u"categoryGrid"_s)->property("count").toInt() > 2);
            app.saveScreenshot(u"live_path_"_s + step);
            app.pressKey(Qt::Key_Backspace);
            QVERIFY(app.waitForScreen(u"homeScreen"_s));
        }
    }
};

} // namespace
} // namespace kevora::test

QTEST_MAIN(kevora::test::LivePathTest)
#include "live_path_test.moc"
