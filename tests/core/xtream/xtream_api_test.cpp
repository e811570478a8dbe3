/*
 * Runs the API client against a loopback HTTP server and checks the addresses it builds, its time
 * limit, the message each kind of failure leads to, the sign-in verdict and the decoding of
 * answers. A test sets up a route, builds a client for that server, awaits the task and looks at
 * the outcome, which carries a value or an error; describe turns an error into text that a table
 * can hold. Log messages from Qt are collected over the whole run, and the last step demands that
 * there were none. After each test the deferred deletions are carried out, so that no network
 * object reaches into the next one.
 */
#include "core/errors/format_error.h"
#include "core/errors/friendly_error_message.h"
#include "core/errors/transport_error.h"
#include "core/errors/uri_error.h"
#include "core/errors/xtream_exception.h"
#include "core/net/answer_charset.h"
#include "core/xtream/xtream_api.h"
#include "support/await_task.h"
#include "support/released_networks.h"
#include "support/test_http_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using kevora::AnswerCharset;
using kevora::FormatError;
using kevora::HttpAnswer;
using kevora::TransportError;
using kevora::UriError;
using kevora::XtreamAccount;
using kevora::XtreamApi;
using kevora::XtreamException;
using kevora::test::awaitTask;
using kevora::test::HttpResponse;
using kevora::test::TestHttpServer;

Q_DECLARE_METATYPE(XtreamApi::Parameters)
Q_DECLARE_METATYPE(HttpResponse)

namespace {

// The messages are spelled out here, so a change of wording in the code under test has to be
// repeated in these constants.
const QString generic = u"Something went wrong. Please try again."_s;
const QString tooLong = u"The server took too long to respond. Try again."_s;
const QString unreachable = u"Can't reach the server. Check the server URL and your internet "
                            u"connection, then try again."_s;
const QString rejected = u"Incorrect login details, or your subscription has expired"_s;
/// Stands in a table for "fails with an error of no known kind".
const QString formatError = u"<FormatError>"_s;

/// What a failure shows: the text of an XtreamException, or a marker for the other kinds.
QString describe(const std::exception_ptr& error) {
    // The pointer must not be null, since rethrowing a null one is undefined; the callers check
    // outcome.error first. The first matching handler wins, so the general std::exception has to
    // stay last.
    try {
        std::rethrow_exception(error);
    } catch (const XtreamException& e) {
        return e.message();
    } catch (const FormatError&) {
        return formatError;
    } catch (const std::exception& e) {
        return u"<other: "_s + QString::fromUtf8(e.what()) + u'>';
    }
}

// The default media type matters: without a charset, application/json is decoded as UTF-8, while
// text/html is decoded as Latin-1.
HttpResponse jsonAnswer(QByteArray body, QByteArray contentType = "application/json") {
    return HttpResponse::withBody(std::move(body), std::move(contentType));
}

XtreamApi apiFor(const TestHttpServer& server, const QString& username = u"u"_s,
                 const QString& password = u"p"_s,
                 std::chrono::milliseconds timeLimit = XtreamApi::defaultTimeLimit) {
    return XtreamApi(XtreamAccount(server.origin(), username, password), timeLimit);
}

// Lives at namespace scope because the message handler is a plain function pointer, so its lambda
// can capture nothing.
QList<QtMsgType> loggedMessages;

} // namespace

class TestXtreamApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void uri_data();
    void uri();
    void uriRefusesAnAddressThatIsNoUri_data();
    void uriRefusesAnAddressThatIsNoUri();
    void credentialsReachTheServerAsTyped_data();
    void credentialsReachTheServerAsTyped();
    void parametersReachTheServerInOrder();

    void getGivesTheAnswerWhateverItsStatus_data();
    void getGivesTheAnswerWhateverItsStatus();
    void timeLimitCoversTheCompleteAnswer_data();
    void timeLimitCoversTheCompleteAnswer();
    void fetchFailures_data();
    void fetchFailures();
    void callsRunAtOnceAndOutliveTheirApi();

    void authenticate_data();
    void authenticate();

    void charsetOfContentType_data();
    void charsetOfContentType();
    void decodeAnswerText_data();
    void decodeAnswerText();
    void json_data();
    void json();
    void friendlyErrorMessage_data();
    void friendlyErrorMessage();
};

