// The live channels screen in the app's window against the loopback server: what a row shows,
// the search, the empty and favorites lists, playing (recorded first), favorites and their
// notices, and the keyboard.
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/store/preference_store.h"
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/await_task.h"
#include "support/panel_api.h"
#include "support/personal_lists.h"
#include "support/screen_pixels.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

// Drives the real screen through clicks and keys and reads it back through the object names and
// properties of its items. Each test opens a window of its own and signs in, mostly to the shared
// m_server, whose channel answers come from m_sports. Checks on things that arrive later, such as
// rows, logos and notices, use the QTRY macros; checks that something did not happen wait a fixed
// time or compare request counts instead.
class LiveChannelsScreenTest : public QObject {
    Q_OBJECT

    /// Signs in and opens the live category of that label.
    void openLive(AppWindow& app, const QString& label) {
        // A failed check returns from this helper only: the test is marked as failed, but the
        // caller carries on with its next line. The label is the one on the category screen, in
        // capitals, while the live screen's title reads "Sports".
        QVERIFY(app.signIn({.server = m_server.origin()}));
        openCategory(app, u"liveTvTile"_s, label, u"liveTvScreen"_s);
    }

    static QQuickItem* list(AppWindow& app) { return onScreen(app, u"channelList"_s); }

    // Names in the order channelRows gives them, so comparing the result checks both content and
    // order.
    static QStringList names(AppWindow& app) {
        QStringList shown;
        for (QQuickItem* row : channelRows(app))
            shown.append(textOf(row, u"channelName"_s));
        return shown;
    }

    // Searches all levels below the row by object name and gives null when there is no such part.
    // The row itself must not be null, which is why tests wait for it before clicking.
    static QQuickItem* part(QQuickItem* row, const QString& name) {
        return row->findChild<QQuickItem*>(name);
    }

    // The text counts only while the bar is visible; a hidden bar gives an empty string, so
    // comparing with QString() means that no notice is showing.
    static QString notice(AppWindow& app) {
        QQuickItem* bar = app.find(u"noticeBar"_s);
        return bar->property("visible").toBool() ? textOf(bar, u"noticeText"_s) : QString();
    }

