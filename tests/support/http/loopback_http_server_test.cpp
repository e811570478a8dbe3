/*
 * Exercises a loopback HTTP server over real sockets: a test routes a response, fetches it and
 * compares what arrived, or what the server recorded, with what was expected. Most fetches go
 * through plainGet; the kept-alive test drives a raw QTcpSocket because it needs exact control
 * over the bytes sent. Two tests take their cases from data tables, where a row holds the request
 * details and the expected answer. The two body sources feed the streaming test with bodies that
 * pause or break off.
 */
#include "support/http/http_file_response.h"
#include "support/plain_get.h"
#include "support/test_http_server.h"

#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using kevora::test::plainGet;
using kevora::test::Fetched;
using kevora::test::HttpBodySource;
using kevora::test::HttpRequest;
using kevora::test::HttpResponse;
using kevora::test::TestHttpServer;

namespace {

/// Gives "ab" once nothing is ready, then "cd", then ends; its size is not known in advance.
class TrickleSource : public HttpBodySource {
public:
    std::optional<qint64> size() const override { return std::nullopt; }
    // The calls give empty, "ab", empty, "cd" in that order. An empty array means "nothing ready
    // yet", not the end, which only atEnd() reports; a reader that stopped at the first empty
    // array would deliver no body at all.
    std::optional<QByteArray> read(qint64) override {
        switch (m_step++) {
        case 0:
            return QByteArray();
        case 1:
            return QByteArray("ab");
        case 2:
            return QByteArray();
        default:
            return QByteArray("cd");
        }
    }
    // Turns true after the fourth read, when m_step has gone from 3 to 4 and "cd" has been handed
    // out. A lower bound would end the body before "cd".
    bool atEnd() const override { return m_step > 3; }

private:
    int m_step = 0;
};

/// Gives some bytes, then fails.
class FailingSource : public HttpBodySource {
public:
    // Promises 100 bytes although only 10 ever come, so the client can tell that the body was cut
    // short.
    std::optional<qint64> size() const override { return 100; }
    std::optional<QByteArray> read(qint64) override {
        // std::nullopt signals failure, unlike an empty array, which only asks the reader to come
        // back later.
        if (m_failed)
            return std::nullopt;
        m_failed = true;
        return QByteArray(10, 'z');
    }
    // Stays false so that the failed read is what ends the body, never a regular end.
    bool atEnd() const override { return false; }

private:
    bool m_failed = false;
};

} // namespace

class TestLoopbackHttpServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersTheRoute_data();
    void answersTheRoute();
    void recordsPathAndQuery();
    void delaysBeforeHeadersAndBodyEnd();
    void dropsTheConnectionMidBody();
    void answersKeptAliveConnectionsInTurn();
    void servesFileRanges_data();
    void servesFileRanges();
    void streamsBodiesFromSources();
};

// Covers three ways to mark the end of a body: an announced length, chunks, and closing the
// connection. The "empty" row checks that a body of zero bytes still completes without an error.
void TestLoopbackHttpServer::answersTheRoute_data() {
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("noContentLength");
    QTest::addColumn<QByteArray>("body");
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

    const Fetched got = plainGet(QUrl(server.url(u"/data"_s)));
    QCOMPARE(got.error, QNetworkReply::NoError);
    QCOMPARE(got.status, 200);
    QCOMPARE(got.contentType, QByteArray("application/json; charset=utf-8"));
    QCOMPARE(got.body, body);

    // A path without a route must give 404, also on a server that has just answered another
    // request.
    const Fetched missing = plainGet(QUrl(server.url(u"/elsewhere"_s)));
    QCOMPARE(missing.status, 404);
}