void TestXtreamApi::initTestCase() {
    // While this handler is installed, Qt messages are not printed. Just their type is kept, so a
    // failure at the end tells how many there were but not what they said.
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString&) { loggedMessages << type; });
}

void TestXtreamApi::cleanup() {
    // Replies and network managers go with deleteLater; let them go before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Has to follow the deletions above, which let go of the objects this waits for.
    QVERIFY(kevora::test::waitForReleasedNetworks());
}

void TestXtreamApi::cleanupTestCase() {
    // The default handler comes back before the check, so later messages are printed again and no
    // longer counted.
    qInstallMessageHandler(nullptr);
    // A warning from any test in the run fails here, not in the test that caused it.
    QCOMPARE(loggedMessages.size(), 0);
}

void TestXtreamApi::uri_data() {
    QTest::addColumn<QString>("serverUrl");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<XtreamApi::Parameters>("parameters");
    QTest::addColumn<QByteArray>("uri");
    // The credentials part ends in & even when nothing follows. Parameters are joined behind it,
    // so an address with parameters has no & at its end, as the next row shows.
    QTest::newRow("sign-in ends in &")
        << u" host:8080/ "_s << u"u"_s << u"p"_s << XtreamApi::Parameters()
        << QByteArray("http://host:8080/player_api.php?username=u&password=p&");
    QTest::newRow("parameters after the credentials, in order")
        << u"http://host"_s << u"u"_s << u"p"_s
        << XtreamApi::Parameters{{u"action"_s, u"get_live_streams"_s}, {u"category_id"_s, u"7"_s}}
        << QByteArray("http://host/player_api.php?username=u&password=p&action=get_live_streams"
                      "&category_id=7");
    // The account keeps the capitals in its base, but scheme and host come out in lower case once
    // the address is a URL. Both slashes at the end go, and a single one joins the path to the
    // script name.
    QTest::newRow("path of the base kept")
        << u"HTTPS://Host/iptv//"_s << u"u"_s << u"p"_s << XtreamApi::Parameters()
        << QByteArray("https://host/iptv/player_api.php?username=u&password=p&");
    // Without encoding, the value 1&x=2 would reach the server as two parameters. A blank becomes
    // %20 and not +, and é becomes its two UTF-8 bytes, %C3%A9.
    QTest::newRow("credentials and values encoded as query components")
        << u"http://host"_s << u"a b+c"_s << u"&#=%?/é"_s
        << XtreamApi::Parameters{{u"category_id"_s, u"1&x=2"_s}}
        << QByteArray("http://host/player_api.php?username=a%20b%2Bc"
                      "&password=%26%23%3D%25%3F%2F%C3%A9&category_id=1%26x%3D2");
    QTest::newRow("unreserved characters left alone")
        << u"http://host"_s << u"A-z.0_9~"_s << u"p"_s << XtreamApi::Parameters()
        << QByteArray("http://host/player_api.php?username=A-z.0_9~&password=p&");
    // The base's path is mended where it must be: in 50%off no hex digits follow the %, so it
    // becomes %25. A password is taken literally instead, so the % of %41 is encoded too; left
    // alone, it would reach the server as the letter A.
    QTest::newRow("blank and stray % in the base's path")
        << u"http://host/my list/50%off"_s << u"u"_s << u"%41"_s << XtreamApi::Parameters()
        << QByteArray("http://host/my%20list/50%25off/player_api.php?username=u&password=%2541&");
}

void TestXtreamApi::uri() {
    QFETCH(QString, serverUrl);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(XtreamApi::Parameters, parameters);
    QFETCH(QByteArray, uri);
    const XtreamApi api(XtreamAccount(serverUrl, username, password));
    // The encoded bytes are compared, because a more readable form of the URL could hide a missing
    // or doubled escape.
    QCOMPARE(api._uri(parameters).toEncoded(), uri);
}

void TestXtreamApi::uriRefusesAnAddressThatIsNoUri_data() {
    QTest::addColumn<QString>("serverUrl");
    QTest::newRow("port not a number") << u"host:abc"_s;
    QTest::newRow("blank in the host") << u"http://my host"_s;
    QTest::newRow("unclosed IPv6 bracket") << u"http://[::1"_s;
}

