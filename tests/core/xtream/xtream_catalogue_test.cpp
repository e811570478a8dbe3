/*
 * Drives the Xtream catalogue calls against a local HTTP server and checks both what they ask and
 * what they make of the answer. A network test routes a canned answer for /player_api.php, builds
 * an XtreamApi on the server's origin and runs the returned task with awaitTask. describe()
 * flattens the outcome to one line, so success and failure can share one column of expected text.
 * playbackUrls() needs no server, as it compares only strings built from an account and an item.
 * After each test function or data row, cleanup() checks that the networks have been released.
 */
#include "core/errors/answer_errors.h"
#include "core/errors/friendly_error_message.h"
#include "core/errors/xtream_exception.h"
#include "core/xtream/xtream_api.h"
#include "support/await_task.h"
#include "support/released_networks.h"
#include "support/test_http_server.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using kevora::Episode;
using kevora::StreamItem;
using kevora::StreamList;
using kevora::XtreamAccount;
using kevora::XtreamApi;
using kevora::test::awaitTask;
using kevora::test::HttpResponse;
using kevora::test::TestHttpServer;

namespace {

using Query = QList<std::pair<QString, QString>>;

HttpResponse jsonAnswer(QByteArray body, QByteArray contentType = "application/json") {
    return HttpResponse::withBody(std::move(body), std::move(contentType));
}

// requests() expects these same credentials, u and p, in the query it compares, so a change here
// has to be made there too.
XtreamApi apiFor(const TestHttpServer& server) {
    return XtreamApi(XtreamAccount(server.origin(), u"u"_s, u"p"_s));
}

// What a call gave, in a few words: the names of its items, or how it failed.
QString describe(const std::exception_ptr& error) {
    // Rethrowing is how the type behind an exception_ptr is found. The pointer must not be null,
    // which the AwaitedTask overload makes sure of before it calls this one. The std::exception
    // handler stands last so that it can't take what a more specific handler is meant to name.
    try {
        std::rethrow_exception(error);
    } catch (const kevora::XtreamException& e) {
        return u"XtreamException: "_s + e.message();
    } catch (const kevora::AnswerShapeError&) {
        // Shape and text failures get different words, so a row about broken encoding can't pass
        // because the JSON had the wrong form.
        return u"FormatError: shape"_s;
    } catch (const kevora::TextDecodingError&) {
        return u"FormatError: text"_s;
    } catch (const std::exception& e) {
        return u"other: "_s + QString::fromUtf8(e.what());
    }
}

// Keeps the order of the list, so the expected text checks order as well: ids 2 and 1 give
// "2:B,1:A". An empty list gives an empty string.
QString describe(const StreamList& items) {
    QStringList names;
    for (const StreamItem& item : *items)
        names << QString::number(item.id) + u':' + QString::fromStdString(item.name);
    return names.join(u',');
}

// The value is read only once an unfinished task and an error are ruled out. T needs a describe()
// overload of its own, as StreamList has.
template <typename T>
QString describe(const kevora::test::AwaitedTask<T>& outcome) {
    if (!outcome.finished)
        return u"unfinished"_s;
    if (outcome.error)
        return describe(outcome.error);
    return describe(*outcome.value);
}

// The values are given by position, so they must follow the order StreamItem expects. Leaving out
// the extension gives an item with none, which is not the same as an empty one.
StreamItem itemOf(std::int64_t id, std::string type, std::optional<std::string> extension = {}) {
    return {id, "Name", {}, "1", std::move(type), std::move(extension)};
}

} // namespace

// QTest columns and QFETCH need these types known to the meta-type system. The macro specialises a
// Qt template and so has to stand at global scope, after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Query)
Q_DECLARE_METATYPE(HttpResponse)
Q_DECLARE_METATYPE(StreamItem)

class TestXtreamCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void requests_data();
    void requests();
    void listsOverHttp_data();
    void listsOverHttp();
    void seriesWithoutEpisodesOverHttp();
    void shortGuideOverHttp();
    void callOutlivesItsApi();
    void playbackUrls_data();
    void playbackUrls();
};

// Objects handed to deleteLater() are deleted here first. Without that they could still be waiting
// for an event loop when the next line checks for networks that are left.
void TestXtreamCatalogue::cleanup() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(kevora::test::waitForReleasedNetworks());
}

