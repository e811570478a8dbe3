// The categories screen in the app's window against the loopback server: what it lists and in
// what order, the search, its columns, its failures, what an entry opens, and the keyboard.
#include "app/common/account_value.h"
#include "support/app/app_window.h"
#include "support/app/screen_driver.h"
#include "support/app/view_settling.h"
#include "support/panel_api.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

// Runs the categories screen in a real window against one panel server shared by the whole class,
// and checks it through the rows a user would see. Each test signs in with its own window and
// opens a section from its home tile; rows and labels then collect the fully visible entries anew
// on every call. The live list is answered from m_liveCategories at the time of the request, so a
// test can change it before opening the section, and init puts these four back. They are sorted
// neither by id nor by name, so any reordering by the screen would show.
const QList<std::pair<QString, QString>> kLiveCategories{
    {u"7"_s, u"Sports"_s},
    {u"3"_s, u"Football"_s},
    {u"12"_s, u"Favourite Films"_s},
    {u"4"_s, u"News"_s},
};

class CategoriesScreenTest : public QObject {
    Q_OBJECT

    void openSection(AppWindow& app, const QString& tile = u"liveTvTile"_s) {
        // Expects the home screen, where the tiles are. It waits for the screen but not for its
        // entries, so callers wait for the labels themselves.
        app.click(app.find(tile));
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
    }

    // Looked up again on each call, because a test may leave the screen and open a new one.
    QQuickItem* grid(AppWindow& app) { return app.find(u"categoryGrid"_s); }
    QQuickItem* searchInput(AppWindow& app) { return app.find(u"searchInput"_s); }
    QQuickItem* stateMessage(AppWindow& app) { return app.find(u"stateMessage"_s); }

    /// The rows the grid shows, in reading order.
    static QList<QQuickItem*> rows(AppWindow& app) {
        QList<QQuickItem*> shown;
        QQuickItem* view = app.find(u"categoryGrid"_s);
        // The cells are children of the view's content item, which moves as the list scrolls.
        const auto contentItem = view->property("contentItem").value<QQuickItem*>();
        // Rows made ahead of scrolling lie outside the view: not shown.
        const QRectF viewport = view->mapRectToScene({0, 0, view->width(), view->height()});
        for (QQuickItem* cell : contentItem->childItems()) {
            // Children without this label are not entries and are skipped.
            QQuickItem* label = cell->findChild<QQuickItem*>(u"rowLabel"_s);
            if (!cell->isVisible() || label == nullptr)
                continue;
            // The row is two levels above its label. A change in that nesting in the QML would
            // make this return another item and upset the sizes and gaps checked below.
            QQuickItem* row = label->parentItem()->parentItem();
            // Both rectangles are in scene coordinates. The whole row has to lie inside, so one
            // that is cut off at the edge does not count as shown.
            if (viewport.contains(row->mapRectToScene({0, 0, row->width(), row->height()})))
                shown.append(row);
        }
        // The order of child items says nothing about where they stand on the screen.
        sortInReadingOrder(shown);
        return shown;
    }

    // These are the texts as displayed, in capitals, not the names the server sent.
    static QStringList labels(AppWindow& app) {
        QStringList texts;
        for (QQuickItem* row : rows(app))
            texts.append(row->findChild<QQuickItem*>(u"rowLabel"_s)->property("text").toString());
        return texts;
    }

    // Null when the entry is missing or scrolled out of view, so callers wait for it before they
    // click.
    static QQuickItem* rowLabelled(AppWindow& app, const QString& label) {
        for (QQuickItem* row : rows(app))
            if (row->findChild<QQuickItem*>(u"rowLabel"_s)->property("text").toString() == label)
                return row;
        return nullptr;
    }

    TestHttpServer m_server;
    // Read by the route's function below, which captures this object, so a change counts from the
    // next request on.
    QList<std::pair<QString, QString>> m_liveCategories = kLiveCategories;

private Q_SLOTS:
    // Only the live list is built on every request; the answers for movies and series are fixed
    // here once.
    void initTestCase() {
        prepareAppEnvironment();
        servePanel(m_server, {{u"get_live_categories"_s,
                               [this](const HttpRequest&) {
                                   return jsonAnswer(categoriesAnswer(m_liveCategories));
                               }},
                              {u"get_vod_categories"_s,
                               jsonAnswer(categoriesAnswer({{u"21"_s, u"Drama"_s}}))},
                              {u"get_series_categories"_s, jsonAnswer("[]")}});
    }

    // Runs before every test and every data row, so the 200 groups of the scrolling test do not
    // reach another one.
    void init() { m_liveCategories = kLiveCategories; }

