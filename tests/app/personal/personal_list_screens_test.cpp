// The favorites and recent screens in the app's window, signed in against the loopback server
// and on the real store: what they show for no list, for a list and after a change, what a row
// opens, the keyboard, and that a recent entry's address (which carries the password) is shown
// and printed nowhere.
#include "app/common/account_value.h"
#include "app/common/stream_item_value.h"
#include "app/personal/recent_time_text.h"
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/await_task.h"
#include "support/panel_api.h"
#include "support/personal_lists.h"
#include "support/printed_messages.h"

#include <QColor>
#include <QDateTime>
#include <QQmlContext>
#include <QQmlExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

// The tests search printed messages and window texts for this password, so it has to be a string
// that would not turn up there by chance.
const QString kPassword = u"s3cret-pw"_s;
// The line break is part of the text; the empty-list test expects exactly two lines from it.
const QString kFavoritesEmpty =
    u"No favorites yet.\nTap the heart on any channel, movie, or series to add it here."_s;
const QString kRecentEmpty = u"You haven't watched anything yet"_s;
const QString kLongName =
    u"A channel with a name far too long for one row of the list, whatever the size of the "
    u"window it is shown in, and longer still"_s;

// One row of a list as it was when read. The texts are copies, but item points at the living row,
// which belongs to the list and may go away when the list loads again. Fetch the rows anew after
// any change.
struct Row {
    QQuickItem* item;
    QString title;
    QString subtitle;
};

// Each test opens its own AppWindow and passes it a function that fills the store, then goes
// through sign-in to the screen under test. The depths it checks count the screens on the stack: 1
// is home, 2 a personal list, 3 what a row opened.
class PersonalListScreensTest : public QObject {
    Q_OBJECT

    /// Signs in and opens the screen behind a home tile.
    void open(AppWindow& app, const QString& tile, const QString& screen) {
        // Signs in with the password that streamUrl() also uses; the two must agree or the
        // expected addresses would differ. The user name is left to signIn(), and the tests expect
        // it to be "viewer".
        QVERIFY(app.signIn({.server = m_server.origin(), .password = kPassword}));
        app.click(app.find(tile));
        QVERIFY(app.waitForScreen(screen));
        app.moveMouseAway();
    }

    void openFavorites(AppWindow& app) { open(app, u"favoritesTile"_s, u"favoritesScreen"_s); }
    void openRecent(AppWindow& app) { open(app, u"recentTile"_s, u"recentScreen"_s); }

    /// The rows the list shows, top to bottom.
    static QList<Row> rows(AppWindow& app, const QString& list) {
        QList<Row> shown;
        QQuickItem* view = app.find(list);
        // A list that is missing or whose parent is fully faded out counts as having no rows, even
        // if row items still exist inside it. That lets isEmpty() mean that nothing is shown, and
        // lets the retrying checks call this before the list is ready.
        if (view == nullptr || view->parentItem()->opacity() == 0)
            return shown;
        // A row is recognised by its rowTitle child.
        for (QQuickItem* row : rowsWith(view, u"rowTitle"_s))
            shown.append({row, textOf(row, u"rowTitle"_s), textOf(row, u"rowSubtitle"_s)});
        return shown;
    }

    // Only the titles, in the order shown, so that one comparison covers content and order.
    static QStringList titles(AppWindow& app, const QString& list) {
        QStringList texts;
        for (const Row& row : rows(app, list))
            texts.append(row.title);
        return texts;
    }

    static QQuickItem* message(AppWindow& app) { return app.find(u"stateMessage"_s); }

    /// Every text the window shows.
    static QStringList textsShown(AppWindow& app) {
        QStringList texts;
        // Looks through the whole window, not just the current screen. isVisible() takes hidden
        // parents into account but not opacity, so a text that is merely faded out is still
        // searched. Items without a text property are passed over.
        for (QQuickItem* item : app.root()->findChildren<QQuickItem*>())
            if (item->isVisible() && item->property("text").isValid())
                texts.append(item->property("text").toString());
        return texts;
    }