void TestXtreamApi::uriRefusesAnAddressThatIsNoUri() {
    QFETCH(QString, serverUrl);
    const XtreamApi api(XtreamAccount(serverUrl, u"user"_s, u"s3cr3t"_s));
    try {
        api._uri();
        QFAIL("no UriError");
    } catch (const UriError& error) {
        // The address being built has the password in its query, but the text of the error must
        // not repeat it.
        QVERIFY(!QByteArray(error.what()).contains("s3cr3t"));
    }
    // authenticate fails the same way, before any request.
    const auto outcome = awaitTask(api.authenticate());
    QVERIFY(outcome.error);
    // The error arrives through the task; if authenticate threw at the call itself, the exception
    // would leave this test before awaitTask ran.
    QVERIFY_THROWS_EXCEPTION(UriError, std::rethrow_exception(outcome.error));
    // A UriError has no message of its own for the user, so the text given by the caller is shown.
    QCOMPARE(kevora::friendlyErrorMessage(outcome.error, u"Sign-in failed."_s),
             u"Sign-in failed."_s);
}

void TestXtreamApi::credentialsReachTheServerAsTyped_data() {
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    // Left as it is, & would end the password after its first letter and start a new item.
    QTest::newRow("ampersand") << u"me"_s << u"a&b"_s;
    // A bare # would end the query, and the rest would not be sent at all.
    QTest::newRow("hash") << u"me"_s << u"a#b"_s;
    // Many servers read + in a query as a blank, so it has to travel as %2B.
    QTest::newRow("plus") << u"me"_s << u"a+b"_s;
    QTest::newRow("blank") << u"me"_s << u"a b"_s;
    QTest::newRow("non-ASCII") << u"José"_s << u"é€😀"_s;
    // Encoded once, the password is 100%25%2541, and decoding once gives it back. Encoding too
    // little or twice would leave the server with another text.
    QTest::newRow("equals, percent, escape-like") << u"x=y"_s << u"100%%41"_s;
}

void TestXtreamApi::credentialsReachTheServerAsTyped() {
    QFETCH(QString, username);
    QFETCH(QString, password);
    TestHttpServer server;
    server.route("/player_api.php", jsonAnswer(R"({"user_info":{"auth":1}})"));
    const auto outcome = awaitTask(apiFor(server, username, password).authenticate());
    QVERIFY(outcome.value);
    // Signing in takes exactly one request.
    QCOMPARE(server.requests().size(), 1);
    const auto& request = server.requests().first();
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    QCOMPARE(request.queryItems(), (QList<std::pair<QString, QString>>{{u"username"_s, username},
                                                                       {u"password"_s, password}}));
    // The parsed items above do not show the final &, so the raw query is looked at as well.
    QVERIFY(request.rawQuery.endsWith('&'));
}

void TestXtreamApi::parametersReachTheServerInOrder() {
    TestHttpServer server;
    server.route("/player_api.php", jsonAnswer("[]"));
    const XtreamApi api = apiFor(server);
    const XtreamApi::Parameters parameters{{u"action"_s, u"get_series_info"_s},
                                           {u"series_id"_s, u"12 #3"_s}};
    // Checked before the requests are read: first() needs a list that is not empty, and an answer
    // proves that a request arrived.
    QVERIFY(awaitTask(api._get(api._uri(parameters))).value);
    QCOMPARE(server.requests().first().queryItems(),
             (QList<std::pair<QString, QString>>{{u"username"_s, u"u"_s},
                                                 {u"password"_s, u"p"_s},
                                                 {u"action"_s, u"get_series_info"_s},
                                                 {u"series_id"_s, u"12 #3"_s}}));
}

void TestXtreamApi::getGivesTheAnswerWhateverItsStatus_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<QByteArray>("body");
    QByteArray large(3 * 1024 * 1024 + 7, '\0');
    // The pattern repeats every 26 bytes, so a lost or doubled block shifts the letters after it
    // unless its length is a multiple of 26. Blocks whose size is a power of two are therefore
    // noticed.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>('a' + i % 26);
    QTest::newRow("200") << 200 << false << QByteArray("{\"a\":1}");
    QTest::newRow("404 with a body") << 404 << false << QByteArray("<h1>Not Found</h1>");
    // An empty body is a valid answer too, and it must still have the spare room checked at the
    // end of the test.
    QTest::newRow("500 empty") << 500 << false << QByteArray();
    QTest::newRow("large, sized") << 200 << false << large;
    QTest::newRow("large, chunked") << 200 << true << large;
}

