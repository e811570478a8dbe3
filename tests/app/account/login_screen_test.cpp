// The sign-in screen against a real HTTP server on 127.0.0.1: every message the user can get,
// the busy state, trimming, and the hand-over to the home screen.
#include "core/personal/account_storage.h"
#include "support/app/app_window.h"
#include "support/await_task.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QTcpServer>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kevora::test {
namespace {

// Drives the real sign-in screen in an app window and checks what the user sees, what reaches the
// server and what ends up in the account store. Tests that need an answer set up its route first,
// then open a window, wait for the login screen, collect its items with screenOf, and type and
// click as a user would. Answers arrive through the event loop, so a test waits for the busy state
// to end before it reads the message. Checks made straight after a click, without waiting, are
// about what the click itself must change.
const QByteArray kApiPath = "/player_api.php";

HttpResponse json(const QByteArray& body) {
    return HttpResponse::withBody(body, "application/json");
}

HttpResponse accepted() {
    return json(R"({"user_info":{"auth":1,"status":"Active"},"server_info":{}})");
}

/// The account in the store; none when nothing is stored (or it cannot be read).
std::optional<XtreamAccount> storedAccount() {
    // Waits for the load to end. A wait that does not finish counts as nothing stored as well, so
    // a caller cannot tell the cases apart.
    const auto loaded = awaitTask(Storage::load());
    if (!loaded.finished || loaded.error || !loaded.value)
        return std::nullopt;
    return *loaded.value;
}

/// The same answer, sent only after that delay.
HttpResponse after(std::chrono::milliseconds delay, HttpResponse response) {
    response.delayBeforeHeaders = delay;
    return response;
}

/// A port on 127.0.0.1 where nothing listens.
quint16 closedPort() {
    QTcpServer probe;
    // No port is given, so the system picks a free one.
    probe.listen(QHostAddress::LocalHost);
    // Read before close(): a server that no longer listens reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Qt Test runs the private slots; a slot ending in _data fills the table for the slot of the same
// name, which then runs once for each row.
class LoginScreenTest : public QObject {
    Q_OBJECT

    struct Screen {
        // Plain pointers that own nothing: the window must outlive them, and they are meant for
        // use only while the login screen is the current one.
        QQuickItem* server;
        QQuickItem* username;
        QQuickItem* password;
        QQuickItem* button;
        QQuickItem* error;
        QObject* controller;
    };

    // Call it only after waitForScreen has seen the login screen, since the items are looked up
    // once, here, by object name.
    Screen screenOf(AppWindow& app) {
        Screen screen{app.find(u"serverField"_s),   app.find(u"usernameField"_s),
                      app.find(u"passwordField"_s), app.find(u"signInButton"_s),
                      app.find(u"errorText"_s),     nullptr};
        QQuickItem* login = app.currentScreen();
        // The controller is looked up below the current screen as a plain QObject and stays null
        // when there is no screen. Only failureMessages uses it, so only that test checks it.
        screen.controller =
            login == nullptr ? nullptr : login->findChild<QObject*>(u"controller"_s);
        return screen;
    }

    // Properties are read by name. An unknown name gives an invalid variant, which reads as false,
    // so renaming "busy" in the screen would look like "idle" here.
    static bool isBusy(const Screen& screen) { return screen.button->property("busy").toBool(); }
    // A hidden message counts as no message, whatever text the item still holds.
    static QString shownError(const Screen& screen) {
        return screen.error->isVisible() ? screen.error->property("text").toString() : QString();
    }

private Q_SLOTS:
    void initTestCase() { prepareAppEnvironment(); }

    // Each row carries two functions: serve prepares the server before the window opens, and
    // serverText gives the text for the address field, which depends on a port known only at run
    // time.
    void failureMessages_data() {
        QTest::addColumn<std::function<void(TestHttpServer&)>>("serve");
        QTest::addColumn<std::function<QString(const TestHttpServer&)>>("serverText");
        QTest::addColumn<QString>("expected");

        const auto atServer = [](const TestHttpServer& server) {
            return server.origin();
        };
        const auto nothing = [](TestHttpServer&) {
        };

        // The functions are wrapped in std::function by hand because the row's << takes the type
        // from its argument, and that has to be the column's type; a bare lambda has a type of its
        // own.
        QTest::newRow("time-out") << std::function<void(TestHttpServer&)>(
                                         [](TestHttpServer& server) {
                                             HttpResponse late = accepted();
                                             // The limit of 300 that failureMessages sets runs out
                                             // long before this. The late answer is an accepting
                                             // one, so a limit without effect would sign in and
                                             // fail the row.
                                             late.delayBeforeHeaders = 3s;
                                             server.route(kApiPath, late);
                                         })
                                  << std::function<QString(const TestHttpServer&)>(atServer)
                                  << u"The server took too long to respond. Try again."_s;
        // The closed port is picked when the row runs, not when the table is built, so little time
        // passes between freeing the port and using it.
        QTest::newRow("refused port")
            << std::function<void(TestHttpServer&)>(nothing)
            << std::function<QString(const TestHttpServer&)>(
                   [](const TestHttpServer&) { return u"http://127.0.0.1:%1"_s.arg(closedPort()); })
            << u"Can't reach the server. Check the server URL and your internet connection, "
               "then try again."_s;
        // No route is set: the 404 is the test server's own answer to a path it does not know.
        QTest::newRow("status 404")
            << std::function<void(TestHttpServer&)>(nothing)
            << std::function<QString(const TestHttpServer&)>(atServer)
            << u"The server responded with an error (code 404). Check the server URL."_s;
        QTest::newRow("wrong password")
            << std::function<void(TestHttpServer&)>([](TestHttpServer& server) {
                   server.route(kApiPath, json(R"({"user_info":{"auth":0}})"));
               })
            << std::function<QString(const TestHttpServer&)>(atServer)
            << u"Incorrect login details, or your subscription has expired"_s;
        // A body that is not JSON gets the same sentence as refused login details, unlike the next
        // row, where the JSON is valid but user_info has the wrong shape.
        QTest::newRow("not JSON")
            << std::function<void(TestHttpServer&)>([](TestHttpServer& server) {
                   server.route(kApiPath, HttpResponse::withBody("<html>", "text/html"));
               })
            << std::function<QString(const TestHttpServer&)>(atServer)
            << u"Incorrect login details, or your subscription has expired"_s;
        QTest::newRow("user_info as an array")
            << std::function<void(TestHttpServer&)>([](TestHttpServer& server) {
                   server.route(kApiPath, json(R"({"user_info":[1]})"));
               })
            << std::function<QString(const TestHttpServer&)>(atServer)
            << u"Something went wrong while signing in. Please try again."_s;
        // This sentence differs from the one in the next row: it lacks "while signing in".
        QTest::newRow("empty server address")
            << std::function<void(TestHttpServer&)>(nothing)
            << std::function<QString(const TestHttpServer&)>(
                   [](const TestHttpServer&) { return QString(); })
            << u"Something went wrong. Please try again."_s;
        // "port" is not a number, so this is not a valid URL.
        QTest::newRow("the hint typed literally")
            << std::function<void(TestHttpServer&)>(nothing)
            << std::function<QString(const TestHttpServer&)>(
                   [](const TestHttpServer&) { return u"http://host:port"_s; })
            << u"Something went wrong while signing in. Please try again."_s;
    }

    void failureMessages() {
        QFETCH(std::function<void(TestHttpServer&)>, serve);
        QFETCH(std::function<QString(const TestHttpServer&)>, serverText);
        QFETCH(QString, expected);

        TestHttpServer server;
        serve(server);
        AppWindow app;
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        Screen screen = screenOf(app);
        QVERIFY(screen.controller != nullptr);
        // Must be set before the click, so that the attempt starts with the short limit.
        screen.controller->setProperty("timeLimit", 300);

        // Called once and kept: for the refused port a second call could give another number, and
        // the comparison with the field further down would fail.
        const QString address = serverText(server);
        // For the empty address nothing is typed, and the same empty text is expected in the field
        // afterwards.
        if (!address.isEmpty())
            app.type(screen.server, address);
        app.type(screen.username, u"user"_s);
        app.type(screen.password, u"secret"_s);
        app.click(screen.button);

        // The 5000 ms are only a ceiling; the wait ends as soon as the button is idle. Rows that
        // fail without a request pass at once.
        QTRY_VERIFY_WITH_TIMEOUT(!isBusy(screen), 5000);
        QCOMPARE(shownError(screen), expected);
        // Nothing moves on and the inputs keep what was typed.
        QCOMPARE(app.currentScreen()->objectName(), u"loginScreen"_s);
        QCOMPARE(screen.server->property("text").toString(), address);
        QCOMPARE(screen.password->property("text").toString(), u"secret"_s);
        QVERIFY(screen.button->isEnabled());
        // Asks the store itself: a failed attempt must not leave an account behind.
        QVERIFY(!storedAccount());
    }

    void nothingIsSentForAnAddressThatDoesNotParse() {
        TestHttpServer server;
        AppWindow app;
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        Screen screen = screenOf(app);
        app.type(screen.server, u"http://127.0.0.1:port"_s);
        app.click(screen.button);
        QTRY_VERIFY(!isBusy(screen));
        QCOMPARE(shownError(screen), u"Something went wrong while signing in. Please try again."_s);
        QVERIFY(server.requests().isEmpty());
    }

    void attemptGoesIdleBusyFailedAndANewAttemptClearsTheOldTextAtOnce() {
        TestHttpServer server;
        // The 400 ms keep the request open long enough for the checks of the busy state, which run
        // straight after the click.
        server.route(kApiPath, after(400ms, json(R"({"user_info":{"auth":0}})")));
        AppWindow app;
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        Screen screen = screenOf(app);
        // Username and password stay empty; the attempt is sent all the same, as the count of 1
        // below shows.
        app.type(screen.server, server.origin());

        // Idle: label, enabled, no message.
        QVERIFY(!isBusy(screen));
        QVERIFY(screen.button->isEnabled());
        QVERIFY(!screen.error->isVisible());

        // Busy: spinner, taps ignored (a second tap sends nothing).
        app.click(screen.button);
        // Checked without waiting: the click itself has to switch the button to busy, or a quick
        // second tap could get through.
        QVERIFY(isBusy(screen));
        QVERIFY(!screen.button->isEnabled());
        QVERIFY(screen.button->findChild<QQuickItem*>(u"spinner"_s)->isVisible());
        app.click(screen.button);

        // Failed: the message, enabled again.
        QTRY_VERIFY_WITH_TIMEOUT(!isBusy(screen), 5000);
        QCOMPARE(shownError(screen),
                 u"Incorrect login details, or your subscription has expired"_s);
        // Two clicks, one request: the second one came while the button was disabled.
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(screen.button->isEnabled());

        // A new attempt clears the old message before its answer comes.
        app.click(screen.button);
        QVERIFY(isBusy(screen));
        // The answer is still 400 ms away, so only the new attempt can have hidden the message.
        QVERIFY(!screen.error->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!isBusy(screen), 5000);
        // Three clicks in all, of which the two made while idle were sent.
        QCOMPARE(server.requests().size(), 2);
        QVERIFY(screen.error->isVisible());
    }

    void formIsCentredAtMost430WideAndScrollsWhenLow_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("formWidth");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("wide window") << QSize(1280, 720) << 430.0 << false;
        // 400 less a margin of 24 on both sides gives 352, which is below the cap of 430.
        QTest::newRow("narrow window") << QSize(400, 720) << 352.0 << false;
        QTest::newRow("low window") << QSize(800, 420) << 430.0 << true;
    }

    void formIsCentredAtMost430WideAndScrollsWhenLow() {
        QFETCH(QSize, size);
        QFETCH(qreal, formWidth);
        QFETCH(bool, scrolls);
        AppWindow app(size);
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        QQuickItem* form = app.find(u"loginForm"_s);
        QQuickItem* scroller = app.find(u"loginScroller"_s);
        QCOMPARE(form->width(), formWidth);
        // For 1280 this is (1280 - 430) / 2 = 425, for 400 it is 24, the margin itself.
        QCOMPARE(form->x(), (size.width() - formWidth) / 2);
        QVERIFY(form->y() >= 24);
        const qreal contentHeight = scroller->property("contentHeight").toReal();
        // The form scrolls exactly when its content is higher than the visible area.
        QCOMPARE(contentHeight > scroller->height(), scrolls);
        // The 24 below the form are measured against the larger of the two heights: the content's
        // when it scrolls, the visible area's when it fits.
        QVERIFY(form->y() + form->height() + 24 <= qMax(contentHeight, scroller->height()));
    }

    void enterInAnInputDoesNotSignIn() {
        TestHttpServer server;
        // The server would accept, so a sign-in started by Enter would show up as a request.
        server.route(kApiPath, accepted());
        AppWindow app;
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        Screen screen = screenOf(app);
        app.type(screen.server, server.origin());
        // Return is the main key and Enter the one on the keypad; Qt tells them apart, so both are
        // tried.
        app.pressKey(Qt::Key_Return);
        app.type(screen.password, u"pw"_s);
        app.pressKey(Qt::Key_Enter);
        // Something that must not happen gives no condition to wait for, so a wrongly sent request
        // gets a fixed time to arrive.
        QTest::qWait(100);
        QVERIFY(!isBusy(screen));
        QVERIFY(server.requests().isEmpty());
    }

    void passwordIsShownAsBullets() {
        AppWindow app;
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        Screen screen = screenOf(app);
        app.type(screen.password, u"abc"_s);
        QCOMPARE(screen.password->property("displayText").toString(), u"•••"_s);
        QCOMPARE(screen.password->property("text").toString(), u"abc"_s);
    }

    void keyboardOnlySignInReplacesTheLoginScreenWithHome() {
        TestHttpServer server;
        server.route(kApiPath, accepted());
        AppWindow app;
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        Screen screen = screenOf(app);

        // Blanks around the address are cut and the slash stays, so the address shown and stored
        // below is the origin plus "/".
        app.type(screen.server, u"  "_s + server.origin() + u"/ "_s);
        app.pressKey(Qt::Key_Tab);
        // Each character is sent as text without a real key code, so "ë" does not depend on a
        // keyboard layout. The events go to the window and reach the input that Tab has focused.
        for (const QChar character : u" Zoë "_s)
            QTest::sendKeyEvent(QTest::Click, &app.view(), Qt::Key_unknown, QString(character), {});
        app.pressKey(Qt::Key_Tab);
        // Only the outer blanks go: " pa ss " becomes "pa ss" and keeps its inner one.
        for (const QChar character : u" pa ss "_s)
            QTest::sendKeyEvent(QTest::Click, &app.view(), Qt::Key_unknown, QString(character), {});
        app.pressKey(Qt::Key_Tab);
        QVERIFY(screen.button->hasActiveFocus());
        app.pressKey(Qt::Key_Space);

        QVERIFY(app.waitForScreen(u"homeScreen"_s));
        // A depth of 1 means home took the place of the login screen rather than lying on top of
        // it, so going back cannot lead to the login.
        QCOMPARE(app.depth(), 1);
        QCOMPARE(server.requests().size(), 1);
        const HttpRequest& request = server.requests().first();
        QCOMPARE(request.queryValue(u"username"_s), u"Zoë"_s);
        QCOMPARE(request.queryValue(u"password"_s), u"pa ss"_s);
        QCOMPARE(app.find(u"serverLine"_s)->property("text").toString(), server.origin() + u"/"_s);
        // The line shows the name in capitals, letters outside ASCII included; the request and the
        // store keep "Zoë".
        QCOMPARE(app.find(u"accountLine"_s)->property("text").toString(), u"Logged in : ZOË"_s);
        QCOMPARE(storedAccount(), XtreamAccount(server.origin() + u"/"_s, u"Zoë"_s, u"pa ss"_s));
    }

    void aFailedSaveIsReportedAndNothingMovesOn() {
        TestHttpServer server;
        // The login itself is accepted, so the failure can only come from saving the account.
        server.route(kApiPath, accepted());
        AppWindow app;
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        // A folder where the store's file should be: the store cannot be written.
        QVERIFY(QDir(app.storeFolder()).mkpath(u"kevora.ini"_s));
        Screen screen = screenOf(app);
        app.type(screen.server, server.origin());
        app.click(screen.button);
        QTRY_VERIFY_WITH_TIMEOUT(!isBusy(screen), 5000);
        QCOMPARE(shownError(screen), u"Something went wrong while signing in. Please try again."_s);
        QCOMPARE(app.currentScreen()->objectName(), u"loginScreen"_s);
    }

    void outcomeIsDroppedWhenTheScreenHasGone() {
        TestHttpServer server;
        // The delay leaves time to remove the screen while the request is still open.
        server.route(kApiPath, after(300ms, accepted()));
        AppWindow app;
        QVERIFY(app.waitForScreen(u"loginScreen"_s));
        Screen screen = screenOf(app);
        app.type(screen.server, server.origin());
        app.click(screen.button);
        QVERIFY(isBusy(screen));

        QMetaObject::invokeMethod(app.navigation(), "clear");
        QTRY_COMPARE(app.depth(), 0);
        // Makes sure the request did go out; without it there would be no outcome to drop.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 5000);
        // Longer than the answer's delay of 300 ms, so the answer has had its time to arrive when
        // the depth is checked again.
        QTest::qWait(500);
        QCOMPARE(app.depth(), 0);
    }
};

} // namespace
} // namespace kevora::test

// Makes the main function for this one class. The .moc file is included below because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(kevora::test::LoginScreenTest)
#include "login_screen_test.moc"
