// The home screen in the app's window: tiles, the settings notice, Contact Us, log-out.
#include "app/home/support_link.h"
#include "core/catalogue/section_kind.h"
#include "core/personal/account_storage.h"
#include "core/store/preference_store.h"
#include "support/app/app_window.h"
#include "support/await_task.h"
#include "support/panel_api.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

/// Stands in for the host's URL launcher plugin and remembers what it was asked to open.
class RecordingLauncher : public QObject {
    Q_OBJECT
public:
    // Static because the QML engine creates the launcher through the registered factory and the
    // test holds no pointer to it. The values outlive each window, so a test has to reset them
    // before it looks at them.
    static inline QStringList opened;
    // What open() gives back to its caller; false plays a host that has no handler for the
    // address. The address is recorded either way.
    static inline bool answer = true;

    Q_INVOKABLE bool open(const QString& url) const {
        opened.append(url);
        return answer;
    }
};

// Each test builds its own AppWindow, signs in to the one local panel server and drives the screen
// by object names, then checks the current screen and the depth of the screen stack. A slot ending
// in _data supplies the rows that the slot of the same name fetches. Qt Test runs the slots in the
// order they are declared, and that matters here: contactUsOpensTheSupportLinkSilently registers a
// launcher type for the rest of the process, so the test without a launcher has to stay above it.
class HomeScreenTest : public QObject {
    Q_OBJECT

    QObject* notices(AppWindow& app) {
        // The singleton is looked up by module, version and name, then taken from this window's
        // own engine, so the test sees the same instance as the window's QML.
        const int type = qmlTypeId("Kevora", 1, 0, "Notices");
        return app.view().engine()->singletonInstance<QObject*>(type);
    }

    TestHttpServer m_server;

private Q_SLOTS:
    void initTestCase() {
        // The environment is prepared before the first window exists, and the panel routes are in
        // place before anything signs in.
        prepareAppEnvironment();
        servePanel(m_server);
    }