void TestLoopbackHttpServer::recordsPathAndQuery() {
    TestHttpServer server;
    server.route("/p", HttpResponse::withStatus(204));
    // The query mixes an escaped "&" (%26), a space written as %20 and as "+", a two-byte UTF-8
    // letter and a key without "=". The raw form must keep these bytes as sent. The values must be
    // split before they are decoded, or "name" would end at the "&" inside "a&b c d".
    plainGet(QUrl(server.url(u"/p?name=a%26b%20c+d&e=%C3%A9&flag"_s)));
    QCOMPARE(server.requests().size(), 1);
    const HttpRequest& request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/p"));
    QCOMPARE(request.rawQuery, QByteArray("name=a%26b%20c+d&e=%C3%A9&flag"));
    QCOMPARE(request.queryValue(u"name"_s), u"a&b c d"_s);
    QCOMPARE(request.queryValue(u"e"_s), u"é"_s);
    // A key without a value gives an empty string and a missing key gives std::nullopt, so callers
    // can tell the two apart.
    QCOMPARE(request.queryValue(u"flag"_s), QString());
    QCOMPARE(request.queryValue(u"absent"_s), std::nullopt);
}

void TestLoopbackHttpServer::delaysBeforeHeadersAndBodyEnd() {
    TestHttpServer server;
    HttpResponse response = HttpResponse::withBody("hello", "text/plain");
    response.delayBeforeHeaders = 150ms;
    response.delayBeforeBodyEnd = 150ms;
    server.route("/slow", response);
    const Fetched got = plainGet(QUrl(server.url(u"/slow"_s)));
    QCOMPARE(got.body, QByteArray("hello"));
    // The two delays add up: 150 ms + 150 ms = 300 ms. Only a lower bound is checked, so a busy
    // machine can't fail the test by being slow.
    QVERIFY2(got.elapsedMs >= 300, QByteArray::number(got.elapsedMs).constData());
}

void TestLoopbackHttpServer::dropsTheConnectionMidBody() {
    TestHttpServer server;
    HttpResponse response = HttpResponse::withBody(QByteArray(1000, 'y'), "text/plain");
    // The connection closes after 10 of 1000 bytes, which the client must report as an error
    // rather than as a short but complete body.
    response.dropAfterBodyBytes = 10;
    server.route("/drop", response);
    const Fetched got = plainGet(QUrl(server.url(u"/drop"_s)));
    QCOMPARE(got.error, QNetworkReply::RemoteHostClosedError);
}