// _get passes on any status with its body. Judging the status is left to authenticate, which turns
// 404, 503 and even 201 into an error.
void TestXtreamApi::getGivesTheAnswerWhateverItsStatus() {
    QFETCH(int, status);
    QFETCH(bool, chunked);
    QFETCH(QByteArray, body);
    TestHttpServer server;
    HttpResponse response = jsonAnswer(body, "text/plain; charset=ISO-8859-1");
    response.status = status;
    response.chunked = chunked;
    response.headers.append(std::pair<QByteArray, QByteArray>("X-Panel", "xui"));
    server.route("/player_api.php", response);
    const XtreamApi api = apiFor(server);

    const auto outcome = awaitTask(api._get(api._uri()));
    QVERIFY(outcome.value);
    const HttpAnswer& answer = *outcome.value;
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.header("content-type"), QByteArray("text/plain; charset=ISO-8859-1"));
    // Header names are matched without regard to case: sent as X-Panel, asked for as X-PANEL. The
    // Content-Type above is asked for in lower case.
    QCOMPARE(answer.header("X-PANEL"), QByteArray("xui"));
    // Compared before the content, since this check prints both lengths on failure, while the next
    // one just reports that the bodies differ.
    QCOMPARE(answer.body.size(), body.size());
    QVERIFY(answer.body == body);
    // The buffer must have at least answerBodyPadding bytes allocated beyond the data. Copying or
    // shrinking the body on its way here could lose that room without changing its content.
    QVERIFY(answer.body.capacity() - answer.body.size() >= kevora::answerBodyPadding);
}

void TestXtreamApi::timeLimitCoversTheCompleteAnswer_data() {
    QTest::addColumn<int>("headersAfterMs");
    QTest::addColumn<int>("bodyEndAfterMs");
    QTest::addColumn<bool>("timesOut");
    // The limit is 1 s.
    QTest::newRow("complete well before the limit") << 0 << 0 << false;
    // Two waits of 300 ms come to about 600 ms, so the call still has some 400 ms to spare.
    QTest::newRow("complete shortly before the limit") << 300 << 300 << false;
    // The status arrives at once here, so a limit that ended with the headers would let this
    // answer through.
    QTest::newRow("status early, body too late") << 0 << 2500 << true;
    QTest::newRow("nothing until too late") << 2500 << 0 << true;
}

void TestXtreamApi::timeLimitCoversTheCompleteAnswer() {
    QFETCH(int, headersAfterMs);
    QFETCH(int, bodyEndAfterMs);
    QFETCH(bool, timesOut);
    TestHttpServer server;
    HttpResponse response = jsonAnswer(R"({"user_info":{"auth":1}})");
    response.delayBeforeHeaders = std::chrono::milliseconds(headersAfterMs);
    response.delayBeforeBodyEnd = std::chrono::milliseconds(bodyEndAfterMs);
    server.route("/player_api.php", response);
    const XtreamApi api = apiFor(server, u"u"_s, u"p"_s, 1000ms);

    // Started before the call is made, so the measured time cannot be shorter than the limit the
    // call has to respect.
    QElapsedTimer clock;
    clock.start();
    const auto outcome = awaitTask(api.authenticate());
    const qint64 elapsed = clock.elapsed();
    if (!timesOut) {
        QVERIFY(outcome.value);
        // Rows that finish in time are not timed; having a value is enough.
        return;
    }
    QVERIFY(outcome.error);
    // describe gives the bare message for an XtreamException alone, so this also checks that the
    // timeout arrives as one. The time allowed below ends at 2000 ms, under the server's 2500 ms,
    // so a call that waited for the server would fail.
    QCOMPARE(describe(outcome.error), tooLong);
    // The call ends at the limit; it does not wait for the abandoned exchange.
    QVERIFY2(elapsed >= 1000 && elapsed < 2000, QByteArray::number(elapsed).constData());
}

