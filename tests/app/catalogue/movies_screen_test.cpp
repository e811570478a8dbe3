// The movies screen in the app's window against the loopback panel: the grid and its search,
// favorites only, the details sheet (with and without a poster), playing (recorded before the
// player opens, not opened when recording fails, nothing once the screen is gone), the favorite
// toggle and its notices, closing the sheet, failures and the keyboard.
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/secrets/protected_value.h"
#include "support/app/grid_panel.h"
#include "support/app/view_settling.h"
#include "support/await_task.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

/// A stored favorite, as the favorites list writes it.
QString favorite(int id, const QString& name, const QString& type) {
    // Only the id, the name and the type vary between entries; the icon is null and the category
    // and extension are fixed. Compact JSON keeps each entry on one line, as in
    // {"id":9,"name":"Heat",...} with the keys in an order that QJsonObject chooses.
    return QString::fromUtf8(QJsonDocument(QJsonObject{{u"id"_s, id},
                                                       {u"name"_s, name},
                                                       {u"icon"_s, QJsonValue::Null},
                                                       {u"categoryId"_s, u"21"_s},
                                                       {u"type"_s, type},
                                                       {u"containerExtension"_s, u"mkv"_s}})
                                 .toJson(QJsonDocument::Compact));
}

// Each test builds its own AppWindow, while the panel is one member shared by the whole class.
// Request counts therefore carry over from test to test, and tests compare them with a count taken
// just before. The helpers use QVERIFY, which on failure returns only from the helper: the test is
// marked as failed, yet its own body runs on.
class MoviesScreenTest : public QObject {
    Q_OBJECT

    /// Signs in, points the player route at the stand-in and opens the movies' "ALL".
    void openMovies(AppWindow& app, const QString& label = u"ALL"_s) {
        QVERIFY(app.signIn({.server = m_panel.origin()}));
        standIn(app, u"player"_s);
        openCategory(app, u"moviesTile"_s, label, u"moviesScreen"_s);
    }

    /// Opens the sheet of the movie with that name by a click on its tile.
    void openSheet(AppWindow& app, const QString& name) {
        // Tiles exist only once the list has arrived, so this polls. The tile is then looked up
        // again for the click instead of being kept from the poll.
        QTRY_VERIFY(tileNamed(app, name) != nullptr);
        app.click(tileNamed(app, name));
        QTRY_VERIFY(sheetOpen(app));
    }

    /// The sheet's content, while one is open.
    static bool sheetOpen(AppWindow& app) {
        // The null checks come before the calls they guard. A visible name alone is not enough:
        // the sheet must also report itself as opened, so that clicks and keys that follow reach
        // it.
        QQuickItem* name = app.find(u"sheetName"_s);
        return name != nullptr && name->isVisible() && sheet(app) != nullptr &&
               sheet(app)->property("opened").toBool();
    }
    static QObject* sheet(AppWindow& app) {
        return app.currentScreen()->findChild<QObject*>(u"movieSheet"_s);
    }
    // The search covers the current screen only, so this is also true when another screen is on
    // top. A test that has left the movies screen must wait for it to return before asking.
    static bool sheetGone(AppWindow& app) {
        return app.currentScreen()->findChild<QObject*>(u"movieSheet"_s) == nullptr;
    }