void TestLoopbackHttpServer::answersKeptAliveConnectionsInTurn() {
    TestHttpServer server;
    HttpResponse first = HttpResponse::withBody("one", "text/plain");
    // The connection has to outlive the first answer, or the second request would be lost with it.
    // The second response keeps the default and closes, which is what ends the wait below.
    first.closeAfterReply = false;
    server.route("/1", first);
    server.route("/2", HttpResponse::withBody("two", "text/plain"));

    // Both requests in one write: the second waits until the first is answered.
    QTcpSocket socket;
    QByteArray received;
    connect(&socket, &QTcpSocket::readyRead, this, [&] { received += socket.readAll(); });
    // The socket leaves UnconnectedState at once and buffers writes while it connects, so the
    // write needs no wait, and the later check for UnconnectedState can't succeed before the
    // connection was tried.
    socket.connectToHost(u"127.0.0.1"_s, server.port());
    socket.write("GET /1 HTTP/1.1\r\nHost: x\r\n\r\nGET /2 HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(
        QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    QVERIFY(received.startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(received.contains("\r\n\r\none"));
    // Checking the very end of the stream proves both the order of the answers and that nothing
    // follows the second body.
    QVERIFY(received.endsWith("Connection: close\r\n\r\ntwo"));
    QCOMPARE(server.requests().size(), 2);
}

// Byte ranges include both ends, so "10-19" is 10 bytes, and the last valid offset of a
// 3000000-byte file is 2999999. The columns `first` and `length` name the slice of the file that
// the body must equal.
void TestLoopbackHttpServer::servesFileRanges_data() {
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("length");
    // Larger than what the server keeps waiting in the socket, so the file is read in turns.
    constexpr qint64 size = 3'000'000;
    QTest::newRow("whole") << QByteArray() << 200 << QByteArray() << 0LL << size;
    QTest::newRow("first-last") << QByteArray("bytes=10-19") << 206
                                << QByteArray("bytes 10-19/3000000") << 10LL << 10LL;
    QTest::newRow("open-end") << QByteArray("bytes=2999990-") << 206
                              << QByteArray("bytes 2999990-2999999/3000000") << 2999990LL << 10LL;
    // A suffix range counts from the end: 3000000 - 5 = 2999995 is the first byte sent.
    QTest::newRow("suffix") << QByteArray("bytes=-5") << 206
                            << QByteArray("bytes 2999995-2999999/3000000") << 2999995LL << 5LL;
    // The end is cut to the last byte, which leaves 2999999 - 1000000 + 1 = 2000000 bytes.
    QTest::newRow("past-end-clamped")
        << QByteArray("bytes=1000000-9999999") << 206 << QByteArray("bytes 1000000-2999999/3000000")
        << 1000000LL << 2000000LL;
    // The start equals the size, one past the last byte, so nothing can be sent and Content-Range
    // carries only the total. The test doesn't compare the body here, so the two zeros are
    // placeholders.
    QTest::newRow("start-past-end")
        << QByteArray("bytes=3000000-") << 416 << QByteArray("bytes */3000000") << 0LL << 0LL;
    // A list of ranges, like the malformed one below, is treated as if no range was asked for:
    // status 200, the whole file and no Content-Range.
    QTest::newRow("several-ignored")
        << QByteArray("bytes=0-1,5-6") << 200 << QByteArray() << 0LL << size;
    QTest::newRow("bad-syntax-ignored")
        << QByteArray("bytes=x-3") << 200 << QByteArray() << 0LL << size;
}

void TestLoopbackHttpServer::servesFileRanges() {
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(QByteArray, contentRange);
    QFETCH(qint64, first);
    QFETCH(qint64, length);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"media.bin"_s);
    QByteArray content(3'000'000, Qt::Uninitialized);
    // The fill leaves no uninitialised byte, since 3000000 divides evenly into 750000 words of 4
    // bytes. The fixed seed gives the same content on each run, and varied content exposes a slice
    // taken at the wrong offset.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(content.data()),
                                  content.size() / sizeof(quint32));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    TestHttpServer server;
    // The handlers hold `path` and `dir` by reference, so both must stay declared before the
    // server and outlive it.
    server.route("/media", [&](const HttpRequest& request) {
        return kevora::test::fileResponse(request, path, "video/mp4");
    });
    server.route("/missing", [&](const HttpRequest& request) {
        return kevora::test::fileResponse(request, dir.filePath(u"none"_s), "video/mp4");
    });

    const Fetched got = plainGet(QUrl(server.url(u"/media"_s)), range);
    QCOMPARE(got.status, status);
    QCOMPARE(got.contentRange, contentRange);
    if (status != 416) {
        QCOMPARE(got.contentType, QByteArray("video/mp4"));
        QCOMPARE(got.body.size(), length);
        QVERIFY(got.body == content.mid(first, length));
    }
    // A missing file gives 404 whatever the range, even one that would otherwise give 416.
    QCOMPARE(plainGet(QUrl(server.url(u"/missing"_s)), range).status, 404);
}

void TestLoopbackHttpServer::streamsBodiesFromSources() {
    TestHttpServer server;
    HttpResponse trickle = HttpResponse::withStatus(200);
    trickle.closeAfterReply = false;
    // A factory rather than a source, because a source can be read only once: a used TrickleSource
    // is already at its end and would make the second body empty.
    trickle.bodySource = [] {
        return std::make_unique<TrickleSource>();
    };
    server.route("/trickle", trickle);
    HttpResponse failing = HttpResponse::withStatus(200);
    failing.bodySource = [] {
        return std::make_unique<FailingSource>();
    };
    server.route("/failing", failing);

    // Without a known size the body ends with the connection, kept-alive or not; and each
    // answer gets a fresh source.
    for (int i = 0; i < 2; ++i) {
        const Fetched got = plainGet(QUrl(server.url(u"/trickle"_s)));
        QCOMPARE(got.error, QNetworkReply::NoError);
        QCOMPARE(got.body, QByteArray("abcd"));
    }
    QCOMPARE(plainGet(QUrl(server.url(u"/failing"_s))).error, QNetworkReply::RemoteHostClosedError);
}

// Runs the slots with an event loop but no GUI. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLoopbackHttpServer)
#include "loopback_http_server_test.moc"