void TestXtreamApi::fetchFailures_data() {
    QTest::addColumn<QString>("serverUrl"); // empty: the loopback server
    QTest::addColumn<HttpResponse>("response");
    QTest::addColumn<QString>("message");
    // The server stops after 100 of the 5000 bytes. The part received must count as a failure and
    // not be passed on as a short answer.
    HttpResponse dropped = jsonAnswer(QByteArray(5000, ' '));
    dropped.dropAfterBodyBytes = 100;
    HttpResponse garbage;
    garbage.raw = QByteArray("this is not HTTP\r\n\r\n");
    HttpResponse silent;
    silent.raw = QByteArray();

    QTest::newRow("connection dropped mid-body") << QString() << dropped << unreachable;
    QTest::newRow("not an HTTP answer") << QString() << garbage << unreachable;
    QTest::newRow("closed without an answer") << QString() << silent << unreachable;
    // The top-level domain .invalid is reserved and has no hosts, so the lookup fails on any
    // network that follows the standard.
    QTest::newRow("host name not found")
        << u"http://no-such-host.invalid"_s << HttpResponse() << unreachable;
    QTest::newRow("no host in the address") << u" / "_s << HttpResponse() << generic;
}

void TestXtreamApi::fetchFailures() {
    QFETCH(QString, serverUrl);
    QFETCH(HttpResponse, response);
    QFETCH(QString, message);
    TestHttpServer server;
    server.route("/player_api.php", response);
    const XtreamApi api(
        XtreamAccount(serverUrl.isEmpty() ? server.origin() : serverUrl, u"u"_s, u"p"_s));
    // _uri runs outside the task, so an address it refused would throw here and not end up in
    // outcome.error.
    const auto outcome = awaitTask(api._get(api._uri()));
    QVERIFY(outcome.error);
    QCOMPARE(describe(outcome.error), message);
}

// Starts six calls before waiting for any and destroys their clients while the calls are still
// open. Each call must therefore hold what it needs itself, and must not mix up its answer with
// that of another.
void TestXtreamApi::callsRunAtOnceAndOutliveTheirApi() {
    TestHttpServer server;
    server.route("/player_api.php", [](const kevora::test::HttpRequest& request) {
        HttpResponse response = jsonAnswer(request.queryValue(u"n"_s).value_or(QString()).toUtf8());
        // The later the call, the sooner its answer: 300 ms for n = 0 down to 100 ms for n = 4.
        // The answers arrive in reverse order, so handing them out by arrival would give the wrong
        // bodies.
        response.delayBeforeHeaders = std::chrono::milliseconds(
            300 - 50 * request.queryValue(u"n"_s).value_or(u"0"_s).toInt());
        return response;
    });
    quint16 refusedPort = 0;
    {
        // Takes a port and gives it back at the end of the block. Nothing listens there
        // afterwards, so a connection to it is refused.
        TestHttpServer closed;
        refusedPort = closed.port();
    }

    // The tasks are kept outside the next block so that they outlive the clients created in it. A
    // QCoro task starts running when it is called, not when it is awaited.
    std::vector<QCoro::Task<HttpAnswer>> calls;
    {
        const XtreamApi api = apiFor(server);
        for (int n = 0; n < 5; ++n)
            calls.push_back(api._get(api._uri({{u"n"_s, QString::number(n)}})));
        const XtreamApi refused(
            XtreamAccount(u"127.0.0.1:"_s + QString::number(refusedPort), u"u"_s, u"p"_s));
        calls.push_back(refused._get(refused._uri()));
    }
    for (int n = 0; n < 5; ++n) {
        // The first task awaited is the slowest, so the others have probably finished by the time
        // their turn comes; awaiting a finished task must work as well. Each task is moved out and
        // can be awaited just once.
        const auto outcome = awaitTask(std::move(calls[static_cast<std::size_t>(n)]));
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->body, QByteArray::number(n));
    }
    const auto refusedOutcome = awaitTask(std::move(calls.back()));
    QVERIFY(refusedOutcome.error);
    QCOMPARE(describe(refusedOutcome.error), unreachable);
}