    void layoutFollowsTheWindowWidth_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("wide");
        QTest::newRow("1280 wide") << QSize(1280, 720) << true;
        // 701 and 700 pin the breakpoint from both sides: 700 is still narrow, and one pixel more
        // turns the layout wide.
        QTest::newRow("701 wide") << QSize(701, 600) << true;
        QTest::newRow("700 narrow") << QSize(700, 600) << false;
        QTest::newRow("600 narrow") << QSize(600, 800) << false;
    }

    void layoutFollowsTheWindowWidth() {
        QFETCH(QSize, size);
        QFETCH(bool, wide);
        AppWindow app(size);
        QVERIFY(app.signIn({.server = m_server.origin()}));
        QQuickItem* tiles = app.find(u"tileArea"_s);
        // The tile area spans the window from edge to edge, so the width it is laid out by is the
        // window's own.
        QCOMPARE(tiles->width(), size.width());
        QCOMPARE(tiles->property("wide").toBool(), wide);
        // Header above, footer below, both whole inside the window.
        QQuickItem* clock = app.find(u"clock"_s);
        QQuickItem* logOut = app.find(u"logOutButton"_s);
        QQuickItem* account = app.find(u"accountLine"_s);
        // Positions go through mapToScene because items with different parents have different
        // local origins. The clock's bottom edge may touch the top of the tiles but not pass it.
        QVERIFY(clock->mapToScene({}).y() + clock->height() <= tiles->mapToScene({}).y());
        QVERIFY(logOut->mapToScene({logOut->width(), 0}).x() <= size.width());
        QVERIFY(account->mapToScene({}).y() >= tiles->mapToScene({0, tiles->height()}).y());
        QVERIFY(account->mapToScene({account->width(), account->height()}).x() <= size.width());
        QVERIFY(account->mapToScene({0, account->height()}).y() <= size.height());
    }

    void settingsShowsTheNoticeAndOpensNothing() {
        AppWindow app;
        QVERIFY(app.signIn({.server = m_server.origin()}));
        QObject* notice = notices(app);
        QVERIFY(notice != nullptr);
        QCOMPARE(notice->property("duration").toInt(), 4000);
        app.click(app.find(u"settingsTile"_s));
        // There is no waiting here: the notice has to be up by the time the click returns.
        QVERIFY(notice->property("shown").toBool());
        QCOMPARE(notice->property("text").toString(), u"Coming soon in v2"_s);
        // A depth of 1 is the home screen alone; the tiles that do open a screen bring it to 2.
        QCOMPARE(app.depth(), 1);
        QCOMPARE(app.currentScreen()->objectName(), u"homeScreen"_s);
    }

    void favoritesAndRecentTilesOpenTheirScreens_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("screen");
        QTest::newRow("favorites") << u"favoritesTile"_s << u"favoritesScreen"_s;
        QTest::newRow("recent") << u"recentTile"_s << u"recentScreen"_s;
    }

    // All three tiles lead to the same categoriesScreen, so the rows differ in the kind the screen
    // must carry, not in its name.
    void sectionTilesOpenTheirCategories_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<SectionKind>("kind");
        QTest::newRow("live") << u"liveTvTile"_s << SectionKind::Live;
        QTest::newRow("movies") << u"moviesTile"_s << SectionKind::Movies;
        QTest::newRow("series") << u"seriesTile"_s << SectionKind::Series;
    }

    void sectionTilesOpenTheirCategories() {
        QFETCH(QString, tile);
        QFETCH(SectionKind, kind);
        AppWindow app;
        QVERIFY(app.signIn({.server = m_server.origin()}));
        app.click(app.find(tile));
        QVERIFY(app.waitForScreen(u"categoriesScreen"_s));
        QCOMPARE(app.depth(), 2);
        // The property is read as a number, so the enum is compared as an int. This is the check
        // that would notice a tile opening the wrong section.
        QCOMPARE(app.currentScreen()->property("kind").toInt(), int(kind));
        // Back returns home.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        QCOMPARE(app.depth(), 1);
    }

    void favoritesAndRecentTilesOpenTheirScreens() {
        QFETCH(QString, tile);
        QFETCH(QString, screen);
        AppWindow app;
        QVERIFY(app.signIn({.server = m_server.origin()}));
        app.click(app.find(tile));
        QVERIFY(app.waitForScreen(screen));
        QCOMPARE(app.depth(), 2);
        // Unlike the settings tile, these two have a screen to open, so the notice must stay
        // hidden.
        QVERIFY(!notices(app)->property("shown").toBool());
        // Back returns home.
        app.pressKey(Qt::Key_Escape);
        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        QCOMPARE(app.depth(), 1);
    }

    void contactUsWithoutALauncherDoesNothing() {
        AppWindow app;
        QVERIFY(app.signIn({.server = m_server.origin()}));
        app.click(app.find(u"contactUsButton"_s));
        // Something that must not happen gives no signal to wait for, so a fixed pause lets a
        // stray navigation show itself before the checks.
        QTest::qWait(50);
        QCOMPARE(app.currentScreen()->objectName(), u"homeScreen"_s);
        QVERIFY(app.find(u"logOutButton"_s)->isEnabled());
    }

    // A null override means that nothing is stored, while the blank one is stored and still leads
    // to the built-in link. The last two rows expect an empty list: an unusable override opens
    // nothing and does not fall back to the built-in link.
    void contactUsOpensTheSupportLinkSilently_data() {
        QTest::addColumn<QString>("override");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QStringList>("opened");
        const QStringList builtIn{SupportLink::builtIn()};
        QTest::newRow("built in, handled") << QString() << true << builtIn;
        QTest::newRow("built in, no handler") << QString() << false << builtIn;
        QTest::newRow("blank override") << u"  "_s << true << builtIn;
        QTest::newRow("user's link") << u"https://help.example.org/chat"_s << true
                                     << QStringList{u"https://help.example.org/chat"_s};
        QTest::newRow("not an absolute URL") << u"support chat"_s << true << QStringList{};
        QTest::newRow("port not a number") << u"http://host:port/"_s << true << QStringList{};
    }

    void contactUsOpensTheSupportLinkSilently() {
        QFETCH(QString, override);
        QFETCH(bool, handled);
        QFETCH(QStringList, opened);
        // Type registration is process-wide and outlasts the window, so only the first row
        // registers; qmlTypeId gives a negative number while the type is unknown.
        if (qmlTypeId("Kevora.Plugins", 1, 0, "UrlLauncher") < 0)
            qmlRegisterSingletonType<RecordingLauncher>(
                "Kevora.Plugins", 1, 0, "UrlLauncher",
                [](QQmlEngine*, QJSEngine*) -> QObject* { return new RecordingLauncher; });
        // Clears what the previous row recorded. Without this, the second row would find the
        // built-in link twice.
        RecordingLauncher::opened.clear();
        RecordingLauncher::answer = handled;
        AppWindow app({1280, 720}, [&] {
            // A null override skips the write, which keeps "never stored" apart from "stored but
            // blank".
            if (!override.isNull())
                QVERIFY(awaitTask(PreferenceStore::shared().setText(SupportLink::preferenceKey(),
                                                                    override))
                            .finished);
        });
        QVERIFY(app.signIn({.server = m_server.origin()}));
        app.click(app.find(u"contactUsButton"_s));
        QTest::qWait(100);
        // Comparing the whole list also proves that one click opens the link once, not twice.
        QCOMPARE(RecordingLauncher::opened, opened);
        QCOMPARE(app.currentScreen()->objectName(), u"homeScreen"_s);
        // Holds for the row where the launcher answers false as well: a failed opening is not
        // reported to the user.
        QVERIFY(!notices(app)->property("shown").toBool());
    }

    void logOutLeadsToAFreshSignInWithNoWayBack() {
        // The personal lists are not the account's: log-out leaves them alone.
        AppWindow app({1280, 720}, [] {
            QVERIFY(
                awaitTask(PreferenceStore::shared().setText(u"favorites_v1"_s, u"[]"_s)).finished);
        });
        QVERIFY(app.signIn({.server = m_server.origin(), .username = u"first"_s}));
        app.click(app.find(u"logOutButton"_s));
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        // Still 1, so the sign-in screen took the place of home instead of being put on top of it.
        QCOMPARE(app.depth(), 1);
        QVERIFY(app.find(u"serverField"_s)->property("text").toString().isEmpty());
        QVERIFY(app.find(u"passwordField"_s)->property("text").toString().isEmpty());
        QVERIFY(!app.find(u"errorText"_s)->isVisible());
        // Home may be gone or merely hidden; both count, hence the null check before isVisible.
        QVERIFY(app.find(u"homeScreen"_s) == nullptr || !app.find(u"homeScreen"_s)->isVisible());
        const auto stored = awaitTask(Storage::load());
        // The load has to succeed before its value is read: an error is not the same as an empty
        // store, and the next line wants a successful load that found no account.
        QVERIFY(stored.finished && !stored.error);
        QVERIFY(!*stored.value);
        const auto favorites = awaitTask(PreferenceStore::shared().text(u"favorites_v1"_s));
        QVERIFY(favorites.finished && !favorites.error);
        QCOMPARE(*favorites.value, std::optional<QString>(u"[]"_s));

        // Back does nothing: there is nothing under the sign-in screen.
        app.pressKey(Qt::Key_Back);
        QCOMPARE(app.depth(), 1);

        // A different name shows that the account line follows the new account and keeps nothing
        // of the first one.
        QVERIFY(app.signIn({.server = m_server.origin(), .username = u"second"_s}));
        QCOMPARE(app.find(u"accountLine"_s)->property("text").toString(), u"Logged in : SECOND"_s);
        QCOMPARE(app.depth(), 1);
    }

    void logOutWithAFailingStoreLeavesHomeAsItIs() {
        AppWindow app;
        QVERIFY(app.signIn({.server = m_server.origin()}));
        // A folder where the store's file should be: the store can be neither read nor written.
        const QString file = QDir(app.storeFolder()).filePath(u"kevora.ini"_s);
        // Removing must succeed, which also proves that the path is right and that signing in had
        // written the file; otherwise the folder would block nothing.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
        app.click(app.find(u"logOutButton"_s));
        // The button has to be usable again after the failure, as the second attempt below clicks
        // it.
        QTRY_VERIFY(app.find(u"logOutButton"_s)->isEnabled());
        QTest::qWait(100);
        QCOMPARE(app.currentScreen()->objectName(), u"homeScreen"_s);
        QCOMPARE(app.depth(), 1);

        // Once the store works again, log-out goes through.
        QVERIFY(QDir(file).removeRecursively());
        app.click(app.find(u"logOutButton"_s));
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
    }
};

} // namespace
} // namespace kevora::test

// Creates the GUI application that the windows need. The .moc include follows because the Q_OBJECT
// classes are defined in this .cpp file.
QTEST_MAIN(kevora::test::HomeScreenTest)
#include "home_screen_test.moc"