// The call column is a method name, then optionally a blank and a category. The name has to match
// a branch in requests(), where the last else takes any other name as the short guide.
void TestXtreamCatalogue::requests_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<Query>("parameters");
    QTest::newRow("live categories")
        << u"liveCategories"_s << Query{{u"action"_s, u"get_live_categories"_s}};
    QTest::newRow("movie categories")
        << u"vodCategories"_s << Query{{u"action"_s, u"get_vod_categories"_s}};
    QTest::newRow("series categories")
        << u"seriesCategories"_s << Query{{u"action"_s, u"get_series_categories"_s}};
    QTest::newRow("whole live section")
        << u"liveStreams"_s << Query{{u"action"_s, u"get_live_streams"_s}};
    QTest::newRow("live category")
        << u"liveStreams 7"_s
        << Query{{u"action"_s, u"get_live_streams"_s}, {u"category_id"_s, u"7"_s}};
    QTest::newRow("movie category")
        << u"vodStreams 12"_s
        << Query{{u"action"_s, u"get_vod_streams"_s}, {u"category_id"_s, u"12"_s}};
    QTest::newRow("whole series section") << u"series"_s << Query{{u"action"_s, u"get_series"_s}};
    // Sent unescaped, this category would arrive as category_id=a followed by a separate item b.
    QTest::newRow("series category")
        << u"series a&b"_s << Query{{u"action"_s, u"get_series"_s}, {u"category_id"_s, u"a&b"_s}};
    // This id is 2^53 + 1, the first whole number a double can't hold. Passing through a double
    // would turn it into 9007199254740992.
    QTest::newRow("series info") << u"seriesInfo"_s
                                 << Query{{u"action"_s, u"get_series_info"_s},
                                          {u"series_id"_s, u"9007199254740993"_s}};
    // requests() passes only the stream id, so the limit of 10 has to come from getShortEpg
    // itself. The negative id must keep its sign.
    QTest::newRow("short guide") << u"shortEpg"_s
                                 << Query{{u"action"_s, u"get_short_epg"_s},
                                          {u"stream_id"_s, u"-42"_s},
                                          {u"limit"_s, u"10"_s}};
}

void TestXtreamCatalogue::requests() {
    QFETCH(QString, call);
    QFETCH(Query, parameters);
    TestHttpServer server;
    // An empty list need not suit every call. That does no harm, because the test asks only that
    // the call finished and looks at the request, not at the result.
    server.route("/player_api.php", jsonAnswer("[]"));
    const XtreamApi api = apiFor(server);
    // "series a&b" splits into the name "series" and the category "a&b". Without a blank the
    // category is nullopt, and those rows expect no category_id in the query.
    const QString name = call.section(u' ', 0, 0);
    const std::optional<QString> category =
        call.contains(u' ') ? std::optional(call.section(u' ', 1)) : std::nullopt;
    bool finished = false;
    if (name == u"liveCategories")
        finished = awaitTask(api.getLiveCategories()).finished;
    else if (name == u"vodCategories")
        finished = awaitTask(api.getVodCategories()).finished;
    else if (name == u"seriesCategories")
        finished = awaitTask(api.getSeriesCategories()).finished;
    else if (name == u"liveStreams")
        finished = awaitTask(api.getLiveStreams(category)).finished;
    else if (name == u"vodStreams")
        finished = awaitTask(api.getVodStreams(category)).finished;
    else if (name == u"series")
        finished = awaitTask(api.getSeries(category)).finished;
    else if (name == u"seriesInfo")
        finished = awaitTask(api.getSeriesInfo(9007199254740993)).finished;
    else
        finished = awaitTask(api.getShortEpg(-42)).finished;
    QVERIFY(finished);
    // One call must make exactly one request, with no sign-in or retry around it.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().path, QByteArray("/player_api.php"));
    // The lists are compared in order: username and password first, then action, then the
    // parameters of the call.
    QCOMPARE(server.requests().first().queryItems(),
             Query({{u"username"_s, u"u"_s}, {u"password"_s, u"p"_s}}) + parameters);
}