    TestHttpServer m_server;
    // The origin of a server that has already been shut down, for a logo that cannot be fetched.
    QString m_deadOrigin;
    QTemporaryDir m_files;
    // Read anew at each channel request, so a test can change what the category holds by changing
    // this list before it opens the screen.
    QList<PanelChannel> m_sports;

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment();
        {
            // The inner scope ends this server right after its origin has been noted, which leaves
            // an address where it no longer answers.
            TestHttpServer gone;
            m_deadOrigin = gone.origin();
        }
        // A real picture on disk: a logo that named it would show it if it were ever read.
        QFile local(m_files.filePath(u"logo.png"_s));
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write(plainPng({64, 64}, QColor(0xFF, 0x8C, 0x00)));
        local.close();
        // One channel for each way a logo can turn out: it loads, is an empty text, sits on a
        // server that is gone, names a local file, is not a picture, or has no value at all. Only
        // the first may show a picture. The names also serve the search tests, so changing one
        // affects their expected rows.
        m_sports = {
            {1, u"BBC One"_s, m_server.url(u"/logo.png"_s)},
            {2, u"Sky Sports News"_s, QString()},
            {3, u"Sky News Arabia"_s, m_deadOrigin + u"/logo.png"_s},
            {4, u"Local File"_s, QUrl::fromLocalFile(local.fileName()).toString()},
            {5, u"Broken Logo"_s, m_server.url(u"/broken.png"_s)},
            {6, u"CNN International"_s, std::nullopt},
        };
        m_server.route("/logo.png", HttpResponse::withBody(
                                        plainPng({64, 64}, QColor(0xFF, 0x8C, 0x00)), "image/png"));
        // The request succeeds and claims to be a picture, so the failure comes only when the
        // content is decoded.
        m_server.route("/broken.png", HttpResponse::withBody("not a picture", "image/png"));
        servePanel(m_server,
                   {{u"get_live_categories"_s,
                     jsonAnswer(categoriesAnswer({{u"7"_s, u"Sports"_s}, {u"3"_s, u"Empty"_s}}))},
                    {u"get_live_streams"_s,
                     [this](const HttpRequest& request) {
                         // Category 3 is the one listed as "Empty"; any other id gets the six
                         // channels. The list is read through this when the request comes in, not
                         // copied when the route is set up.
                         const bool empty = request.queryValue(u"category_id"_s) == u"3"_s;
                         return jsonAnswer(
                             liveStreamsAnswer(empty ? QList<PanelChannel>() : m_sports));
                     }},
                    {u"get_short_epg"_s, jsonAnswer(R"({"epg_listings":[]})")}});
    }

    void aRowShowsLogoNameButtonsAndBadge() {
        AppWindow app({1280, 720});
        openLive(app, u"SPORTS"_s);
        QTRY_COMPARE(names(app),
                     (QStringList{u"BBC One"_s, u"Sky Sports News"_s, u"Sky News Arabia"_s,
                                  u"Local File"_s, u"Broken Logo"_s, u"CNN International"_s}));
        // The title at the start of the bar, the search field's hint.
        QQuickItem* title = onScreen(app, u"titleText"_s);
        QCOMPARE(title->property("text").toString(), u"Sports"_s);
        QCOMPARE(title->property("horizontalAlignment").toInt(), int(Qt::AlignLeft));
        QVERIFY(title->mapToScene({}).x() < 80);
        QCOMPARE(onScreen(app, u"searchInput"_s)->property("placeholderText").toString(),
                 u"Search for a channel..."_s);

        const QList<QQuickItem*> shown = channelRows(app);
        QQuickItem* square = part(shown[0], u"logoSquare"_s);
        QCOMPARE(square->size(), QSizeF(56, 56));
        QCOMPARE(square->property("radius").toReal(), 10.0);
        QCOMPARE(square->property("color").value<QColor>(), QColor(0x0A, 0x18, 0x3A));
        QCOMPARE(part(shown[0], u"guideButton"_s)->property("tip").toString(), u"EPG"_s);
        QCOMPARE(part(shown[0], u"favoriteButton"_s)->property("tip").toString(), u"Favorite"_s);
        QCOMPARE(part(shown[0], u"favoriteButton"_s)->property("glyphColor").value<QColor>(),
                 QColor(0xE9, 0x3F, 0xD8));
        // Thin dividers between the rows, none under the last.
        for (qsizetype i = 0; i < shown.size(); ++i)
            QCOMPARE(part(shown[i], u"divider"_s)->isVisible(), i < shown.size() - 1);

        // The logo that loads shows; every other one shows the television icon in cyan.
        QQuickItem* loaded = part(shown[0], u"logo"_s);
        // The picture comes over HTTP after the row is already on screen, so its state has to be
        // waited for.
        QTRY_VERIFY(loaded->property("loaded").toBool());
        QVERIFY(!part(loaded, u"fallback"_s)->isVisible());
        // Starts at 1 because row 0 is the only one whose logo loads. The other five fail for
        // different reasons but must look the same, and the channel name in the message tells
        // which one did not.
        for (qsizetype i = 1; i < shown.size(); ++i) {
            QQuickItem* logo = part(shown[i], u"logo"_s);
            QTRY_VERIFY2(part(logo, u"fallback"_s)->isVisible(),
                         qPrintable(textOf(shown[i], u"channelName"_s)));
            QCOMPARE(part(logo, u"fallback"_s)->property("text").toString(), u"\ue333"_s);
            QCOMPARE(part(logo, u"fallback"_s)->property("color").value<QColor>(),
                     QColor(0x00, 0xE0, 0xE6));
            QVERIFY(!logo->property("loaded").toBool());
        }
        // The local file is never asked for.
        QCOMPARE(part(part(shown[3], u"logo"_s), u"picture"_s)->property("source").toUrl(), QUrl());
        // Gives a load that should not happen the time to happen before it is ruled out.
        QTest::qWait(200);
        QVERIFY(!part(shown[3], u"logo"_s)->property("loaded").toBool());
    }

    // Three ways to an empty list that must end in the same sentence: the server sends no
    // channels, the favorites hold none of the live type, or the search matches nothing.
    void noChannelsFound_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty category") << u"EMPTY"_s << QString();
        QTest::newRow("favorites without live ones") << u"FAVOURITE"_s << QString();
        QTest::newRow("nothing matches") << u"SPORTS"_s << u"zzz"_s;
    }

    void noChannelsFound() {
        QFETCH(QString, category);
        QFETCH(QString, typed);
        // The callback seeds the favorites with a movie and a series. The list is therefore not
        // empty, and only its lack of live entries leaves the screen without rows. The other two
        // cases do not open the favorites, so the seed does not matter to them.
        AppWindow app({1280, 720}, [] {
            storeFavorites({streamItem(1, "BBC One", "movie"), streamItem(2, "Sky", "series")});
        });
        openLive(app, category);
        if (!typed.isEmpty()) {
            // The rows must be there before typing; otherwise the message could come from a list
            // that had not arrived yet and not from the search.
            QTRY_VERIFY(!names(app).isEmpty());
            app.type(onScreen(app, u"searchInput"_s), typed);
        }
        QQuickItem* message = onScreen(app, u"stateMessage"_s);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(), u"No channels found"_s);
        QCOMPARE(message->property("color").value<QColor>(), QColor(0x9F, 0xB0, 0xD0));
        QVERIFY(names(app).isEmpty());
    }

    void aFailingListShowsItsSentenceInRed() {
        // A server of its own, since the shared one answers the same action with real channels for
        // the other tests. It is declared before the window, so it outlives it.
        auto server = std::make_unique<TestHttpServer>();
        // The categories are answered properly so that the screen can be reached; only the channel
        // list comes back as a page of HTML where JSON is expected.
        servePanel(*server, {{u"get_live_categories"_s,
                              jsonAnswer(categoriesAnswer({{u"7"_s, u"Sports"_s}}))},
                             {u"get_live_streams"_s,
                              HttpResponse::withBody("<html>Fatal error</html>", "text/html")}});
        AppWindow app({1280, 720});
        QVERIFY(app.signIn({.server = server->origin()}));
        openCategory(app, u"liveTvTile"_s, u"SPORTS"_s, u"liveTvScreen"_s);
        QQuickItem* message = onScreen(app, u"stateMessage"_s);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(),
                 u"Something went wrong. Please try again."_s);
        QCOMPARE(message->property("color").value<QColor>(), QColor(0xFF, 0x52, 0x52));
        // The search field stays usable and changes nothing.
        app.type(onScreen(app, u"searchInput"_s), u"a"_s);
        // A search over no rows must not turn the failure into "No channels found".
        QCOMPARE(message->property("text").toString(),
                 u"Something went wrong. Please try again."_s);
        QVERIFY(names(app).isEmpty());
    }

    void favoritesListsTheLiveOnesInStoredOrder() {
        AppWindow app({1280, 720}, [] {
            // Arte and its film share the id 9, so the type has to tell them apart. Arte is stored
            // before Al Jazeera, so a list sorted by name would come out the other way round and
            // fail.
            storeFavorites({streamItem(9, "Arte", "live"), streamItem(9, "Arte, the film", "movie"),
                            streamItem(3, "Al Jazeera", "live"), streamItem(4, "Lost", "series")});
        });
        // The server is shared and keeps counting across tests, so only the difference from this
        // number means anything. It must stay the same: favorites come from the store and not from
        // the server.
        const int asked = requestsFor(m_server, u"get_live_streams"_s);
        openLive(app, u"FAVOURITE"_s);
        QTRY_COMPARE(names(app), (QStringList{u"Arte"_s, u"Al Jazeera"_s}));
        QCOMPARE(onScreen(app, u"titleText"_s)->property("text").toString(), u"FAVOURITE"_s);
        QCOMPARE(requestsFor(m_server, u"get_live_streams"_s), asked);

        // Removing one says so and leaves it listed until the list is opened again.
        app.click(part(channelRow(app, u"Arte"_s), u"favoriteButton"_s));
        QTRY_COMPARE(notice(app), u"Removed from favorites"_s);
        QCOMPARE(names(app), (QStringList{u"Arte"_s, u"Al Jazeera"_s}));
    }

    // The typed text is matched as one piece, ignoring case. "sKy NeWs" finds only Sky News
    // Arabia, because in Sky Sports News the two words do not stand side by side. The space in
    // "news " counts too: in Sky Sports News nothing follows the last word, so that channel drops
    // out.
    void theSearchNarrowsTheChannels_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        const QStringList sky{u"Sky Sports News"_s, u"Sky News Arabia"_s};
        QTest::newRow("lower case") << u"sky"_s << sky;
        QTest::newRow("capitals") << u"SKY"_s << sky;
        QTest::newRow("mixed") << u"sKy NeWs"_s << QStringList{u"Sky News Arabia"_s};
        QTest::newRow("trailing space") << u"news "_s << QStringList{u"Sky News Arabia"_s};
        QTest::newRow("without it")
            << u"news"_s << QStringList{u"Sky Sports News"_s, u"Sky News Arabia"_s};
    }

    void theSearchNarrowsTheChannels() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        AppWindow app({1280, 720});
        openLive(app, u"SPORTS"_s);
        // All six rows must have arrived before the request count is taken, or the first load
        // could be counted as caused by the search.
        QTRY_COMPARE(names(app).size(), 6);
        const int asked = requestsFor(m_server, u"get_live_streams"_s);
        app.type(onScreen(app, u"searchInput"_s), typed);
        // Compared at once, without waiting: the rows are narrowed by the time the typing returns.
        // The unchanged request count below shows that the search works on channels already
        // loaded.
        QCOMPARE(names(app), shown);
        QCOMPARE(requestsFor(m_server, u"get_live_streams"_s), asked);
    }

    // The row plays from anywhere but its two buttons, which theButtonsDoNotPlay covers.
    void playingRecordsTheChannelThenOpensThePlayer_data() {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("the name") << u"channelName"_s;
        QTest::newRow("the logo") << u"logoSquare"_s;
        QTest::newRow("the play badge") << u"playBadge"_s;
    }

    void playingRecordsTheChannelThenOpensThePlayer() {
        QFETCH(QString, clicked);
        AppWindow app({1280, 720});
        // Puts a simple screen in the player's place, from which the test reads the title and url
        // it was opened with. This has to be set up before a channel is clicked.
        standIn(app, u"player"_s);
        openLive(app, u"SPORTS"_s);
        QTRY_VERIFY(channelRow(app, u"Sky Sports News"_s) != nullptr);
        app.click(part(channelRow(app, u"Sky Sports News"_s), clicked));
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        // Home, categories, live channels and the player make four screens. A second player opened
        // by the same click would make five.
        QCOMPARE(app.depth(), 4);
        const QString url = app.currentScreen()->property("url").toString();
        QCOMPARE(app.currentScreen()->property("title").toString(), u"Sky Sports News"_s);
        // The path ends in 2, the id of Sky Sports News in m_sports.
        QCOMPARE(url, m_server.origin() + u"/viewer/pw/2"_s);
        const auto recent = awaitTask(RecentHistory::all());
        // The size is checked first because front() must not be called on an empty list.
        QVERIFY(recent.value && !recent.value->empty());
        QCOMPARE(recent.value->front().title, u"Sky Sports News"_s);
        QCOMPARE(recent.value->front().url, url);
        // This channel's logo is an empty text, and it is recorded as such.
        QCOMPARE(recent.value->front().icon, QString());
    }

    void theButtonsDoNotPlay() {
        AppWindow app({1280, 720});
        standIn(app, u"player"_s);
        openLive(app, u"SPORTS"_s);
        QTRY_VERIFY(channelRow(app, u"BBC One"_s) != nullptr);
        app.click(part(channelRow(app, u"BBC One"_s), u"favoriteButton"_s));
        // Each notice is awaited before the next click, so the second click finds the favorite
        // already added and removes it.
        QTRY_COMPARE(notice(app), u"Added to favorites"_s);
        app.click(part(channelRow(app, u"BBC One"_s), u"favoriteButton"_s));
        QTRY_COMPARE(notice(app), u"Removed from favorites"_s);
        QCOMPARE(app.currentScreen()->objectName(), u"liveTvScreen"_s);
        // Nothing was played, and the list was not asked for again.
        QVERIFY(awaitTask(RecentHistory::all()).value->empty());
        QCOMPARE(names(app).size(), 6);

        // Opening the guide leaves the screen but is not playing: the recent list must still be
        // empty afterwards.
        app.click(part(channelRow(app, u"BBC One"_s), u"guideButton"_s));
        QVERIFY(app.waitForScreen(u"epgScreen"_s));
        QVERIFY(awaitTask(RecentHistory::all()).value->empty());
    }

    void noPlayerWhenRecordingFails() {
        // A recent list that cannot be read: recording fails before anything is written.
        AppWindow app({1280, 720},
                      [] { storeTextList(u"recent_v1"_s, {u"{\"title\":\"no url\"}"_s}); });
        standIn(app, u"player"_s);
        openLive(app, u"SPORTS"_s);
        QTRY_VERIFY(channelRow(app, u"BBC One"_s) != nullptr);
        app.click(part(channelRow(app, u"BBC One"_s), u"channelName"_s));
        // A failed recording shows nothing that could be waited for, so the click gets a fixed
        // time to take effect.
        QTest::qWait(300);
        QCOMPARE(app.currentScreen()->objectName(), u"liveTvScreen"_s);
        // Still home, categories and live channels: no player was pushed, and the failure passes
        // without a notice.
        QCOMPARE(app.depth(), 3);
        QCOMPARE(notice(app), QString());
    }

    void worksFromTheKeyboard() {
        AppWindow app({1280, 720});
        standIn(app, u"player"_s);
        openLive(app, u"SPORTS"_s);
        QTRY_COMPARE(names(app).size(), 6);
        // The same item is used to the end of the test. That works because the live screen stays
        // alive underneath while the guide or the player is open.
        QQuickItem* channels = list(app);
        QTRY_VERIFY(channels->hasActiveFocus());
        QCOMPARE(channels->property("currentIndex").toInt(), 0);
        // The list settles on its first row (a step it takes after the rows arrive) before a
        // key comes; a person is never that quick.
        QTest::qWait(50);
        QCOMPARE(channels->property("currentIndex").toInt(), 0);

        // Down to the second row, Right to its "EPG" button: Enter opens its guide.
        app.pressKey(Qt::Key_Down);
        app.pressKey(Qt::Key_Right);
        // A row has three stops: the row itself, the guide button and the favorite button. Right
        // moves one stop on, and "marked" tells which button Enter would press.
        QVERIFY(part(channelRows(app)[1], u"guideButton"_s)->property("marked").toBool());
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"epgScreen"_s));
        QVERIFY(onScreen(app, u"titleText"_s)
                    ->property("text")
                    .toString()
                    .endsWith(u"Sky Sports News"_s));
        // Escape comes back to the same place.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));
        QTRY_VERIFY(channels->hasActiveFocus());
        QCOMPARE(channels->property("currentIndex").toInt(), 1);

        // Right again to "Favorite": Enter toggles it; Ctrl+D does too, from any part.
        app.pressKey(Qt::Key_Right);
        // Passes only if the mark was still on the guide button after coming back. Had it been
        // reset to the row, one Right would have reached the guide button again.
        QVERIFY(part(channelRows(app)[1], u"favoriteButton"_s)->property("marked").toBool());
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE(notice(app), u"Added to favorites"_s);
        app.pressKey(Qt::Key_D, Qt::ControlModifier);
        QTRY_COMPARE(notice(app), u"Removed from favorites"_s);
        // Ctrl+E opens the guide; Backspace comes back.
        app.pressKey(Qt::Key_E, Qt::ControlModifier);
        QVERIFY(app.waitForScreen(u"epgScreen"_s));
        app.pressKey(Qt::Key_Backspace);
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));

        // Tab walks the parts and on to the next row; Shift+Tab walks back.
        app.pressKey(Qt::Key_Left);
        app.pressKey(Qt::Key_Left);
        // Two steps left from the favorite button: first the guide button, then the row as a
        // whole. The mark has thus survived the second visit to the guide as well.
        QVERIFY(part(channelRows(app)[1], u"rowMark"_s)->isVisible());
        app.pressKey(Qt::Key_Tab);
        app.pressKey(Qt::Key_Tab);
        app.pressKey(Qt::Key_Tab);
        // From the row, the three Tabs reach the guide button, the favorite button and then the
        // next row, so the index goes from 1 to 2.
        QCOMPARE(channels->property("currentIndex").toInt(), 2);
        QVERIFY(part(channelRows(app)[2], u"rowMark"_s)->isVisible());
        app.pressKey(Qt::Key_Backtab);
        QCOMPARE(channels->property("currentIndex").toInt(), 1);
        // Going backwards enters the previous row at its last stop, the favorite button, and not
        // at the row itself.
        QVERIFY(part(channelRows(app)[1], u"favoriteButton"_s)->property("marked").toBool());
        // Moves on to the third row again, so the list stands at index 2 when the search starts
        // and the 0 expected afterwards is a real change.
        app.pressKey(Qt::Key_Tab);

        // Typing searches; Down goes back to the list, whose first match is current.
        app.typeKeys(u"arab"_s);
        // The keys were sent while the list had the focus; they reach the field from there, and
        // the focus moves along with them.
        QVERIFY(onScreen(app, u"searchInput"_s)->hasActiveFocus());
        QCOMPARE(names(app), QStringList{u"Sky News Arabia"_s});
        app.pressKey(Qt::Key_Down);
        QVERIFY(channels->hasActiveFocus());
        QCOMPARE(channels->property("currentIndex").toInt(), 0);
        // Up from the first row goes to the field, Tab from the field to the list.
        app.pressKey(Qt::Key_Up);
        QVERIFY(onScreen(app, u"searchInput"_s)->hasActiveFocus());
        app.pressKey(Qt::Key_Tab);
        QVERIFY(channels->hasActiveFocus());
        // Tab from the field arrives at the row as a whole and not at one of its buttons, so the
        // Enter that follows plays the channel.
        QVERIFY(part(channelRows(app)[0], u"rowMark"_s)->isVisible());

        // Enter on the row plays it.
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        QCOMPARE(app.currentScreen()->property("title").toString(), u"Sky News Arabia"_s);
        app.pop();
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));
        // The player was opened on top of this screen, so the typed search must still be there
        // once it closes.
        QCOMPARE(onScreen(app, u"searchInput"_s)->property("text").toString(), u"arab"_s);

        // Backspace outside the field goes back to the categories, Escape from there home.
        QTRY_VERIFY(channels->hasActiveFocus());
        // The focus is awaited first because in the search field Backspace would edit the text
        // instead of leaving the screen.
        app.pressKey(Qt::Key_Backspace);
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
    }

    void backReturnsWithTheSearchAndScrollAsTheyWere() {
        // The shared list is swapped for a long one and put back by the last line, as the other
        // tests count on the six channels. The swap has to come before openLive, which makes the
        // request.
        const QList<PanelChannel> kept = m_sports;
        m_sports.clear();
        for (int i = 0; i < 300; ++i)
            m_sports.append({100 + i, u"Channel %1"_s.arg(i), QString()});
        AppWindow app({800, 600});
        standIn(app, u"player"_s);
        openLive(app, u"SPORTS"_s);
        QTRY_VERIFY(!names(app).isEmpty());
        app.type(onScreen(app, u"searchInput"_s), u"channel 1"_s);
        // The search matches Channel 1, 10 to 19 and 100 to 199, which is 1 + 10 + 100 = 111 rows.
        // That is still long enough to scroll far in a window of this height.
        QCOMPARE(names(app).first(), u"Channel 1"_s);
        list(app)->setProperty("contentY", 2000);
        QTest::qWait(50);
        // Reads back where the list really stands after settling instead of assuming 2000. The
        // bound of 1500 makes sure that it is still far from the top, since a position near 0
        // would prove nothing on return.
        const qreal scrolled = list(app)->property("contentY").toReal();
        QVERIFY(scrolled > 1500);
        // Taken after scrolling, from the rows then on hand, so that the click does not have to
        // move the list.
        const QString name = names(app).at(2);
        app.click(part(channelRow(app, name), u"channelName"_s));
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        app.pop();
        QVERIFY(app.waitForScreen(u"liveTvScreen"_s));
        QCOMPARE(onScreen(app, u"searchInput"_s)->property("text").toString(), u"channel 1"_s);
        // Must be the exact position from before: a list built anew or moved to its current row
        // would stand elsewhere.
        QCOMPARE(list(app)->property("contentY").toReal(), scrolled);
        QVERIFY(names(app).contains(name));
        m_sports = kept;
    }
};

} // namespace
} // namespace kevora::test

// Needs a GUI application, unlike the backend test, because the tests open windows and handle
// pictures.
QTEST_MAIN(kevora::test::LiveChannelsScreenTest)
#include "live_channels_screen_test.moc"