void TestXtreamApi::authenticate_data() {
    QTest::addColumn<HttpResponse>("response");
    QTest::addColumn<QString>("failure"); // empty: accepted
    const auto withStatus = [](int status, QByteArray body) {
        HttpResponse response = jsonAnswer(std::move(body));
        response.status = status;
        return response;
    };
    // Also serves the rows for a wrong status and for an array around it, where an otherwise good
    // answer must still be turned down.
    const QByteArray accepted = R"({"user_info":{"auth":1,"status":"Active"},"server_info":{}})";

    QTest::newRow("auth 1") << jsonAnswer(accepted) << QString();
    // The value is compared as a number, so 1, 1.0 and 1e0 are the same.
    QTest::newRow("auth 1.0") << jsonAnswer(R"({"user_info":{"auth":1.0}})") << QString();
    QTest::newRow("auth 1e0") << jsonAnswer(R"({"user_info":{"auth":1e0}})") << QString();
    QTest::newRow("byte-order mark")
        << jsonAnswer(QByteArray("\xef\xbb\xbf" + accepted)) << QString();
    // The two bytes of é are read as two Latin-1 characters. The name comes out wrong, but the
    // text is still valid JSON and the sign-in succeeds. The bytes stand in a literal of their own
    // because a raw string does not process escapes.
    QTest::newRow("no charset, not JSON media type: Latin-1")
        << jsonAnswer(R"({"user_info":{"auth":1,"username":"Jos)"
                      "\xc3\xa9"
                      R"("}})",
                      "text/html")
        << QString();
    // Nothing is converted to a number: the text "1" and true are turned down just like 0 and 2.
    QTest::newRow("auth \"1\"") << jsonAnswer(R"({"user_info":{"auth":"1"}})") << rejected;
    QTest::newRow("auth true") << jsonAnswer(R"({"user_info":{"auth":true}})") << rejected;
    QTest::newRow("auth 0") << jsonAnswer(R"({"user_info":{"auth":0}})") << rejected;
    QTest::newRow("auth 2") << jsonAnswer(R"({"user_info":{"auth":2}})") << rejected;
    QTest::newRow("auth missing") << jsonAnswer(R"({"user_info":{}})") << rejected;
    QTest::newRow("top-level array") << jsonAnswer(QByteArray("[" + accepted + "]")) << rejected;
    QTest::newRow("top-level number") << jsonAnswer("1") << rejected;
    // Null counts as missing and means a rejected login. A user_info of any other wrong type, as
    // in the three rows from the array on, is a FormatError instead.
    QTest::newRow("user_info null") << jsonAnswer(R"({"user_info":null})") << rejected;
    // An auth outside user_info does not count.
    QTest::newRow("user_info missing") << jsonAnswer(R"({"auth":1})") << rejected;
    QTest::newRow("user_info array") << jsonAnswer(R"({"user_info":[{"auth":1}]})") << formatError;
    QTest::newRow("user_info string") << jsonAnswer(R"({"user_info":"1"})") << formatError;
    QTest::newRow("user_info false") << jsonAnswer(R"({"user_info":false})") << formatError;
    // Text that cannot be read as JSON is reported as a rejected login, although _json by itself
    // fails with the general message.
    QTest::newRow("not JSON") << jsonAnswer("<html>Login</html>", "text/html") << rejected;
    QTest::newRow("empty body") << jsonAnswer("") << rejected;
    // The byte C3 calls for a second byte from 80 to BF, but 28 follows. Decoding fails before any
    // JSON is parsed, and the auth of 1 in front of it does not help.
    QTest::newRow("malformed UTF-8") << jsonAnswer(R"({"user_info":{"auth":1},"x":")"
                                                   "\xc3\x28"
                                                   R"("})")
                                     << rejected;
    // These bytes would be valid UTF-8, but the charset in the header wins over the JSON default,
    // and US-ASCII ends at 7F.
    QTest::newRow("non-ASCII under US-ASCII") << jsonAnswer(R"({"user_info":{"auth":1},"x":")"
                                                            "\xc3\xa9"
                                                            R"("})",
                                                            "application/json; charset=us-ascii")
                                              << rejected;
    // The body would be accepted, so this row shows that the status is judged first.
    QTest::newRow("404")
        << withStatus(404, accepted)
        << u"The server responded with an error (code 404). Check the server URL."_s;
    // Just 200 is accepted; other success codes are errors too.
    QTest::newRow("201")
        << withStatus(201, accepted)
        << u"The server responded with an error (code 201). Check the server URL."_s;
    QTest::newRow("503")
        << withStatus(503, "")
        << u"The server responded with an error (code 503). Check the server URL."_s;
}