    void eachSectionListsTheFixedEntriesThenTheServers_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("live") << u"liveTvTile"_s << u"LIVE TV"_s << u"get_live_categories"_s
                              << QStringList{u"ALL"_s,      u"FAVOURITE"_s,       u"SPORTS"_s,
                                             u"FOOTBALL"_s, u"FAVOURITE FILMS"_s, u"NEWS"_s};
        QTest::newRow("movies") << u"moviesTile"_s << u"MOVIES"_s << u"get_vod_categories"_s
                                << QStringList{u"ALL"_s, u"FAVOURITE"_s, u"DRAMA"_s};
        // An empty answer is not a failure: the two fixed entries still show.
        QTest::newRow("series without categories")
            << u"seriesTile"_s << u"SERIES"_s << u"get_series_categories"_s
            << QStringList{u"ALL"_s, u"FAVOURITE"_s};
    }

    void eachSectionListsTheFixedEntriesThenTheServers() {
        QFETCH(QString, tile);
        QFETCH(QString, title);
        QFETCH(QString, action);
        QFETCH(QStringList, shown);
        AppWindow app;
        QVERIFY(app.signIn({.server = m_server.origin()}));
        // The server is shared and its count runs on across the tests, so only the difference says
        // anything.
        const int before = requestsFor(m_server, action);
        openSection(app, tile);
        // Retried until the answer has arrived and the rows are laid out.
        QTRY_COMPARE(labels(app), shown);
        QCOMPARE(requestsFor(m_server, action), before + 1);
        // Home and the categories screen on top of it.
        QCOMPARE(app.depth(), 2);

        // The title, centred on the bar.
        QQuickItem* titleText = app.find(u"titleText"_s);
        QCOMPARE(titleText->property("text").toString(), title);
        const qreal left = titleText->property("leftPadding").toReal();
        const qreal right = titleText->property("rightPadding").toReal();
        // The item can be wider than its text and have unequal paddings, so the centre is that of
        // the space between them. With a width of 1000 and paddings of 100 and 60 it is 100 + 840
        // / 2 = 520.
        const qreal centre =
            titleText->mapToScene({left + (titleText->width() - left - right) / 2, 0}).x();
        // Up to one pixel off is accepted, as the centre can fall between two pixels.
        QVERIFY2(qAbs(centre - app.view().width() / 2.0) < 1, qPrintable(QString::number(centre)));

        // The favorites entry has the heart, the others the monitor.
        const QList<QQuickItem*> shownRows = rows(app);
        const auto iconOf = [](QQuickItem* row) {
            // Takes the first item below the row that has a glyph property at all. Without one the
            // result is empty, and the comparison fails with both values shown.
            for (QQuickItem* item : row->findChildren<QQuickItem*>())
                if (item->property("glyph").isValid())
                    return item->property("glyph").toString();
            return QString();
        };
        QCOMPARE(iconOf(shownRows[0]), u"\uef5b"_s);
        QCOMPARE(iconOf(shownRows[1]), u"\ue87e"_s);
        // Nothing else is shown while the list is there.
        QVERIFY(!stateMessage(app)->isVisible());
        QVERIFY(!app.find(u"stateSpinner"_s)->isVisible());
    }

    void theSearchNarrowsTheEntries_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("fav") << u"fav"_s << QStringList{u"FAVOURITE"_s, u"FAVOURITE FILMS"_s};
        // The search matches inside a word and ignores case, so "all" finds FOOTBALL as well.
        QTest::newRow("all") << u"all"_s << QStringList{u"ALL"_s, u"FOOTBALL"_s};
        QTest::newRow("capitals") << u"ALL"_s << QStringList{u"ALL"_s, u"FOOTBALL"_s};
        // The blank counts: "favourite " needs something after the word, so the plain FAVOURITE
        // entry drops out. A search that trimmed its text would show both.
        QTest::newRow("trailing space") << u"favourite "_s << QStringList{u"FAVOURITE FILMS"_s};
        QTest::newRow("leading space") << u" films"_s << QStringList{u"FAVOURITE FILMS"_s};
        QTest::newRow("nothing") << u"zzz"_s << QStringList{};
    }

    void theSearchNarrowsTheEntries() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        AppWindow app;
        QVERIFY(app.signIn({.server = m_server.origin()}));
        openSection(app);
        // The two fixed entries and the four live categories.
        QTRY_COMPARE(labels(app).size(), 6);
        // Taken once the list is there, so it already includes the request that loaded it.
        const int before = requestsFor(m_server, u"get_live_categories"_s);
        app.type(searchInput(app), typed);
        QCOMPARE(labels(app), shown);
        // The message shows exactly when no entry matches.
        QCOMPARE(stateMessage(app)->isVisible(), shown.isEmpty());
        if (shown.isEmpty()) {
            QCOMPARE(stateMessage(app)->property("text").toString(), u"No categories found"_s);
            QCOMPARE(stateMessage(app)->property("color").value<QColor>(),
                     QColor(0x9F, 0xB0, 0xD0));
        }
        // Deleting brings every entry back; the server is not asked again.
        for (qsizetype i = 0; i < typed.size(); ++i)
            app.pressKey(Qt::Key_Backspace);
        QCOMPARE(labels(app).size(), 6);
        QCOMPARE(app.currentScreen()->objectName(), u"categoriesScreen"_s);
        QCOMPARE(requestsFor(m_server, u"get_live_categories"_s), before);
    }

    void oneOrTwoColumnsByWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // 620 is the widest window with one column; 621 already has two.
        QTest::newRow("620") << 620 << 1;
        QTest::newRow("621") << 621 << 2;
        QTest::newRow("1280") << 1280 << 2;
        QTest::newRow("400") << 400 << 1;
    }

    void oneOrTwoColumnsByWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        AppWindow app({width, 720});
        QVERIFY(app.signIn({.server = m_server.origin()}));
        openSection(app);
        QTRY_COMPARE(labels(app).size(), 6);
        QCOMPARE(grid(app)->property("columns").toInt(), columns);
        const QList<QQuickItem*> shown = rows(app);
        for (QQuickItem* row : shown)
            QCOMPARE(row->height(), 66.0);
        const QRectF first = shown[0]->mapRectToScene({0, 0, shown[0]->width(), 66});
        const QRectF second = shown[1]->mapRectToScene({0, 0, shown[1]->width(), 66});
        // The first entry of the second line: index 1 with one column, where it is the same row as
        // second, and index 2 with two.
        const QRectF below = shown[columns]->mapRectToScene({0, 0, shown[columns]->width(), 66});
        if (columns == 2) {
            QCOMPARE(second.top(), first.top());
            // Entries side by side are 22 apart; lines are 14 apart, as checked below for both
            // layouts.
            QCOMPARE(second.left() - first.right(), 22.0);
            QCOMPARE(first.width(), second.width());
        }
        QCOMPARE(below.left(), first.left());
        QCOMPARE(below.top() - first.bottom(), 14.0);
        // The rows stay inside the window, with the same margin on both sides.
        const QRectF last =
            shown[columns - 1]->mapRectToScene({0, 0, shown[columns - 1]->width(), 66});
        // The left margin against what remains to the right of the last entry in the first line.
        QCOMPARE(first.left(), width - last.right());
    }

    void failuresShowTheirSentenceInRed_data() {
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("unreachable") << true
                                     << u"Can't reach the server. Check the server URL and your "
                                        u"internet connection, then try again."_s;
        QTest::newRow("too slow") << false << u"The server took too long to respond. Try again."_s;
    }

    void failuresShowTheirSentenceInRed() {
        QFETCH(bool, unreachable);
        QFETCH(QString, sentence);
        // A server of its own, because one of the two rows destroys it during the test.
        auto server = std::make_unique<TestHttpServer>();
        // Every list comes late.
        HttpResponse slow = jsonAnswer("[]");
        // Three times the limit of 1000 ms given to the account below, so the limit is what ends
        // the request.
        slow.delayBeforeHeaders = std::chrono::milliseconds(3000);
        servePanel(*server, {}, slow);
        AppWindow app;
        QVERIFY(app.signIn({.server = server->origin(), .requestTimeLimitMs = 1000}));
        // Only after the sign-in, which still needs the server.
        if (unreachable)
            server.reset();
        openSection(app);
        // Checked only for the slow server: there the request surely stays open for a while,
        // whereas a refused connection may already have ended.
        if (!unreachable)
            QVERIFY(app.find(u"stateSpinner"_s)->isVisible());
        QTRY_VERIFY(stateMessage(app)->isVisible());
        QVERIFY(!app.find(u"stateSpinner"_s)->isVisible());
        QCOMPARE(stateMessage(app)->property("text").toString(), sentence);
        QCOMPARE(stateMessage(app)->property("color").value<QColor>(), QColor(0xFF, 0x52, 0x52));
        // After a failure not even the fixed entries ALL and FAVOURITE are shown.
        QVERIFY(labels(app).isEmpty());
        // The search field stays usable and changes nothing.
        app.type(searchInput(app), u"a"_s);
        // "a" would match ALL, so a search that still ran on the fixed entries would change the
        // screen here.
        QCOMPARE(stateMessage(app)->property("text").toString(), sentence);
    }

    void anEntryOpensTheSectionsListScreen_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QVariant>("categoryId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("favoritesOnly");
        // The fixed entries carry no category id, here an invalid variant; ALL and FAVOURITE
        // differ in their title and in favoritesOnly.
        QTest::newRow("live, all")
            << u"liveTvTile"_s << u"liveChannels"_s << u"ALL"_s << QVariant() << u"ALL"_s << false;
        QTest::newRow("live, favorites") << u"liveTvTile"_s << u"liveChannels"_s << u"FAVOURITE"_s
                                         << QVariant() << u"FAVOURITE"_s << true;
        // The row is found by its label in capitals, but the next screen gets the id and the name
        // as the server wrote it.
        QTest::newRow("live, a category")
            << u"liveTvTile"_s << u"liveChannels"_s << u"FAVOURITE FILMS"_s << QVariant(u"12"_s)
            << u"Favourite Films"_s << false;
        QTest::newRow("movies, favorites") << u"moviesTile"_s << u"movies"_s << u"FAVOURITE"_s
                                           << QVariant() << u"FAVOURITE"_s << true;
        QTest::newRow("movies, all")
            << u"moviesTile"_s << u"movies"_s << u"ALL"_s << QVariant() << u"ALL"_s << false;
        QTest::newRow("series, all")
            << u"seriesTile"_s << u"series"_s << u"ALL"_s << QVariant() << u"ALL"_s << false;
    }

    void anEntryOpensTheSectionsListScreen() {
        QFETCH(QString, tile);
        QFETCH(QString, route);
        QFETCH(QString, label);
        QFETCH(QVariant, categoryId);
        QFETCH(QString, title);
        QFETCH(bool, favoritesOnly);
        AppWindow app;
        QVERIFY(app.signIn({.server = m_server.origin()}));
        // Must come before the click on the entry: it puts a test screen behind the route, whose
        // properties can then be read.
        standIn(app, route);
        openSection(app, tile);
        QTRY_VERIFY(rowLabelled(app, label) != nullptr);
        app.click(rowLabelled(app, label));
        QVERIFY(app.waitForScreen(u"standInScreen"_s));
        QQuickItem* opened = app.currentScreen();
        QCOMPARE(opened->property("account").value<AccountValue>().username(), u"viewer"_s);
        // Compared as variants, so an empty text in place of no id would fail.
        QCOMPARE(opened->property("categoryId"), categoryId);
        QCOMPARE(opened->property("title").toString(), title);
        QCOMPARE(opened->property("favoritesOnly").toBool(), favoritesOnly);
        // Home, the categories and the opened list.
        QCOMPARE(app.depth(), 3);
    }

    void aListScreenNotBuiltYetOpensNothing() {
        AppWindow app;
        QVERIFY(app.signIn({.server = m_server.origin()}));
        // A route without its screen, as the live list was before it was built.
        pointRoute(app, u"liveChannels"_s, QUrl());
        openSection(app);
        QTRY_VERIFY(rowLabelled(app, u"SPORTS"_s) != nullptr);
        // Both ways of opening an entry are tried, the mouse here and Return below.
        app.click(rowLabelled(app, u"SPORTS"_s));
        grid(app)->setFocus(true);
        app.pressKey(Qt::Key_Return);
        // Nothing is expected to happen, so there is no condition to wait for; a screen opened by
        // mistake gets this time to appear.
        QTest::qWait(100);
        QCOMPARE(app.depth(), 2);
        QCOMPARE(app.currentScreen()->objectName(), u"categoriesScreen"_s);
    }

    void worksFromTheKeyboard() {
        AppWindow app;
        QVERIFY(app.signIn({.server = m_server.origin()}));
        standIn(app, u"liveChannels"_s);
        openSection(app);
        QTRY_COMPARE(labels(app).size(), 6);
        // The list has the focus: arrows move through it, Enter opens.
        QTRY_VERIFY(grid(app)->hasActiveFocus());
        // The arrows count from the current entry, so the grid has to be at rest on its first one
        // before any key is sent.
        QVERIFY(settledOnFirstItem(app.view(), grid(app)));
        app.pressKey(Qt::Key_Down);
        app.pressKey(Qt::Key_Right);
        // In two columns Down goes from 0 to 2 and Right on to 3: ALL, FAVOURITE, SPORTS,
        // FOOTBALL.
        QCOMPARE(grid(app)->property("currentIndex").toInt(), 3);
        app.pressKey(Qt::Key_Return);
        QVERIFY(app.waitForScreen(u"standInScreen"_s));
        QCOMPARE(app.currentScreen()->property("title").toString(), u"Football"_s);
        app.pop();
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        // Coming back has to return the focus to the list, since the keys typed next go to
        // whatever holds it.
        QTRY_VERIFY(grid(app)->hasActiveFocus());

        // Typing in the list starts a search with what was typed.
        app.typeKeys(u"Fo"_s);
        QVERIFY(searchInput(app)->hasActiveFocus());
        // Both letters are there: the first one, which moved the focus to the field, must not get
        // lost on the way.
        QCOMPARE(searchInput(app)->property("text").toString(), u"Fo"_s);
        QCOMPARE(labels(app), (QStringList{u"FOOTBALL"_s}));
        // Backspace in the field edits it; Down goes to the list, Up from its top comes back.
        app.pressKey(Qt::Key_Backspace);
        QCOMPARE(searchInput(app)->property("text").toString(), u"F"_s);
        QCOMPARE(app.currentScreen()->objectName(), u"categoriesScreen"_s);
        // "F" leaves FAVOURITE, FOOTBALL and FAVOURITE FILMS. The entry opened before had index 3,
        // so the index checked next shows whether the search starts afresh.
        app.pressKey(Qt::Key_Down);
        QVERIFY(grid(app)->hasActiveFocus());
        // Every new search starts from its first match.
        QCOMPARE(grid(app)->property("currentIndex").toInt(), 0);
        // The current entry is in the top line, so there is no line above and the key leaves the
        // list for the field.
        app.pressKey(Qt::Key_Up);
        QVERIFY(searchInput(app)->hasActiveFocus());
        // Tab moves on from the field to the list.
        app.pressKey(Qt::Key_Tab);
        QVERIFY(grid(app)->hasActiveFocus());

        // Backspace outside a text field goes back home.
        app.pressKey(Qt::Key_Backspace);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        QCOMPARE(app.depth(), 1);

        // Escape goes back as well, from the search field too.
        openSection(app);
        // With the focus in the field, Backspace would only delete the "x"; Escape leaves from
        // there too.
        app.type(searchInput(app), u"x"_s);
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        QCOMPARE(app.depth(), 1);
    }

    void backReturnsWithTheSearchAndScrollAsTheyWere() {
        // Enough entries for a list that is several windows long even after the search.
        m_liveCategories.clear();
        for (int i = 0; i < 200; ++i)
            m_liveCategories.append({QString::number(1000 + i), u"Channel group %1"_s.arg(i)});
        AppWindow app({800, 600});
        QVERIFY(app.signIn({.server = m_server.origin()}));
        standIn(app, u"liveChannels"_s);
        const int before = requestsFor(m_server, u"get_live_categories"_s);
        openSection(app);
        QTRY_VERIFY(!labels(app).isEmpty());
        // Matches 1, 10 to 19 and 100 to 199, so 111 entries. In two columns that makes 56 lines
        // of 66 + 14 each, about 4480 high, which leaves plenty of room to scroll to 900.
        app.type(searchInput(app), u"group 1"_s);
        // The grid lays out the matches in its next frame.
        QTRY_COMPARE(labels(app).first(), u"CHANNEL GROUP 1"_s);
        grid(app)->setProperty("contentY", 900);
        QTest::qWait(50);
        // Read back instead of assuming 900, because the view may correct its position; this value
        // is what must be found again later.
        const qreal scrolled = grid(app)->property("contentY").toReal();
        QVERIFY(scrolled > 800);
        // The text is kept and not the row, as rows are looked up anew for the click and after the
        // return.
        const QString label = labels(app).at(2);
        app.click(rowLabelled(app, label));
        QVERIFY(app.waitForScreen(u"standInScreen"_s));
        app.pop();
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        QCOMPARE(searchInput(app)->property("text").toString(), u"group 1"_s);
        QCOMPARE(grid(app)->property("contentY").toReal(), scrolled);
        QVERIFY(labels(app).contains(label));
        // One request for the whole round trip: coming back shows the list already loaded.
        QCOMPARE(requestsFor(m_server, u"get_live_categories"_s), before + 1);
    }
};

} // namespace
} // namespace kevora::test

// As in the other tests, the class is defined in this source file, so its .moc file has to be
// included after it.
QTEST_MAIN(kevora::test::CategoriesScreenTest)
#include "categories_screen_test.moc"
