/*
 * Checks the local HTTP server used in tests by sending it real requests over the loopback
 * interface. Most tests set a route on a TestHttpServer of their own, call fetch() and compare
 * what a Qt client received, or what the server recorded, with what was set. The last test speaks
 * HTTP over a bare socket, because it has to put two requests into a single write. As each test
 * builds its own server, routes and recorded requests do not carry over.
 */
#include "support/test_http_server.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using kevora::test::HttpRequest;
using kevora::test::HttpResponse;
using kevora::test::TestHttpServer;

namespace {

// What a client saw of one answer. The status stays 0 when no status line arrived, since the
// missing attribute converts to 0.
struct Fetched {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    qint64 elapsedMs = 0;
};

// Sends a GET and runs the event loop until the reply has finished, for at most 10 seconds; after
// that it returns TimeoutError with everything else empty.
Fetched fetch(const QString& url) {
    QNetworkAccessManager manager;
    QElapsedTimer clock;
    clock.start();
    // Declared after the manager so that it is destroyed before it. The manager is the reply's
    // parent and would otherwise delete it first, leaving this pointer to delete it again.
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!finished.wait(10000))
        return {QNetworkReply::TimeoutError, 0, {}, {}, 0};
    return {reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->rawHeader("Content-Type"), reply->readAll(), clock.elapsed()};
}

} // namespace

class TestLoopbackHttpServer : public QObject {
    Q_OBJECT
private slots:
    void answersTheRoute_data();
    void answersTheRoute();
    void recordsPathAndQuery();
    void delaysBeforeHeadersAndBodyEnd();
    void dropsTheConnectionMidBody();
    void answersKeptAliveConnectionsInTurn();
};

void TestLoopbackHttpServer::answersTheRoute_data() {
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("noContentLength");
    QTest::addColumn<QByteArray>("body");
    // More than a single TCP segment can carry, so the chunked and until-close bodies have to be
    // put together from several pieces.
    const QByteArray large(300000, 'x');
    QTest::newRow("content-length") << false << false << QByteArray("{\"a\":1}");
    QTest::newRow("chunked") << true << false << large;
    QTest::newRow("until-close") << false << true << large;
    QTest::newRow("empty") << false << false << QByteArray();
}

void TestLoopbackHttpServer::answersTheRoute() {
    QFETCH(bool, chunked);
    QFETCH(bool, noContentLength);
    QFETCH(QByteArray, body);
    TestHttpServer server;
    HttpResponse response = HttpResponse::withBody(body, "application/json; charset=utf-8");
    response.chunked = chunked;
    response.noContentLength = noContentLength;
    server.route("/data", response);

    const Fetched got = fetch(server.url(u"/data"_s));
    QCOMPARE(got.error, QNetworkReply::NoError);
    QCOMPARE(got.status, 200);
    QCOMPARE(got.contentType, QByteArray("application/json; charset=utf-8"));
    QCOMPARE(got.body, body);

    // A path without a route gets 404, and the server still answers after the first exchange.
    const Fetched missing = fetch(server.url(u"/elsewhere"_s));
    QCOMPARE(missing.status, 404);
}

void TestLoopbackHttpServer::recordsPathAndQuery() {
    TestHttpServer server;
    server.route("/p", HttpResponse::withStatus(204));
    // Mixes the encodings a query can hold: %26 is an ampersand inside a value, both %20 and +
    // stand for a space, %C3%A9 is one letter in UTF-8, and "flag" has no equals sign.
    fetch(server.url(u"/p?name=a%26b%20c+d&e=%C3%A9&flag"_s));
    QCOMPARE(server.requests().size(), 1);
    const HttpRequest& request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/p"));
    // The raw query stays as it was sent; decoding happens in queryValue.
    QCOMPARE(request.rawQuery, QByteArray("name=a%26b%20c+d&e=%C3%A9&flag"));
    QCOMPARE(request.queryValue(u"name"_s), u"a&b c d"_s);
    QCOMPARE(request.queryValue(u"e"_s), u"é"_s);
    // A name without a value gives an empty string, an absent name gives nullopt, so callers can
    // tell the two apart.
    QCOMPARE(request.queryValue(u"flag"_s), QString());
    QCOMPARE(request.queryValue(u"absent"_s), std::nullopt);
}

void TestLoopbackHttpServer::delaysBeforeHeadersAndBodyEnd() {
    TestHttpServer server;
    HttpResponse response = HttpResponse::withBody("hello", "text/plain");
    response.delayBeforeHeaders = 150ms;
    response.delayBeforeBodyEnd = 150ms;
    server.route("/slow", response);
    const Fetched got = fetch(server.url(u"/slow"_s));
    QCOMPARE(got.body, QByteArray("hello"));
    // The delays add up: 150 + 150 = 300 ms. There is no upper bound, as a busy machine may take
    // longer.
    QVERIFY2(got.elapsedMs >= 300, QByteArray::number(got.elapsedMs).constData());
}

void TestLoopbackHttpServer::dropsTheConnectionMidBody() {
    TestHttpServer server;
    HttpResponse response = HttpResponse::withBody(QByteArray(1000, 'y'), "text/plain");
    // Cuts the body after 10 of its 1000 bytes. The client must report the closed connection and
    // not take the short body for a complete one.
    response.dropAfterBodyBytes = 10;
    server.route("/drop", response);
    const Fetched got = fetch(server.url(u"/drop"_s));
    QCOMPARE(got.error, QNetworkReply::RemoteHostClosedError);
}

void TestLoopbackHttpServer::answersKeptAliveConnectionsInTurn() {
    TestHttpServer server;
    HttpResponse first = HttpResponse::withBody("one", "text/plain");
    // Keeps the connection open for the second request. "/2" keeps the default, so the server
    // closes after it, which the wait below relies on.
    first.closeAfterReply = false;
    server.route("/1", first);
    server.route("/2", HttpResponse::withBody("two", "text/plain"));

    // Both requests in one write: the second waits until the first is answered.
    QTcpSocket socket;
    QByteArray received;
    connect(&socket, &QTcpSocket::readyRead, this, [&] { received += socket.readAll(); });
    socket.connectToHost(u"127.0.0.1"_s, server.port());
    // Written before the connection stands; the socket holds the bytes back until it does.
    socket.write("GET /1 HTTP/1.1\r\nHost: x\r\n\r\nGET /2 HTTP/1.1\r\nHost: x\r\n\r\n");
    // The server closing the connection marks the end of both answers. The state is already past
    // Unconnected here, so the wait does not end before it began.
    QVERIFY(
        QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    QVERIFY(received.startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(received.contains("\r\n\r\none"));
    // With "one" found after a blank line and "two" at the very end, the answers came in the order
    // of the requests.
    QVERIFY(received.endsWith("Connection: close\r\n\r\ntwo"));
    QCOMPARE(server.requests().size(), 2);
}

QTEST_GUILESS_MAIN(TestLoopbackHttpServer)
#include "test_loopback_http_server.moc"