void TestXtreamApi::authenticate() {
    QFETCH(HttpResponse, response);
    QFETCH(QString, failure);
    TestHttpServer server;
    server.route("/player_api.php", response);
    const auto outcome = awaitTask(apiFor(server).authenticate());
    // Tells a call that did not end from one that ended with the wrong result.
    QVERIFY(outcome.finished);
    if (failure.isEmpty()) {
        QVERIFY(outcome.value);
        QVERIFY(outcome.value->value(u"user_info"_s).isObject());
    } else {
        QVERIFY(outcome.error);
        QCOMPARE(describe(outcome.error), failure);
    }
}

void TestXtreamApi::charsetOfContentType_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<AnswerCharset>("charset");
    QTest::newRow("json, no charset") << QByteArray("application/json") << AnswerCharset::utf8;
    QTest::newRow("JSON in capitals, blanks")
        << QByteArray(" Application/JSON ; foo=bar") << AnswerCharset::utf8;
    // Without a Content-Type, the answer is treated like one that is not JSON.
    QTest::newRow("no header") << QByteArray() << AnswerCharset::latin1;
    QTest::newRow("html, no charset") << QByteArray("text/html") << AnswerCharset::latin1;
    QTest::newRow("html, UTF-8") << QByteArray("text/html; charset=UTF-8") << AnswerCharset::utf8;
    QTest::newRow("quoted") << QByteArray("text/plain; charset=\"utf-8\"") << AnswerCharset::utf8;
    QTest::newRow("csUTF8") << QByteArray("text/plain;charset=csUTF8") << AnswerCharset::utf8;
    // A charset that is given overrides the UTF-8 default of the JSON media type.
    QTest::newRow("json, latin1 alias")
        << QByteArray("application/json; charset=latin1") << AnswerCharset::latin1;
    QTest::newRow("IBM819") << QByteArray("application/json; charset=IBM819")
                            << AnswerCharset::latin1;
    QTest::newRow("US-ASCII") << QByteArray("text/plain; charset=US-ASCII") << AnswerCharset::ascii;
    QTest::newRow("ANSI_X3.4-1968")
        << QByteArray("application/json; charset=ANSI_X3.4-1968") << AnswerCharset::ascii;
    // A charset that is not known falls back to Latin-1, even for JSON, and not to the UTF-8
    // default, which applies when no charset is named.
    QTest::newRow("json, unknown charset")
        << QByteArray("application/json; charset=windows-1252") << AnswerCharset::latin1;
    QTest::newRow("json, unregistered utf8")
        << QByteArray("application/json; charset=utf8") << AnswerCharset::latin1;
}

void TestXtreamApi::charsetOfContentType() {
    QFETCH(QByteArray, contentType);
    QFETCH(AnswerCharset, charset);
    QCOMPARE(kevora::answerCharset(contentType), charset);
}

void TestXtreamApi::decodeAnswerText_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text"); // null: a decoding failure
    // Three bytes, E2 82 AC, make the euro sign, so five bytes between the quotes become two
    // characters.
    QTest::newRow("UTF-8") << QByteArray("application/json")
                           << QByteArray("\"\xc3\xa9\xe2\x82\xac\"") << u"\"é€\""_s;
    QTest::newRow("Latin-1 by default")
        << QByteArray("text/html") << QByteArray("\xc3\xa9") << u"Ã©"_s;
    QTest::newRow("ASCII") << QByteArray("text/plain; charset=us-ascii") << QByteArray("abc")
                           << u"abc"_s;
    // 80 is the first value beyond ASCII, so this row sits right on the limit.
    QTest::newRow("byte above 127 under ASCII")
        << QByteArray("text/plain; charset=us-ascii") << QByteArray("ab\x80") << QString();
    // C3 opens a sequence of two bytes and the text ends there. The incomplete end is an error and
    // is not dropped or replaced.
    QTest::newRow("truncated UTF-8")
        << QByteArray("application/json") << QByteArray("ab\xc3") << QString();
    // C0 AF would be a slash spread over two bytes. UTF-8 allows just the shortest form, so it
    // must be refused.
    QTest::newRow("overlong UTF-8")
        << QByteArray("application/json") << QByteArray("\xc0\xaf") << QString();
    // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow.
    QTest::newRow("encoded surrogate")
        << QByteArray("text/plain; charset=utf-8") << QByteArray("\xed\xa0\x80") << QString();
}