void TestXtreamCatalogue::listsOverHttp_data() {
    QTest::addColumn<HttpResponse>("response");
    QTest::addColumn<QString>("expected");
    // One id is a number and the other a string; both must be read as integers.
    const QByteArray two = R"([{"stream_id":2,"name":"B"},{"stream_id":"1","name":"A"}])";
    QTest::newRow("JSON") << jsonAnswer(two) << u"2:B,1:A"_s;
    QTest::newRow("empty section") << jsonAnswer("[]") << QString();
    QTest::newRow("chunked") << [&] {
        HttpResponse response = jsonAnswer(two);
        response.chunked = true;
        return response;
    }() << u"2:B,1:A"_s;
    // The list is expected despite status 500, so a list call must judge the body and not the
    // status.
    QTest::newRow("status not looked at") << [&] {
        HttpResponse response = jsonAnswer(two);
        response.status = 500;
        return response;
    }() << u"2:B,1:A"_s;
    // The byte-order mark has to be dropped before the JSON is parsed. The item has no stream_id,
    // which is why the expected id is 0.
    QTest::newRow("UTF-8 with a byte-order mark")
        << jsonAnswer("\xEF\xBB\xBF[{\"name\":\"Caf\xC3\xA9\"}]") << u"0:Café"_s;
    // The byte E9 is é in Latin-1 but an incomplete sequence in UTF-8. This row and the next three
    // send the same body and differ only in content type: with no charset it is read as Latin-1,
    // while a charset that doesn't fit the byte is an error.
    QTest::newRow("Latin-1 without charset")
        << jsonAnswer("[{\"name\":\"Caf\xE9\"}]", "text/html") << u"0:Café"_s;
    QTest::newRow("Latin-1 by charset")
        << jsonAnswer("[{\"name\":\"Caf\xE9\"}]", "application/json; charset=latin1")
        << u"0:Café"_s;
    QTest::newRow("malformed UTF-8")
        << jsonAnswer("[{\"name\":\"Caf\xE9\"}]", "application/json; charset=utf-8")
        << u"FormatError: text"_s;
    QTest::newRow("byte above 127 in US-ASCII")
        << jsonAnswer("[{\"name\":\"Caf\xE9\"}]", "application/json; charset=us-ascii")
        << u"FormatError: text"_s;
    // A body that doesn't parse as JSON gives the general message. The two rows after it do parse
    // but have the wrong form, and give a shape error instead.
    QTest::newRow("not JSON") << jsonAnswer("<html>Suspended</html>", "text/html")
                              << u"XtreamException: Something went wrong. Please try again."_s;
    QTest::newRow("object instead of a list")
        << jsonAnswer(R"({"user_info":{"auth":0}})") << u"FormatError: shape"_s;
    // One bad element fails the whole list; the good first element is not returned alone.
    QTest::newRow("element of the wrong shape")
        << jsonAnswer(R"([{"stream_id":1},{"stream_id":2,"name":["B"]}])")
        << u"FormatError: shape"_s;
    QTest::newRow("server unreachable")
        <<
        [] {
            HttpResponse response;
            response.raw = QByteArray("garbage that is not HTTP\r\n\r\n");
            return response;
        }()
        << u"XtreamException: Can't reach the server. Check the server URL and your internet "
           u"connection, then try again."_s;
}

void TestXtreamCatalogue::listsOverHttp() {
    QFETCH(HttpResponse, response);
    QFETCH(QString, expected);
    TestHttpServer server;
    server.route("/player_api.php", response);
    // The temporary XtreamApi lives until the end of this statement, so it is still there while
    // the task runs. callOutlivesItsApi() covers the other case.
    QCOMPARE(describe(awaitTask(apiFor(server).getLiveStreams())), expected);
}

void TestXtreamCatalogue::seriesWithoutEpisodesOverHttp() {
    TestHttpServer server;
    // An empty array where episodes are expected counts as no episodes, and a null cover as no
    // cover.
    server.route("/player_api.php",
                 jsonAnswer(R"({"seasons":[],"info":{"name":"Power","cover":null},)"
                            R"("episodes":[]})"));
    const auto outcome = awaitTask(apiFor(server).getSeriesInfo(2));
    QVERIFY(outcome.value);
    QCOMPARE(QString::fromStdString(outcome.value->name), u"Power"_s);
    QVERIFY(!outcome.value->cover);
    QVERIFY(outcome.value->episodes.empty());

    // Episodes given as a string are a shape error, unlike the empty array above. For such an
    // error the user sees the fallback text passed to friendlyErrorMessage.
    server.route("/player_api.php", jsonAnswer(R"({"episodes":"none"})"));
    const auto failed = awaitTask(apiFor(server).getSeriesInfo(2));
    QCOMPARE(describe(failed.error), u"FormatError: shape"_s);
    QCOMPARE(kevora::friendlyErrorMessage(failed.error, u"Could not load the series."_s),
             u"Could not load the series."_s);
}