    GridPanel m_panel;

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment();
        // The tests depend on this order: the first movie plays as id 1, and "Heat" sits at grid
        // index 1. The icons cover a real poster, none at all and an empty string. "Night  Train"
        // has two spaces on purpose.
        m_panel.movies = {{u"The Long River"_s, m_panel.poster(1)},
                          {u"Heat"_s, std::nullopt},
                          {u"Dune"_s, QString()},
                          {u"Riverside Story"_s, m_panel.poster(2), u"mp4"_s},
                          {u"Night  Train"_s, m_panel.poster(3)}};
    }

    void theGridListsAndSearchesTheMovies_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("capitals") << u"RIVER"_s
                                  << QStringList{u"The Long River"_s, u"Riverside Story"_s};
        QTest::newRow("lower case")
            << u"river"_s << QStringList{u"The Long River"_s, u"Riverside Story"_s};
        // "ong ri" runs over the space in "Long River", so the text is matched as one piece and
        // not word by word. "Riverside Story" holds "ri" but not the whole piece, so it drops out.
        QTest::newRow("across words") << u"ong ri"_s << QStringList{u"The Long River"_s};
        QTest::newRow("trailing space") << u"night "_s << QStringList{u"Night  Train"_s};
        // The empty result also drives the check of the empty text, which must be visible exactly
        // when no name is expected.
        QTest::newRow("nothing") << u"zzz"_s << QStringList{};
    }

    void theGridListsAndSearchesTheMovies() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        AppWindow app;
        // Taken before the screen opens, because the shared panel may already have answered other
        // tests.
        const int before = m_panel.requestsFor(u"get_vod_streams"_s);
        openMovies(app);
        // All five must be there before typing, or a short list could be taken for a search result
        // while the movies are still loading.
        QTRY_COMPARE(shownNames(app).size(), 5);
        QCOMPARE(onScreen(app, u"titleText"_s)->property("text").toString(), u"ALL"_s);
        QCOMPARE(onScreen(app, u"searchInput"_s)->property("placeholderText").toString(),
                 u"Search for a movie..."_s);
        app.type(onScreen(app, u"searchInput"_s), typed);
        QTRY_COMPARE(shownNames(app), shown);
        QQuickItem* empty = app.currentScreen()->findChild<QQuickItem*>(u"posterGridEmpty"_s);
        QCOMPARE(empty->isVisible(), shown.isEmpty());
        // Opening the screen costs one request and typing costs none: the search narrows the list
        // already loaded.
        QCOMPARE(m_panel.requestsFor(u"get_vod_streams"_s), before + 1);
    }

    void favoritesOnlyListsTheFavoriteMoviesAlone() {
        AppWindow app;
        // Stored before the screen opens, with a live channel and a series mixed in. Only the two
        // movies may remain, in their stored order.
        storeTexts(
            app.storeFolder(), u"favorites_v1"_s,
            {favorite(5, u"Sky Sports"_s, u"live"_s), favorite(9, u"The Long River"_s, u"movie"_s),
             favorite(4, u"Harbour Lights"_s, u"series"_s), favorite(7, u"Heat"_s, u"movie"_s)});
        const int before = m_panel.requestsFor(u"get_vod_streams"_s);
        openMovies(app, u"FAVOURITE"_s);
        QTRY_COMPARE(shownNames(app), (QStringList{u"The Long River"_s, u"Heat"_s}));
        // An unchanged count shows that the favorites come from the store, without asking the
        // panel for the movie list.
        QCOMPARE(m_panel.requestsFor(u"get_vod_streams"_s), before);
    }

    void theSheetShowsThePosterTheNameAndTheActions() {
        AppWindow app;
        openMovies(app);
        openSheet(app, u"The Long River"_s);
        QQuickItem* poster = app.find(u"sheetPoster"_s);
        QVERIFY(poster->isVisible());
        // 180 high at its own aspect ratio (the panel's posters are 2:3).
        QTRY_VERIFY(poster->property("loaded").toBool());
        // The width follows from the picture, so both sizes are read only after it has loaded: 180
        // * 2 / 3 = 120.
        QCOMPARE(poster->height(), 180.0);
        QCOMPARE(poster->width(), 120.0);
        QQuickItem* name = app.find(u"sheetName"_s);
        QCOMPARE(name->property("text").toString(), u"The Long River"_s);
        // The point (0, 180) is the poster's lower left corner, so the difference is the gap
        // between the poster and the name.
        QCOMPARE(name->mapToScene({}).y() - poster->mapToScene({0, 180}).y(), 14.0);
        QCOMPARE(app.find(u"playButton"_s)->property("label").toString(), u"\u25B6  Play"_s);
        // The play button has the focus as soon as the sheet is open; the keyboard test relies on
        // this when Enter plays at once.
        QVERIFY(app.find(u"playButton"_s)->hasActiveFocus());
        QVERIFY(app.find(u"favoriteButton"_s)->isVisible());
    }

    void aMovieWithoutAPosterShowsNone_data() {
        QTest::addColumn<QString>("movie");
        QTest::newRow("no icon") << u"Heat"_s;
        QTest::newRow("empty icon") << u"Dune"_s;
    }

    void aMovieWithoutAPosterShowsNone() {
        QFETCH(QString, movie);
        AppWindow app;
        openMovies(app);
        openSheet(app, movie);
        QVERIFY(!app.find(u"sheetPoster"_s)->isVisible());
        // The gap of 14, then the name, right below the sheet's margin of 20.
        QQuickItem* name = app.find(u"sheetName"_s);
        // The sheet is found as a plain QObject, so its content item is read through the property
        // system. Measuring from that item leaves the margin out, and the hidden poster must add
        // no height to the 14.
        const auto content = sheet(app)->property("contentItem").value<QQuickItem*>();
        QCOMPARE(name->mapToScene({}).y() - content->mapToScene({}).y(), 14.0);
        QCOMPARE(name->property("text").toString(), movie);
    }

    void playRecordsTheMovieBeforeThePlayerOpens() {
        AppWindow app;
        openMovies(app);
        const NoteOnOpening recordedWhenOpened(app, u"standInPlayer"_s, [&app] {
            return int(storedTexts(app.storeFolder(), u"recent_v1"_s).size());
        });
        openSheet(app, u"The Long River"_s);
        app.click(app.find(u"playButton"_s));
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        QCOMPARE(recordedWhenOpened.noted(), 1);
        // The 1 in the path is the movie's id, the same as in the resume key "movie:1". The
        // panel's entry names no extension, and the address ends in mkv.
        const QString url = m_panel.origin() + u"/movie/viewer/pw/1.mkv"_s;
        QCOMPARE(app.currentScreen()->property("title").toString(), u"The Long River"_s);
        QCOMPARE(app.currentScreen()->property("url").toString(), url);
        QCOMPARE(app.currentScreen()->property("resumeKey").toString(), u"movie:1"_s);
        const auto recent = awaitTask(RecentHistory::all());
        QCOMPARE(recent.value->size(), 1u);
        QCOMPARE(recent.value->front().title, u"The Long River"_s);
        QCOMPARE(recent.value->front().url, url);
        QCOMPARE(recent.value->front().icon, std::optional(m_panel.poster(1)));
        // The sheet closed; back on the grid, it is gone.
        app.pop();
        QVERIFY(app.waitForScreen(u"moviesScreen"_s));
        QTRY_VERIFY(sheetGone(app));
    }

    void aFailedRecordOpensNoPlayerAndKeepsTheSheet() {
        AppWindow app;
        // Neither stored entry is a complete one: the first has a number as its title, the second
        // holds only a title and an address. With these in the list, recording the start has to
        // fail.
        storeTexts(app.storeFolder(), u"recent_v1"_s,
                   {u"{\"title\":1,\"url\":\"x\"}"_s, u"{\"title\":\"t\",\"url\":\"y\"}"_s});
        openMovies(app);
        openSheet(app, u"Heat"_s);
        app.click(app.find(u"playButton"_s));
        // There is no event to poll for when nothing should happen, so a fixed wait gives a
        // wrongly opened player time to appear.
        QTest::qWait(300);
        QCOMPARE(app.currentScreen()->objectName(), u"moviesScreen"_s);
        QVERIFY(sheetOpen(app));
        QVERIFY(!app.find(u"noticeBar"_s)->isVisible());
    }

    void theFavoriteToggleShowsWhichWayItWent() {
        AppWindow app;
        openMovies(app);
        QQuickItem* notice = app.find(u"noticeText"_s);
        // The same movie is toggled twice, so the store must start without it: the first round
        // adds it, the second removes it. The two texts differ, so the notice left from the first
        // round can't satisfy the second.
        for (const QString& expected : {u"Added to favorites"_s, u"Removed from favorites"_s}) {
            openSheet(app, u"The Long River"_s);
            app.click(app.find(u"favoriteButton"_s));
            QTRY_COMPARE(notice->property("text").toString(), expected);
            QTRY_VERIFY(sheetGone(app));
            QCOMPARE(app.currentScreen()->objectName(), u"moviesScreen"_s);
        }
        // A failing toggle shows nothing and keeps the sheet.
        storeTexts(app.storeFolder(), u"favorites_v1"_s, {u"{\"id\":\"x\"}"_s, u"{\"id\":2}"_s});
        // The notice from the last round must be gone first, or the final check would see that one
        // instead of a new one.
        QTRY_VERIFY(!app.find(u"noticeBar"_s)->isVisible());
        openSheet(app, u"The Long River"_s);
        app.click(app.find(u"favoriteButton"_s));
        QTest::qWait(300);
        QVERIFY(sheetOpen(app));
        QVERIFY(!app.find(u"noticeBar"_s)->isVisible());
    }

    void removingAFavoriteLeavesItsPosterUntilReopened() {
        AppWindow app;
        storeTexts(
            app.storeFolder(), u"favorites_v1"_s,
            {favorite(9, u"The Long River"_s, u"movie"_s), favorite(7, u"Heat"_s, u"movie"_s)});
        openMovies(app, u"FAVOURITE"_s);
        openSheet(app, u"Heat"_s);
        app.click(app.find(u"favoriteButton"_s));
        QTRY_COMPARE(app.find(u"noticeText"_s)->property("text").toString(),
                     u"Removed from favorites"_s);
        QTRY_VERIFY(sheetGone(app));
        // Compared once, without polling: the removed movie must still be listed at the moment the
        // sheet has gone.
        QCOMPARE(shownNames(app), (QStringList{u"The Long River"_s, u"Heat"_s}));
    }

    void anActionAfterTheScreenClosedDoesNothingMore() {
        AppWindow app;
        openMovies(app);
        openSheet(app, u"The Long River"_s);
        // Play, then back at once, before the start is written: the key is looked up afresh, so
        // the write waits for the keyring (a click would let the event loop run in between).
        setProtectionKeyFolder(app.storeFolder() + u"/keys"_s);
        // Emits the signal directly, so the handler runs within this call. The next check confirms
        // that no player has opened yet when the screen is popped.
        QVERIFY(QMetaObject::invokeMethod(app.find(u"playButton"_s), "clicked"));
        QCOMPARE(app.currentScreen()->objectName(), u"moviesScreen"_s);
        app.pop();
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        // The start is still recorded; nothing opens.
        QTRY_COMPARE(awaitTask(RecentHistory::all()).value->size(), 1u);
        QTest::qWait(300);
        QCOMPARE(app.currentScreen()->objectName(), u"categoriesScreen"_s);
        // The movies screen stands at depth 3, so 2 means it was popped and nothing was pushed in
        // its place.
        QCOMPARE(app.depth(), 2);
    }

    void aSheetClosesWithoutActingByATapOutsideEscapeOrBack() {
        AppWindow app;
        openMovies(app);
        openSheet(app, u"The Long River"_s);
        // A tap above the sheet.
        QTest::mouseClick(&app.view(), Qt::LeftButton, {}, QPoint(640, 80));
        QTRY_VERIFY(sheetGone(app));
        openSheet(app, u"The Long River"_s);
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(sheetGone(app));
        QCOMPARE(app.currentScreen()->objectName(), u"moviesScreen"_s);
        openSheet(app, u"The Long River"_s);
        app.pressKey(Qt::Key_Back);
        QTRY_VERIFY(sheetGone(app));
        // The key closes the sheet only; it must not also take the movies screen off the stack.
        QCOMPARE(app.currentScreen()->objectName(), u"moviesScreen"_s);
        // An empty history shows that none of the three ways of closing started the movie.
        QCOMPARE(awaitTask(RecentHistory::all()).value->size(), 0u);
        QCOMPARE(app.depth(), 3);
    }

    void worksFromTheKeyboard() {
        AppWindow app;
        openMovies(app);
        QQuickItem* grid = app.currentScreen()->findChild<QQuickItem*>(u"posterGridView"_s);
        QTRY_VERIFY(grid->hasActiveFocus());
        QTRY_COMPARE(grid->property("count").toInt(), 5);
        // The arrow keys below count from the first tile, so the grid must have settled there
        // before they are sent.
        QVERIFY(settledOnFirstItem(app.view(), grid));
        // The arrows move through the grid; Enter opens the sheet of the current tile.
        app.pressKey(Qt::Key_Right);
        app.pressKey(Qt::Key_Right);
        app.pressKey(Qt::Key_Left);
        // From index 0, right, right and left give 0 + 1 + 1 - 1 = 1, which is "Heat".
        QCOMPARE(grid->property("currentIndex").toInt(), 1);
        app.pressKey(Qt::Key_Return);
        QTRY_VERIFY(sheetOpen(app));
        QCOMPARE(app.find(u"sheetName"_s)->property("text").toString(), u"Heat"_s);
        // Escape closes the sheet, the grid has the keys again; a second Escape goes back.
        app.pressKey(Qt::Key_Escape);
        QTRY_VERIFY(sheetGone(app));
        QTRY_VERIFY(grid->hasActiveFocus());
        QCOMPARE(app.currentScreen()->objectName(), u"moviesScreen"_s);
        // Enter plays from the sheet; Tab and Enter toggle the favorite.
        app.pressKey(Qt::Key_Return);
        QTRY_VERIFY(sheetOpen(app));
        // Focus starts on the play button, so one Tab reaches the favorite button.
        app.pressKey(Qt::Key_Tab);
        QVERIFY(app.find(u"favoriteButton"_s)->hasActiveFocus());
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE(app.find(u"noticeText"_s)->property("text").toString(),
                     u"Added to favorites"_s);
        QTRY_VERIFY(sheetGone(app));
        // The grid kept its current tile while the sheet was open, so Enter opens "Heat" again.
        app.pressKey(Qt::Key_Return);
        QTRY_VERIFY(sheetOpen(app));
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        QCOMPARE(app.currentScreen()->property("title").toString(), u"Heat"_s);
        app.pop();
        QVERIFY(app.waitForScreen(u"moviesScreen"_s));
        QTRY_VERIFY(grid->hasActiveFocus());
        // Typing in the grid searches; Escape goes back.
        app.typeKeys(u"du"_s);
        QTRY_COMPARE(shownNames(app), (QStringList{u"Dune"_s}));
        app.pressKey(Qt::Key_Down);
        QVERIFY(grid->hasActiveFocus());
        // The search still holds "du" here, yet a single Escape leaves the screen.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
    }

    void anUnreachableServerShowsItsSentenceInRed() {
        // A panel of its own, held by pointer, can be destroyed in the middle of the test while
        // the shared one stays up for the others.
        auto server = std::make_unique<GridPanel>();
        AppWindow app;
        QVERIFY(app.signIn({.server = server->origin()}));
        // Only after signing in, which needs an answer. From here on nothing listens at the
        // address the account holds.
        server.reset();
        // The route is opened directly, with the account taken from the screen that signing in led
        // to, so the movies request is the one that fails.
        QVERIFY(
            app.openRoute(u"movies"_s, {{u"account"_s, app.currentScreen()->property("account")},
                                        {u"title"_s, u"ALL"_s}}));
        QVERIFY(app.waitForScreen(u"moviesScreen"_s));
        QQuickItem* message = onScreen(app, u"stateMessage"_s);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(),
                 u"Can't reach the server. Check the server URL and your internet connection, "
                 u"then try again."_s);
        QCOMPARE(message->property("color").value<QColor>(), QColor(0xFF, 0x52, 0x52));
        QVERIFY(shownTiles(app).isEmpty());
    }
};

} // namespace
} // namespace kevora::test

// Defines main for this test program. The moc output is included after it because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(kevora::test::MoviesScreenTest)
#include "movies_screen_test.moc"