void TestXtreamApi::decodeAnswerText() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    HttpAnswer answer;
    answer.status = 200;
    answer.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", contentType));
    answer.body = body;
    // A null text marks a row that must fail, so a row that expects an empty result would need a
    // text that is empty but not null.
    if (text.isNull())
        QVERIFY_THROWS_EXCEPTION(FormatError, kevora::decodeAnswerText(answer));
    else
        QCOMPARE(kevora::decodeAnswerText(answer), text);
}

void TestXtreamApi::json_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QJsonValue>("value"); // undefined: not JSON
    QTest::newRow("object") << u" {\"a\":[1,2]} "_s
                            << QJsonValue(QJsonObject{{u"a"_s, QJsonArray{1, 2}}});
    // A single string, number, boolean or null is a complete JSON text, so _json must not insist
    // on an object or array.
    QTest::newRow("string") << u"\"x\""_s << QJsonValue(u"x"_s);
    QTest::newRow("number") << u"-1.5e2"_s << QJsonValue(-150.0);
    QTest::newRow("boolean") << u"false"_s << QJsonValue(false);
    QTest::newRow("null") << u"null"_s << QJsonValue(QJsonValue::Null);
    QTest::newRow("empty") << u""_s << QJsonValue(QJsonValue::Undefined);
    // Between brackets this would be a valid array of two elements. A parser that wraps the text
    // to read single values has to notice the second one.
    QTest::newRow("two values") << u"1,2"_s << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("two arrays") << u"[1],[2"_s << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("unclosed") << u"{\"a\":"_s << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("trailing comma") << u"[1,]"_s << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("html") << u"<html>"_s << QJsonValue(QJsonValue::Undefined);
}

void TestXtreamApi::json() {
    QFETCH(QString, text);
    QFETCH(QJsonValue, value);
    // An undefined value cannot come from JSON text, which is why it can mark the rows that must
    // fail.
    if (!value.isUndefined()) {
        QCOMPARE(XtreamApi::_json(text), value);
        return;
    }
    try {
        XtreamApi::_json(text);
        QFAIL("no XtreamException");
    } catch (const XtreamException& error) {
        QCOMPARE(error.message(), generic);
    }
}

void TestXtreamApi::friendlyErrorMessage_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("message");
    const QString mine = u"Could not load the channels."_s;
    QTest::newRow("XtreamException keeps its message")
        << std::make_exception_ptr(XtreamException(u"Exact words."_s)) << u"Exact words."_s;
    QTest::newRow("time limit") << std::make_exception_ptr(
                                       TransportError(TransportError::Kind::timeLimit))
                                << tooLong;
    QTest::newRow("unreachable") << std::make_exception_ptr(
                                        TransportError(TransportError::Kind::unreachable))
                                 << unreachable;
    // Only the time limit and the unreachable server have a message of their own; other transport
    // failures take the caller's text.
    QTest::newRow("other transport failure")
        << std::make_exception_ptr(TransportError(TransportError::Kind::other)) << mine;
    // The exception's own text, shape, is for developers and must not reach the user.
    QTest::newRow("format error") << std::make_exception_ptr(FormatError("shape")) << mine;
    // Exceptions of any type have to be handled, not just those derived from std::exception.
    QTest::newRow("not a std::exception") << std::make_exception_ptr(42) << mine;
    // A null pointer is allowed here and gives the caller's text, whereas describe above must not
    // be given one.
    QTest::newRow("no error") << std::exception_ptr() << mine;
}

void TestXtreamApi::friendlyErrorMessage() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, message);
    QCOMPARE(kevora::friendlyErrorMessage(error, u"Could not load the channels."_s), message);
    // Rows that took the caller's text are asked again without one and must then give the general
    // message. The text is written three times, in the table and twice here, and has to stay the
    // same in all three places for this check to run.
    if (message == u"Could not load the channels."_s)
        QCOMPARE(kevora::friendlyErrorMessage(error), generic);
}

// Gives the tests a QCoreApplication, whose event loop the network code needs, without requiring a
// display.
QTEST_GUILESS_MAIN(TestXtreamApi)
#include "xtream_api_test.moc"