// The title comes as base64. The two times come in different forms, a date text and a string of
// Unix seconds, and both must end up in microseconds: 1970-01-02 is 86400 s, or 86400000000.
void TestXtreamCatalogue::shortGuideOverHttp() {
    TestHttpServer server;
    server.route(
        "/player_api.php",
        jsonAnswer(R"({"epg_listings":[{"title":"TmV3cw==","start":"1970-01-02 00:00:00Z",)"
                   R"("end":"172800"}]})"));
    const auto outcome = awaitTask(apiFor(server).getShortEpg(5));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->size(), std::size_t(1));
    const kevora::EpgEntry& entry = outcome.value->front();
    QCOMPARE(QString::fromStdString(entry.title), u"News"_s);
    QCOMPARE(qint64(entry.start->microsecondsSinceEpoch), qint64(86400) * 1000000);
    QCOMPARE(qint64(entry.end->microsecondsSinceEpoch), qint64(172800) * 1000000);
}

void TestXtreamCatalogue::callOutlivesItsApi() {
    TestHttpServer server;
    HttpResponse response = jsonAnswer(R"([{"stream_id":1,"name":"A"}])");
    // The delay holds the answer back until after api.reset(), so the running call has to own
    // whatever it still needs.
    response.delayBeforeHeaders = std::chrono::milliseconds(50);
    server.route("/player_api.php", response);
    auto api = std::make_unique<XtreamApi>(apiFor(server));
    QCoro::Task<StreamList> call = api->getVodStreams(u"3"_s);
    api.reset();
    QCOMPARE(describe(awaitTask(std::move(call))), u"1:A"_s);
}

void TestXtreamCatalogue::playbackUrls_data() {
    QTest::addColumn<QString>("serverUrl");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<StreamItem>("item");
    QTest::addColumn<QString>("url");
    const QString host = u"host:8080/"_s;
    QTest::newRow("movie with extension") << host << u"u"_s << u"p"_s << itemOf(42, "movie", "mkv")
                                          << u"http://host:8080/movie/u/p/42.mkv"_s;
    // Without an extension of its own a movie gets m3u8. A live item gets neither a path word nor
    // an extension, even when it carries one, as the "ts" row shows.
    QTest::newRow("movie without extension") << host << u"u"_s << u"p"_s << itemOf(42, "movie")
                                             << u"http://host:8080/movie/u/p/42.m3u8"_s;
    QTest::newRow("series item") << host << u"u"_s << u"p"_s << itemOf(7, "series", "mp4")
                                 << u"http://host:8080/series/u/p/7.mp4"_s;
    QTest::newRow("live has no extension")
        << host << u"u"_s << u"p"_s << itemOf(5, "live", "ts") << u"http://host:8080/u/p/5"_s;
    // The largest 64-bit id must be printed digit for digit. The https scheme, the capital in the
    // host and the base path are kept.
    QTest::newRow("64-bit id") << u"https://Host/iptv"_s << u"u"_s << u"p"_s
                               << itemOf(std::numeric_limits<std::int64_t>::max(), "live")
                               << u"https://Host/iptv/u/p/9223372036854775807"_s;
    // A raw slash, question mark or hash would end the path segment early. The percent sign is
    // itself encoded, so that it isn't read as the start of an escape.
    QTest::newRow("characters that would change the address")
        << host << u"a/b c"_s << u"x?y#z%"_s << itemOf(1, "movie", "m/p?4")
        << u"http://host:8080/movie/a%2Fb%20c/x%3Fy%23z%25/1.m%2Fp%3F4"_s;
    QTest::newRow("path characters kept, non-ASCII encoded")
        << host << u"me@home"_s << u"p+q=r&s:t!é"_s << itemOf(1, "live")
        << u"http://host:8080/me@home/p+q=r&s:t!%C3%A9/1"_s;
}

void TestXtreamCatalogue::playbackUrls() {
    QFETCH(QString, serverUrl);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(StreamItem, item);
    QFETCH(QString, url);
    const XtreamApi api(XtreamAccount(serverUrl, username, password));
    QCOMPARE(api.streamUrl(item), url);

    // An episode plays from its id text, with its extension or mp4.
    const QString prefix = api.streamUrl(itemOf(0, "series")).chopped(6);
    // For series item 0 without an extension the address ends in "0.m3u8", six characters, so the
    // prefix stops right after the last slash. It would be wrong if that default extension had
    // another length.
    QCOMPARE(api.episodeUrl(Episode{"1001", "Pilot", 1, 1, "mkv"}), prefix + u"1001.mkv"_s);
    QCOMPARE(api.episodeUrl(Episode{"1001", "Pilot", 1, 1, std::nullopt}), prefix + u"1001.mp4"_s);
    QCOMPARE(api.episodeUrl(Episode{"a/b#1", "Pilot", 1, 1, "m p4"}),
             prefix + u"a%2Fb%231.m%20p4"_s);
}

QTEST_GUILESS_MAIN(TestXtreamCatalogue)
#include "xtream_catalogue_test.moc"