    // Builds the expected address with the app's own client, from the same server, user and
    // password as open(). The tests thus check that the right item's address reaches the player
    // and the history, not how an address is put together.
    QString streamUrl(const StreamItem& favorite) const {
        return AccountValue(XtreamAccount(m_server.origin(), u"viewer"_s, kPassword))
            .client()
            ->streamUrl(favorite);
    }

    TestHttpServer m_server;
    /// Every message Qt and QML print while the tests run, to make sure none carries the password.
    std::optional<PrintedMessages> m_printed;

private Q_SLOTS:
    void initTestCase() {
        prepareAppEnvironment();
        // Capturing starts here and not with the test object, which is why the member is optional;
        // cleanupTestCase() ends it.
        m_printed.emplace();
        servePanel(m_server);
    }

    // Qt Test runs this after each test and each data row, so a printed password fails the very
    // case that printed it.
    void cleanup() {
        for (const QString& message : m_printed->messages())
            QVERIFY2(!message.contains(kPassword), qPrintable(message));
        // Emptied so that the next case is judged by its own messages alone.
        m_printed->clear();
    }

    // Runs after the last cleanup(), when every captured message has been looked at.
    void cleanupTestCase() { m_printed.reset(); }

    void noFavoritesShowTheTwoLineText_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("none stored") << QStringList{};
        // The first entry is well formed and only the second is broken JSON. The test still
        // expects the empty text, so one unreadable entry means that no favorites are shown at
        // all.
        QTest::newRow("stored, but unreadable")
            << QStringList{u"{\"id\":1,\"name\":\"BBC One\",\"type\":\"live\"}"_s, u"{"_s};
    }

    void noFavoritesShowTheTwoLineText() {
        QFETCH(QStringList, stored);
        AppWindow app({1280, 720}, [&] {
            // With nothing to store the key is left unwritten, which is the state of a new user
            // and not the same as a stored empty list.
            if (!stored.isEmpty())
                storeTextList(u"favorites_v1"_s, stored);
        });
        openFavorites(app);
        QQuickItem* text = message(app);
        QTRY_VERIFY(text->isVisible());
        // The message and the spinner exclude each other: once the text shows, loading must be
        // over.
        QVERIFY(!app.find(u"stateSpinner"_s)->isVisible());
        QVERIFY(rows(app, u"favoritesList"_s).isEmpty());
        QCOMPARE(text->property("text").toString(), kFavoritesEmpty);
        // Two lines mean that the text breaks only at its own line break and that neither half
        // wraps at this width.
        QCOMPARE(text->property("lineCount").toInt(), 2);
        QCOMPARE(text->property("color").value<QColor>(), QColor(0x9F, 0xB0, 0xD0));
        QCOMPARE(text->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
        // Centred in the body with 24 on each side.
        QQuickItem* body = app.find(u"screenBody"_s);
        // The text's box is converted to the body's coordinates, so the margins can be read off
        // directly whatever items lie between the two. In a body 1280 wide, for example, the box
        // would run from 24 to 1256.
        const QRectF box = text->mapRectToItem(body, {0, 0, text->width(), text->height()});
        QCOMPARE(box.left(), 24.0);
        QCOMPARE(body->width() - box.right(), 24.0);
        QCOMPARE(box.center().y(), body->height() / 2);
        QCOMPARE(app.find(u"titleText"_s)->property("text").toString(), u"Favorites"_s);
    }

    void favoritesShowEveryTypeInStoredOrder() {
        AppWindow app({800, 720}, [] {
            // Types, ids and names are mixed on purpose: sorting by ascending id, name or type
            // would each give another order than the stored one.
            storeFavorites({streamItem(3, "Dune", "series"), streamItem(9, "Heat", "movie"),
                            streamItem(7, "BBC One", "live"),
                            streamItem(8, kLongName.toUtf8(), "live")});
        });
        openFavorites(app);
        QTRY_COMPARE(rows(app, u"favoritesList"_s).size(), 4);
        const QList<Row> shown = rows(app, u"favoritesList"_s);
        QStringList lines;
        for (const Row& row : shown)
            lines.append(row.title + u" / "_s + row.subtitle);
        // Comparing all lines at once checks the order, the titles and the types together.
        QCOMPARE(lines, (QStringList{u"Dune / series"_s, u"Heat / movie"_s, u"BBC One / live"_s,
                                     kLongName + u" / live"_s}));
        for (const Row& row : shown) {
            QCOMPARE(row.item->height(), 72.0);
            QQuickItem* icon = row.item->findChild<QQuickItem*>(u"rowIcon"_s);
            // The icon is a text item holding a private-use character, so its shape and colour can
            // be checked through properties, without real rendering.
            QCOMPARE(icon->property("text").toString(), u"\ue87d"_s);
            QCOMPARE(icon->property("color").value<QColor>(), QColor(0xE9, 0x3F, 0xD8));
            QQuickItem* remove = row.item->findChild<QQuickItem*>(u"removeButton"_s);
            QVERIFY(remove->isVisible() && remove->isEnabled());
            // The button's character is read from its contentItem, the item that draws it.
            QCOMPARE(remove->property("contentItem").value<QQuickItem*>()->property("text"),
                     QVariant(u"\ue87e"_s));
        }
        // The long name stays on one line, cut short before the remove button.
        QQuickItem* longTitle = shown[3].item->findChild<QQuickItem*>(u"rowTitle"_s);
        QCOMPARE(longTitle->property("lineCount").toInt(), 1);
        // One line alone would also be true of a text that runs on past its edge; truncated shows
        // that it was really shortened.
        QVERIFY(longTitle->property("truncated").toBool());
        QQuickItem* remove = shown[3].item->findChild<QQuickItem*>(u"removeButton"_s);
        // The title and the button need not share a parent, so both edges are compared in scene
        // coordinates.
        QVERIFY(longTitle->mapToScene({longTitle->width(), 0}).x() <= remove->mapToScene({}).x());
        QVERIFY(!message(app)->isVisible());
    }

    void theRemoveButtonHasItsTooltip() {
        AppWindow app({800, 720}, [] { storeFavorites({streamItem(7, "BBC One", "live")}); });
        openFavorites(app);
        QTRY_COMPARE(rows(app, u"favoritesList"_s).size(), 1);
        QQuickItem* remove =
            rows(app, u"favoritesList"_s)[0].item->findChild<QQuickItem*>(u"removeButton"_s);
        QObject* tip = qmlAttachedPropertiesObject<QQuickItem>(remove, false);
        Q_UNUSED(tip);
        // ToolTip.text is an attached property, which property() cannot read by that name. The
        // expression runs in the button's own QML context, where ToolTip is known.
        QQmlExpression text(qmlContext(remove), remove, u"ToolTip.text"_s);
        QCOMPARE(text.evaluate().toString(), u"Remove from favorites"_s);
        const QPointF centre = remove->mapToScene({remove->width() / 2, remove->height() / 2});
        // Only moves the pointer, since a click would remove the favorite.
        QTest::mouseMove(&app.view(), centre.toPoint());
        QQmlExpression visible(qmlContext(remove), remove, u"ToolTip.visible"_s);
        // The expression is evaluated again at each try, so a tooltip that appears after a delay
        // is still seen.
        QTRY_VERIFY(visible.evaluate().toBool());
    }

    void removingLoadsAgainAndTheLastLeavesTheEmptyText() {
        AppWindow app({800, 720}, [] {
            storeFavorites({streamItem(7, "BBC One", "live"), streamItem(9, "Heat", "movie")});
        });
        openFavorites(app);
        QTRY_COMPARE(rows(app, u"favoritesList"_s).size(), 2);
        app.click(rows(app, u"favoritesList"_s)[0].item->findChild<QQuickItem*>(u"removeButton"_s));
        // Removal is asynchronous, so the test waits for the remaining title. The list has loaded
        // again by then, and the next click has to look its row up afresh.
        QTRY_COMPARE(titles(app, u"favoritesList"_s), QStringList{u"Heat"_s});
        QVERIFY(!message(app)->isVisible());
        QCOMPARE(app.depth(), 2);

        app.click(rows(app, u"favoritesList"_s)[0].item->findChild<QQuickItem*>(u"removeButton"_s));
        // Removing the last favorite must lead to the same text as a store that never had one.
        QTRY_VERIFY(message(app)->isVisible());
        QCOMPARE(message(app)->property("text").toString(), kFavoritesEmpty);
        QVERIFY(rows(app, u"favoritesList"_s).isEmpty());
        // Asks the store itself, as an empty list on screen would not prove that the removal was
        // saved.
        QVERIFY(awaitTask(Favorites::all()).value->empty());
        // Removing opened nothing and recorded nothing.
        QCOMPARE(app.depth(), 2);
        QVERIFY(storedRecent().empty());
    }

    void aChannelOrMovieOpensThePlayerOnceRecorded_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("channel") << 0;
        QTest::newRow("movie") << 1;
    }

    void aChannelOrMovieOpensThePlayerOnceRecorded() {
        QFETCH(int, row);
        StreamItem movie = streamItem(9, "Heat", "movie");
        // The extension is set because it has to survive storing and loading for the movie's
        // address to match the expected one.
        movie.containerExtension = "mkv";
        // The list keeps the stored order, so the same index picks the row on screen and the
        // expected item here.
        const std::vector<StreamItem> favorites{streamItem(7, "BBC One", "live"), movie};
        AppWindow app({800, 720}, [&] { storeFavorites(favorites); });
        openFavorites(app);
        // Set up before the click, so that the row opens standInPlayer, from which the title and
        // address handed over can be read without any playback.
        standIn(app, u"player"_s);
        QTRY_COMPARE(rows(app, u"favoritesList"_s).size(), 2);
        app.click(rows(app, u"favoritesList"_s)[row].item);
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        QQuickItem* player = app.currentScreen();
        const StreamItem& chosen = favorites[std::size_t(row)];
        QCOMPARE(player->property("title").toString(), QString::fromStdString(chosen.name));
        QCOMPARE(player->property("url").toString(), streamUrl(chosen));
        QCOMPARE(app.depth(), 3);
        // Read at once, without retrying: the entry must already be stored when the player
        // appears, because the screen records first and opens afterwards.
        const std::vector<HistoryItem> recent = storedRecent();
        QCOMPARE(recent.size(), std::size_t(1));
        QCOMPARE(recent[0].title, QString::fromStdString(chosen.name));
        QCOMPARE(recent[0].url, streamUrl(chosen));
        // Back on the favorites, the list is as it was, not loaded again.
        app.pop();
        QVERIFY(app.waitForScreen(u"favoritesScreen"_s));
        // Compared without waiting, so the rows have to be there as soon as the screen is back.
        QCOMPARE(titles(app, u"favoritesList"_s), (QStringList{u"BBC One"_s, u"Heat"_s}));
        QCOMPARE(app.root()->findChild<QObject*>(u"favoritesSource"_s)->property("state").toInt(),
                 2);
    }

    void aSeriesOpensItsDetailsAndRecordsNothing() {
        AppWindow app({800, 720}, [] {
            storeFavorites({streamItem(7, "BBC One", "live"), streamItem(4, "Dune", "series")});
        });
        openFavorites(app);
        standIn(app, u"seriesDetails"_s);
        QTRY_COMPARE(rows(app, u"favoritesList"_s).size(), 2);
        app.click(rows(app, u"favoritesList"_s)[1].item);
        QVERIFY(app.waitForScreen(u"standInScreen"_s));
        QQuickItem* details = app.currentScreen();
        // The details screen gets the signed-in account and the complete item, not just an id, and
        // both are checked.
        QCOMPARE(details->property("account").value<AccountValue>().username(), u"viewer"_s);
        const auto series = details->property("series").value<StreamItemValue>();
        QCOMPARE(series.item(), streamItem(4, "Dune", "series"));
        // That nothing happens cannot be waited for; the pause gives a late recording time to show
        // up before the store is read.
        QTest::qWait(100);
        QVERIFY(storedRecent().empty());
    }

    void favoritesOfAnotherAccountOrAnEarlierVersionStillPlay() {
        // Stored by hand as an earlier version wrote them: only the keys it knew, ids this
        // server never listed.
        AppWindow app({800, 720}, [] {
            // Written as raw text and not through storeFavorites(), so the entries keep exactly
            // these keys. The first lacks every optional one, and the second has a null icon.
            storeTextList(u"favorites_v1"_s,
                          {u"{\"id\":90001,\"name\":\"Elsewhere TV\",\"type\":\"live\"}"_s,
                           u"{\"id\":90002,\"name\":\"Old Film\",\"icon\":null,"
                           u"\"categoryId\":\"77\",\"type\":\"movie\","
                           u"\"containerExtension\":\"avi\"}"_s});
        });
        openFavorites(app);
        standIn(app, u"player"_s);
        QTRY_COMPARE(titles(app, u"favoritesList"_s),
                     (QStringList{u"Elsewhere TV"_s, u"Old Film"_s}));
        // The list makes its first row current once it has taken in the rows; let that pass.
        QTest::qWait(50);
        // Goes from the first row to "Old Film", the entry whose address depends on its stored
        // extension.
        app.pressKey(Qt::Key_Down);
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        // The category is not set here although the stored entry has one: the address must come
        // out the same without it.
        StreamItem old = streamItem(90002, "Old Film", "movie");
        old.containerExtension = "avi";
        QCOMPARE(app.currentScreen()->property("url").toString(), streamUrl(old));
    }

    void favoritesWorkFromTheKeyboard() {
        AppWindow app({800, 720}, [] {
            storeFavorites({streamItem(7, "BBC One", "live"), streamItem(8, "ITV", "live"),
                            streamItem(9, "Heat", "movie")});
        });
        openFavorites(app);
        standIn(app, u"player"_s);
        QTRY_COMPARE(rows(app, u"favoritesList"_s).size(), 3);
        QQuickItem* list = app.find(u"favoritesList"_s);
        // The list takes the focus by itself when the screen opens, so the keys work without a
        // click first.
        QTRY_VERIFY(list->hasActiveFocus());
        // The list makes its first row current once it has taken in the rows; let that pass.
        QTest::qWait(50);
        QCOMPARE(list->property("currentIndex").toInt(), 0);
        // Arrows move, Enter plays.
        app.pressKey(Qt::Key_Down);
        app.pressKey(Qt::Key_Down);
        app.pressKey(Qt::Key_Up);
        // From row 0 down twice and up once: 0, 1, 2, 1.
        QCOMPARE(list->property("currentIndex").toInt(), 1);
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        QCOMPARE(app.currentScreen()->property("title").toString(), u"ITV"_s);
        app.pop();
        QVERIFY(app.waitForScreen(u"favoritesScreen"_s));
        QTRY_VERIFY(list->hasActiveFocus());
        // The place in the list survives the visit to the player, and the Delete below relies on
        // it: row 1 is "ITV".
        QCOMPARE(list->property("currentIndex").toInt(), 1);
        // Delete removes the focused favorite.
        app.pressKey(Qt::Key_Delete);
        QTRY_COMPARE(titles(app, u"favoritesList"_s), (QStringList{u"BBC One"_s, u"Heat"_s}));
        // The focus must outlast the reload after a removal, or the next key would go nowhere.
        QVERIFY(list->hasActiveFocus());
        // Escape and Backspace go back home.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        app.click(app.find(u"favoritesTile"_s));
        QVERIFY(app.waitForScreen(u"favoritesScreen"_s));
        app.pressKey(Qt::Key_Backspace);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        // Depth 1 shows that both keys took the list screen off the stack and did not put a second
        // home screen on top.
        QCOMPARE(app.depth(), 1);
    }

    void goingBackWhileAStartIsRecordedOpensNothing() {
        AppWindow app({800, 720}, [] { storeFavorites({streamItem(7, "BBC One", "live")}); });
        openFavorites(app);
        standIn(app, u"player"_s);
        QTRY_COMPARE(rows(app, u"favoritesList"_s).size(), 1);
        // The recording waits for the protection key, as on the app's first start.
        setProtectionKeyFolder(app.storeFolder() + u"/keys"_s);
        // Enter starts the recording and Escape leaves before it has finished. The two must follow
        // each other directly; a wait in between would let the player open and the test would miss
        // its case.
        app.pressKey(Qt::Key_Return);
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        // Leaving does not cancel the recording: the entry still arrives in the store. Waiting for
        // it also marks the moment after which the player might wrongly open.
        QTRY_COMPARE(storedRecent().size(), std::size_t(1));
        // Leaves time for such a late opening before the depth and the screen are checked.
        QTest::qWait(200);
        QCOMPARE(app.depth(), 1);
        QCOMPARE(app.currentScreen()->objectName(), u"homeScreen"_s);
    }

    void noRecentShowsItsText_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("none stored") << QStringList{};
        // This entry is valid JSON, but its title is a number instead of a text, so it cannot be
        // read as a history entry.
        QTest::newRow("stored, but unreadable") << QStringList{u"{\"title\":1}"_s};
    }

    void noRecentShowsItsText() {
        QFETCH(QStringList, stored);
        AppWindow app({1280, 720}, [&] {
            if (!stored.isEmpty())
                storeTextList(u"recent_v1"_s, stored);
        });
        openRecent(app);
        QTRY_VERIFY(message(app)->isVisible());
        QCOMPARE(message(app)->property("text").toString(), kRecentEmpty);
        QCOMPARE(message(app)->property("color").value<QColor>(), QColor(0x9F, 0xB0, 0xD0));
        QVERIFY(rows(app, u"recentList"_s).isEmpty());
        QCOMPARE(app.find(u"titleText"_s)->property("text").toString(), u"Recent"_s);
        QQuickItem* clear = app.find(u"clearHistoryButton"_s);
        // The button stays usable with nothing to clear; the "already empty" case below presses it
        // in that state.
        QVERIFY(clear->isVisible() && clear->isEnabled());
        QQmlExpression tip(qmlContext(clear), clear, u"ToolTip.text"_s);
        QCOMPARE(tip.evaluate().toString(), u"Clear history"_s);
    }

    void recentShowsNewestFirstWithTheirTimesAndNoAddress() {
        // The addresses contain the password as real stream addresses do, so the check at the end
        // has something to find. The dates are made in local time, which keeps the expected texts
        // the same in every time zone.
        const std::vector<HistoryItem> stored{
            {kLongName, m_server.origin() + u"/viewer/"_s + kPassword + u"/7"_s, std::nullopt,
             QDateTime(QDate(2025, 3, 5), QTime(9, 5)).toMSecsSinceEpoch()},
            {u"Heat"_s, m_server.origin() + u"/movie/viewer/"_s + kPassword + u"/9.mkv"_s,
             u"http://img.example/heat.jpg"_s,
             QDateTime(QDate(2024, 12, 25), QTime(21, 30)).toMSecsSinceEpoch()},
            {u"Stored without a time"_s, u"http://h/viewer/"_s + kPassword + u"/1"_s, std::nullopt,
             0}};
        AppWindow app({800, 720}, [&] { storeRecent(stored); });
        openRecent(app);
        QTRY_COMPARE(rows(app, u"recentList"_s).size(), 3);
        const QList<Row> shown = rows(app, u"recentList"_s);
        QCOMPARE(shown[0].title, kLongName);
        // The day comes before the month and neither is padded, while hours and minutes have two
        // digits: 5 March, 9:05 becomes "5/3  09:05".
        QCOMPARE(shown[0].subtitle, u"5/3  09:05"_s);
        QCOMPARE(shown[1].title, u"Heat"_s);
        QCOMPARE(shown[1].subtitle, u"25/12  21:30"_s);
        QCOMPARE(shown[2].title, u"Stored without a time"_s);
        // The local date of time 0 depends on the time zone, so the expected text comes from the
        // app's own function instead of being written out.
        QCOMPARE(shown[2].subtitle, recentTimeText(0));
        for (const Row& row : shown) {
            QQuickItem* icon = row.item->findChild<QQuickItem*>(u"rowIcon"_s);
            QCOMPARE(icon->property("text").toString(), u"\ue889"_s);
            QCOMPARE(icon->property("color").value<QColor>(), QColor(0x00, 0xE0, 0xE6));
            QCOMPARE(row.item->findChild<QQuickItem*>(u"playDecoration"_s)->property("text"),
                     QVariant(u"\ue039"_s));
        }
        QQuickItem* longTitle = shown[0].item->findChild<QQuickItem*>(u"rowTitle"_s);
        QCOMPARE(longTitle->property("lineCount").toInt(), 1);
        QVERIFY(longTitle->property("truncated").toBool());
        // No address, and no part of the password, anywhere on screen.
        for (const QString& text : textsShown(app)) {
            QVERIFY2(!text.contains(kPassword), qPrintable(text));
            // Catches any part of an address that starts with its scheme, including the picture's
            // address stored with "Heat".
            QVERIFY2(!text.contains(u"http"_s), qPrintable(text));
        }
    }

    void playingAgainLeavesTheListAsItWas() {
        // The times fall from 3000 to 1000, so the list is stored newest first, in the order it is
        // shown.
        const std::vector<HistoryItem> stored{
            {u"Heat"_s, u"http://h/movie/viewer/p/9.mkv"_s, std::nullopt, 3000},
            {u"BBC One"_s, u"http://h/viewer/p/7"_s, std::nullopt, 2000},
            {u"ITV"_s, u"http://h/viewer/p/8"_s, std::nullopt, 1000}};
        AppWindow app({800, 720}, [&] { storeRecent(stored); });
        openRecent(app);
        standIn(app, u"player"_s);
        QTRY_COMPARE(rows(app, u"recentList"_s).size(), 3);
        // Plays the oldest entry, because moving it to the top or giving it a new time would then
        // change the stored list.
        app.click(rows(app, u"recentList"_s)[2].item);
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        QCOMPARE(app.currentScreen()->property("title").toString(), u"ITV"_s);
        // The stored address goes to the player as it is. It names a host other than the test
        // server, so it cannot have been built anew from the signed-in account.
        QCOMPARE(app.currentScreen()->property("url").toString(), u"http://h/viewer/p/8"_s);
        app.pop();
        QVERIFY(app.waitForScreen(u"recentScreen"_s));
        // Compares whole entries, so a changed time would fail here even if the order stayed the
        // same.
        QVERIFY(storedRecent() == stored);
        // The next visit shows the same order.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        app.click(app.find(u"recentTile"_s));
        QVERIFY(app.waitForScreen(u"recentScreen"_s));
        QTRY_COMPARE(titles(app, u"recentList"_s),
                     (QStringList{u"Heat"_s, u"BBC One"_s, u"ITV"_s}));
    }

    void clearHistoryEmptiesTheListWithoutAsking_data() {
        QTest::addColumn<bool>("full");
        QTest::newRow("full") << true;
        QTest::newRow("already empty") << false;
    }

    void clearHistoryEmptiesTheListWithoutAsking() {
        QFETCH(bool, full);
        AppWindow app({800, 720}, [&] {
            if (full)
                storeRecent({{u"Heat"_s, u"http://h/9"_s, std::nullopt, 3000},
                             {u"ITV"_s, u"http://h/8"_s, std::nullopt, 1000}});
        });
        openRecent(app);
        // In the empty case this holds at once, even while the screen is still loading; the wait
        // for the message below covers that.
        QTRY_COMPARE(rows(app, u"recentList"_s).size(), full ? 2 : 0);
        app.click(app.find(u"clearHistoryButton"_s));
        QTRY_VERIFY(message(app)->isVisible());
        QCOMPARE(message(app)->property("text").toString(), kRecentEmpty);
        QVERIFY(rows(app, u"recentList"_s).isEmpty());
        // Still the list screen on top of home: no further screen was opened to ask for
        // confirmation.
        QCOMPARE(app.depth(), 2);
        const auto stored = awaitTask(PreferenceStore::shared().textList(u"recent_v1"_s));
        // The value may only be used once the task has finished without an error, so this comes
        // before it is dereferenced.
        QVERIFY(stored.finished && !stored.error);
        // The key must be gone altogether; a stored empty list would not be enough.
        QCOMPARE(*stored.value, std::nullopt);
    }

    void recentWorksFromTheKeyboard() {
        AppWindow app({800, 720}, [] {
            storeRecent({{u"Heat"_s, u"http://h/9"_s, std::nullopt, 3000},
                         {u"ITV"_s, u"http://h/8"_s, std::nullopt, 1000}});
        });
        openRecent(app);
        standIn(app, u"player"_s);
        QTRY_COMPARE(rows(app, u"recentList"_s).size(), 2);
        QQuickItem* list = app.find(u"recentList"_s);
        QTRY_VERIFY(list->hasActiveFocus());
        // The list makes its first row current once it has taken in the rows; let that pass.
        QTest::qWait(50);
        app.pressKey(Qt::Key_Down);
        // Key_Enter is the keypad's key; the favorites test presses Key_Return, so between them
        // both are covered.
        app.pressKey(Qt::Key_Enter);
        QVERIFY(app.waitForScreen(u"standInPlayer"_s));
        QCOMPARE(app.currentScreen()->property("title").toString(), u"ITV"_s);
        app.pop();
        QVERIFY(app.waitForScreen(u"recentScreen"_s));
        QTRY_VERIFY(list->hasActiveFocus());
        // Tab reaches the title bar's button; Space clears.
        QQuickItem* clear = app.find(u"clearHistoryButton"_s);
        // Stops as soon as the button has the focus, so the test does not depend on the exact
        // number of stops before it, only on there being at most three.
        for (int i = 0; i < 3 && !clear->hasActiveFocus(); ++i)
            app.pressKey(Qt::Key_Tab);
        QVERIFY(clear->hasActiveFocus());
        app.pressKey(Qt::Key_Space);
        QTRY_VERIFY(message(app)->isVisible());
        QCOMPARE(message(app)->property("text").toString(), kRecentEmpty);
        // Escape has to work here too, although the focus was on the title bar's button and the
        // list is now empty.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        QCOMPARE(app.depth(), 1);
    }
};

} // namespace
} // namespace kevora::test

// Starts the application and runs the slots in order, repeating a test for each row that its _data
// function adds.
QTEST_MAIN(kevora::test::PersonalListScreensTest)
#include "personal_list_screens_test.moc"
