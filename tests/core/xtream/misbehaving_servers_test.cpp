// Every call of the client against servers that misbehave the ways real panels and hostile
// servers do: what the user is told, and that nothing crashes or grows without bound.
#include "core/errors/answer_errors.h"
#include "core/errors/friendly_error_message.h"
#include "core/errors/xtream_exception.h"
#include "core/errors/xtream_fetch_exception.h"
#include "core/xtream/xtream_api.h"
#include "support/await_task.h"
#include "support/released_networks.h"
#include "support/test_http_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTest>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using kevora::TransportError;
using kevora::XtreamAccount;
using kevora::XtreamApi;
using kevora::test::awaitTask;
using kevora::test::HttpBodySource;
using kevora::test::HttpRequest;
using kevora::test::HttpResponse;
using kevora::test::TestHttpServer;

namespace {

const QString generic = u"Something went wrong. Please try again."_s;
const QString tooLong = u"The server took too long to respond. Try again."_s;
const QString unreachable = u"Can't reach the server. Check the server URL and your internet "
                            u"connection, then try again."_s;
const QString rejected = u"Incorrect login details, or your subscription has expired"_s;

QString serverError(int status) {
    return u"The server responded with an error (code "_s + QString::number(status) +
           u"). Check the server URL."_s;
}

// --- The calls -------------------------------------------------------------------------------

/// The shapes of answer the calls expect.
enum class Answer { signIn, categories, items, seriesInfo, guide };

struct Call {
    const char* name;
    Answer answer;
    /// Runs the call and gives what it came to (see outcomeOf).
    std::function<QString(const XtreamApi&)> run;
};

QString joined(const QStringList& parts) {
    return parts.join(u',');
}

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString summary(const QJsonObject&) {
    return u"accepted"_s;
}

QString summary(const std::vector<kevora::Category>& categories) {
    QStringList parts;
    for (const kevora::Category& category : categories)
        parts << text(category.categoryId) + u':' + text(category.categoryName);
    return u"categories "_s + joined(parts);
}

QString summary(const kevora::StreamList& items) {
    QStringList parts;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const kevora::StreamItem item = (*items)[i];
        parts << QString::number(item.id) + u':' + text(item.name);
    }
    return u"items "_s + joined(parts);
}

QString summary(const kevora::SeriesInfo& series) {
    QStringList parts;
    for (const kevora::Episode& episode : series.episodes)
        parts << text(episode.id) + u':' + text(episode.title);
    return u"series "_s + text(series.name) + u' ' + joined(parts);
}

QString summary(const std::vector<kevora::EpgEntry>& guide) {
    QStringList parts;
    for (const kevora::EpgEntry& entry : guide)
        parts << text(entry.title);
    return u"guide "_s + joined(parts);
}

QString kindName(TransportError::Kind kind) {
    switch (kind) {
    case TransportError::Kind::timeLimit:
        return u"timeLimit"_s;
    case TransportError::Kind::unreachable:
        return u"unreachable"_s;
    case TransportError::Kind::brokenOff:
        return u"brokenOff"_s;
    case TransportError::Kind::sizeLimit:
        return u"sizeLimit"_s;
    case TransportError::Kind::other:
        break;
    }
    return u"other"_s;
}

/// What the user sees for a failure, as a screen shows it (with the generic text as its own),
/// and in brackets what kind of failure it was, which a caller can tell apart.
QString shown(const std::exception_ptr& error) {
    QString kind;
    try {
        std::rethrow_exception(error);
    } catch (const kevora::XtreamFetchException& fetch) {
        kind = kindName(fetch.kind());
    } catch (const kevora::XtreamException&) {
        kind = u"answer"_s;
    } catch (const kevora::FormatError&) {
        kind = u"format"_s;
    } catch (...) {
        kind = u"unknown"_s;
    }
    return kevora::friendlyErrorMessage(error, generic) + u" ["_s + kind + u']';
}

/// A call's result in a few words, or what the user is told when it fails.
template <typename T>
QString outcomeOf(QCoro::Task<T> task) {
    const kevora::test::AwaitedTask<T> outcome = awaitTask(std::move(task), 30s);
    if (!outcome.finished)
        return u"unfinished"_s;
    if (outcome.error)
        return shown(outcome.error);
    return summary(*outcome.value);
}

const std::vector<Call>& calls() {
    static const std::vector<Call> all = {
        {"authenticate", Answer::signIn,
         [](const XtreamApi& api) {
             return outcomeOf(api.authenticate());
         }},
        {"getLiveCategories", Answer::categories,
         [](const XtreamApi& api) {
             return outcomeOf(api.getLiveCategories());
         }},
        {"getVodCategories", Answer::categories,
         [](const XtreamApi& api) {
             return outcomeOf(api.getVodCategories());
         }},
        {"getSeriesCategories", Answer::categories,
         [](const XtreamApi& api) {
             return outcomeOf(api.getSeriesCategories());
         }},
        {"getLiveStreams", Answer::items,
         [](const XtreamApi& api) {
             return outcomeOf(api.getLiveStreams());
         }},
        {"getLiveStreams(category)", Answer::items,
         [](const XtreamApi& api) {
             return outcomeOf(api.getLiveStreams(u"1"_s));
         }},
        {"getVodStreams", Answer::items,
         [](const XtreamApi& api) {
             return outcomeOf(api.getVodStreams());
         }},
        {"getVodStreams(category)", Answer::items,
         [](const XtreamApi& api) {
             return outcomeOf(api.getVodStreams(u"1"_s));
         }},
        {"getSeries", Answer::items,
         [](const XtreamApi& api) {
             return outcomeOf(api.getSeries());
         }},
        {"getSeries(category)", Answer::items,
         [](const XtreamApi& api) {
             return outcomeOf(api.getSeries(u"1"_s));
         }},
        {"getSeriesInfo", Answer::seriesInfo,
         [](const XtreamApi& api) {
             return outcomeOf(api.getSeriesInfo(9007199254740993));
         }},
        {"getShortEpg", Answer::guide,
         [](const XtreamApi& api) {
             return outcomeOf(api.getShortEpg(9223372036854775807));
         }},
    };
    return all;
}

// --- Answers ---------------------------------------------------------------------------------

/// Answer bodies by the shape a call expects.
struct Bodies {
    QByteArray signIn, categories, items, seriesInfo, guide;

    QByteArray of(Answer answer) const {
        switch (answer) {
        case Answer::signIn:
            return signIn;
        case Answer::categories:
            return categories;
        case Answer::items:
            return items;
        case Answer::seriesInfo:
            return seriesInfo;
        case Answer::guide:
            break;
        }
        return guide;
    }
};

/// What each call makes of a body: one text for every call, or one per answer shape.
struct Expected {
    QString signIn, categories, items, seriesInfo, guide;

    static Expected all(const QString& text) { return {text, text, text, text, text}; }
    /// Sign-in judges the status and the account; the other calls only the body.
    static Expected signInAndRest(const QString& signIn, const QString& rest) {
        return {signIn, rest, rest, rest, rest};
    }

    QString of(Answer answer) const {
        switch (answer) {
        case Answer::signIn:
            return signIn;
        case Answer::categories:
            return categories;
        case Answer::items:
            return items;
        case Answer::seriesInfo:
            return seriesInfo;
        case Answer::guide:
            break;
        }
        return guide;
    }
};

const Bodies wellFormed{
    R"({"user_info":{"auth":1,"username":"u","status":"Active"},"server_info":{"port":"80"}})",
    R"([{"category_id":"1","category_name":"News"}])",
    R"([{"stream_id":17,"name":"Alpha","stream_icon":"","category_id":"1"}])",
    R"({"info":{"name":"Show"},"episodes":{"1":[{"id":"5","episode_num":1,"title":"Pilot"}]}})",
    R"({"epg_listings":[{"title":"TmV3cw==","start":"2024-01-01 10:00:00","end":"1704106800"}]})",
};

const Expected wellFormedRead{u"accepted"_s, u"categories 1:News"_s, u"items 17:Alpha"_s,
                              u"series Show 5:Pilot"_s, u"guide News"_s};

HttpResponse json(QByteArray body, QByteArray contentType = "application/json") {
    return HttpResponse::withBody(std::move(body), std::move(contentType));
}

/// A body that never ends: the start of a list, then items for as long as it is read.
class EndlessList : public HttpBodySource {
public:
    std::optional<qint64> size() const override { return std::nullopt; }
    std::optional<QByteArray> read(qint64 maxBytes) override {
        static const QByteArray item = R"({"stream_id":1,"name":"Again and again"},)";
        QByteArray part = m_started ? QByteArray() : QByteArray("[");
        m_started = true;
        while (part.size() + item.size() <= maxBytes)
            part += item;
        return part;
    }
    bool atEnd() const override { return false; }

private:
    bool m_started = false;
};

/// Header lines for as long as they are read, after a status line.
/// Header lines for as long as they are read, after a status line: as fast as they are taken,
/// or one line at a time with pauses, as a slow server sends them.
class EndlessHeaders : public HttpBodySource {
public:
    explicit EndlessHeaders(bool paced)
        : m_paced(paced) {}

    std::optional<qint64> size() const override { return std::nullopt; }
    std::optional<QByteArray> read(qint64 maxBytes) override {
        static const QByteArray line = "X-Filler: " + QByteArray(200, 'a') + "\r\n";
        // Paced: one line every 20 ms at most; nothing before that, and the server asks again.
        if (m_paced && m_lastLine.isValid() && m_lastLine.elapsed() < 20)
            return QByteArray();
        m_lastLine.start();
        QByteArray part = line;
        while (!m_paced && part.size() + line.size() <= maxBytes)
            part += line;
        return part;
    }
    bool atEnd() const override { return false; }

private:
    bool m_paced;
    QElapsedTimer m_lastLine;
};

HttpResponse endlessHeaders(bool paced) {
    HttpResponse response;
    response.raw = QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n");
    response.bodySource = [paced] {
        return std::make_unique<EndlessHeaders>(paced);
    };
    return response;
}

/// A body in HTTP's "deflate" coding that inflates to 64 MiB of zeros: over a thousand times
/// its size.
QByteArray deflateBomb() {
    static const QByteArray bomb = [] {
        // qCompress puts the length in front of the zlib stream; the coding is the stream alone.
        return qCompress(QByteArray(64 * 1024 * 1024, '\0'), 9).mid(4);
    }();
    return bomb;
}

HttpResponse endless(bool chunked) {
    HttpResponse response = json({});
    response.bodySource = [] {
        return std::make_unique<EndlessList>();
    };
    response.chunked = chunked;
    return response;
}

// --- The misbehaviours -----------------------------------------------------------------------

/// Servers besides the one the client is given, alive while the call runs.
using OtherServers = std::vector<std::unique_ptr<TestHttpServer>>;

/// Sets up the server for a call that expects that shape of answer.
using Serve = std::function<void(TestHttpServer&, Answer, OtherServers&)>;

/// How a server misbehaves for a call, and what the user is then told.
struct Misbehaviour {
    const char* name;
    Serve serve;
    Expected expected;
    /// Make the call twice on one client and give the second outcome.
    bool twice = false;
};

/// Serves the response made for the call's answer shape at the player API path.
Serve answering(std::function<HttpResponse(Answer)> responseFor) {
    return [responseFor](TestHttpServer& server, Answer answer, OtherServers&) {
        server.route("/player_api.php", responseFor(answer));
    };
}

Serve answering(HttpResponse response) {
    return answering([response](Answer) { return response; });
}

/// The well-formed answer, changed by `change`.
Serve wellFormedBut(std::function<void(HttpResponse&)> change) {
    return answering([change](Answer answer) {
        HttpResponse response = json(wellFormed.of(answer));
        change(response);
        return response;
    });
}

HttpResponse html(int status) {
    HttpResponse response =
        json("<html><head><title>Panel</title></head><body>Denied</body></html>", "text/html");
    response.status = status;
    return response;
}

/// The client's time limit in this matrix; the slow server takes longer than this.
constexpr std::chrono::milliseconds timeLimit = 750ms;
/// The client's size limit in this matrix; the real one is exercised once, further below.
constexpr qsizetype sizeLimit = 1024 * 1024;

/// The well-formed body cut off inside its first name, as some panels cut long answers.
QByteArray cutInsideAString(const QByteArray& body) {
    for (const char* name : {"\"Active", "\"News", "\"Alpha", "\"Show", "\"TmV3"}) {
        const qsizetype at = body.indexOf(name);
        if (at >= 0)
            return body.left(at + 3);
    }
    return body.left(body.size() / 2);
}

const std::vector<Misbehaviour>& misbehaviours() {
    // A few ids sent where 64-bit integers run out; the client reads each, never fails on one.
    static const Bodies bigIds{
        R"({"user_info":{"auth":1,"exp_date":18446744073709551616,"max_connections":9.3e300}})",
        R"([{"category_id":9007199254740993,"category_name":"a"},)"
        R"({"category_id":9223372036854775808,"category_name":"b"},)"
        R"({"category_id":"18446744073709551616","category_name":"c"}])",
        R"([{"stream_id":9007199254740992,"name":"a"},{"stream_id":9007199254740993,"name":"b"},)"
        R"({"stream_id":"9223372036854775807","name":"c"},{"stream_id":-9223372036854775808,)"
        R"("name":"d"},{"stream_id":9223372036854775808,"name":"e"},)"
        R"({"stream_id":"9223372036854775808","name":"f"},)"
        R"({"stream_id":18446744073709551616,"name":"g"},{"stream_id":1e30,"name":"h"}])",
        R"({"info":{"name":"Show"},"episodes":{"9223372036854775808":[{"id":9007199254740993,)"
        R"("episode_num":9223372036854775807,"title":"x"}]}})",
        R"({"epg_listings":[{"id":"9223372036854775808","title":"TmV3cw==",)"
        R"("start_timestamp":9223372036854775808,"end":"9223372036854775807"}]})",
    };
    static const Bodies emptyArraysForObjects{
        R"({"user_info":[],"server_info":[]})",
        R"([[],{"category_id":"1","category_name":"News"}])",
        R"([[]])",
        R"({"seasons":[],"info":[],"episodes":[]})",
        R"({"epg_listings":[[]]})",
    };
    static const Bodies numbersAsStrings{
        R"({"user_info":{"auth":"1"}})",
        R"([{"category_id":"7","category_name":"News"}])",
        R"([{"stream_id":"17","name":"Alpha","category_id":"1"}])",
        R"({"info":{"name":"Show"},"episodes":{"1":[{"id":"5","episode_num":"2","title":"A"}]}})",
        R"({"epg_listings":[{"title":"News","start":"1704103200","end":"1704106800"}]})",
    };
    static const Bodies stringsAsNumbers{
        R"({"user_info":{"auth":1,"username":123,"exp_date":1704103200}})",
        R"([{"category_id":7,"category_name":123}])",
        R"([{"stream_id":17,"name":123}])",
        R"({"info":{"name":123}})",
        R"({"epg_listings":[{"title":123,"description":456,"start":1704103200}]})",
    };
    static const Bodies latin1{
        "{\"user_info\":{\"auth\":1,\"username\":\"Jos\xE9\"}}",
        "[{\"category_id\":\"1\",\"category_name\":\"Caf\xE9\"}]",
        "[{\"stream_id\":17,\"name\":\"Caf\xE9\"}]",
        "{\"info\":{\"name\":\"Caf\xE9\"}}",
        "{\"epg_listings\":[{\"title\":\"Caf\xE9\"}]}",
    };
    const auto bodies = [](const Bodies& chosen, QByteArray contentType = "application/json") {
        return answering(
            [chosen, contentType](Answer answer) { return json(chosen.of(answer), contentType); });
    };

    static const std::vector<Misbehaviour> all = {
        {"nothing until past the time limit",
         wellFormedBut([](HttpResponse& response) { response.delayBeforeHeaders = 3 * timeLimit; }),
         Expected::all(tooLong + u" [timeLimit]"_s)},
        {"body ends past the time limit",
         wellFormedBut([](HttpResponse& response) { response.delayBeforeBodyEnd = 3 * timeLimit; }),
         Expected::all(tooLong + u" [timeLimit]"_s)},
        {"connection reset mid-body", wellFormedBut([](HttpResponse& response) {
             response.dropAfterBodyBytes = response.body.size() / 2;
             response.resetOnDrop = true;
         }),
         Expected::all(unreachable + u" [brokenOff]"_s)},
        {"connection closed mid-body", wellFormedBut([](HttpResponse& response) {
             response.dropAfterBodyBytes = response.body.size() / 2;
         }),
         Expected::all(unreachable + u" [brokenOff]"_s)},
        {"connection reset before the answer", answering([] {
             HttpResponse response;
             response.resetOnDrop = true;
             response.raw = QByteArray();
             return response;
         }()),
         Expected::all(unreachable + u" [unreachable]"_s)},
        {"JSON cut inside a string",
         answering([](Answer answer) { return json(cutInsideAString(wellFormed.of(answer))); }),
         Expected::signInAndRest(rejected + u" [answer]"_s, generic + u" [answer]"_s)},
        {"HTML page with 200", answering(html(200)),
         Expected::signInAndRest(rejected + u" [answer]"_s, generic + u" [answer]"_s)},
        {"HTML page with 401", answering(html(401)),
         Expected::signInAndRest(serverError(401) + u" [answer]"_s, generic + u" [answer]"_s)},
        {"HTML page with 404", answering(html(404)),
         Expected::signInAndRest(serverError(404) + u" [answer]"_s, generic + u" [answer]"_s)},
        {"HTML page with 500", answering(html(500)),
         Expected::signInAndRest(serverError(500) + u" [answer]"_s, generic + u" [answer]"_s)},
        {"Latin-1 body labelled UTF-8", bodies(latin1, "application/json; charset=utf-8"),
         Expected::signInAndRest(rejected + u" [answer]"_s, generic + u" [format]"_s)},
        {"UTF-8 byte-order mark",
         answering([](Answer answer) { return json("\xEF\xBB\xBF" + wellFormed.of(answer)); }),
         wellFormedRead},
        {"302 chain through another loopback port",
         [](TestHttpServer& server, Answer answer, OtherServers& others) {
             // This server sends the client on to another, which sends it on within itself.
             TestHttpServer* other = others.emplace_back(std::make_unique<TestHttpServer>()).get();
             other->route("/elsewhere/player_api.php", json(wellFormed.of(answer)));
             other->route("/hop", [](const HttpRequest& request) {
                 HttpResponse response = HttpResponse::withStatus(302);
                 response.headers.append(kevora::test::HttpHeader(
                     "Location", "/elsewhere/player_api.php?" + request.rawQuery));
                 return response;
             });
             const QString hop = other->url(u"/hop"_s);
             server.route("/player_api.php", [hop](const HttpRequest& request) {
                 HttpResponse response = HttpResponse::withStatus(302);
                 response.headers.append(kevora::test::HttpHeader(
                     "Location", (hop + u'?').toUtf8() + request.rawQuery));
                 return response;
             });
         },
         wellFormedRead},
        {"302 to itself, for ever",
         [](TestHttpServer& server, Answer, OtherServers&) {
             server.route("/player_api.php", [](const HttpRequest& request) {
                 HttpResponse response = HttpResponse::withStatus(302);
                 response.headers.append(
                     kevora::test::HttpHeader("Location", "/player_api.php?" + request.rawQuery));
                 return response;
             });
         },
         Expected::all(generic + u" [other]"_s)},
        {"closes after every reply without saying so", wellFormedBut([](HttpResponse& response) {
             response.closeAfterReply = false;
             response.closeUnannounced = true;
         }),
         wellFormedRead, true},
        {"endless chunked body", answering(endless(true)),
         Expected::all(generic + u" [sizeLimit]"_s)},
        {"endless body without a length", answering(endless(false)),
         Expected::all(generic + u" [sizeLimit]"_s)},
        {"Content-Length of 100 GB and a short body", wellFormedBut([](HttpResponse& response) {
             response.headers.append(kevora::test::HttpHeader("Content-Length", "100000000000"));
         }),
         Expected::all(generic + u" [sizeLimit]"_s)},
        {"headers that never end", answering(endlessHeaders(true)),
         Expected::all(tooLong + u" [timeLimit]"_s)},
        {"gzip body that does not inflate", wellFormedBut([](HttpResponse& response) {
             response.headers.append(kevora::test::HttpHeader("Content-Encoding", "gzip"));
             response.body = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03" + response.body;
         }),
         Expected::all(generic + u" [other]"_s)},
        // Qt drops the length of a body it decompresses and takes the cut body for the whole:
        // the cut is only seen as a body that is not JSON.
        {"deflate body cut mid-stream", answering([](Answer answer) {
             // Whole, the body is well formed (blanks before the JSON); cut, it holds blanks only.
             HttpResponse response =
                 json(qCompress(QByteArray(20000, ' ') + wellFormed.of(answer)).mid(4));
             response.headers.append(kevora::test::HttpHeader("Content-Encoding", "deflate"));
             response.dropAfterBodyBytes = response.body.size() / 2;
             return response;
         }),
         Expected::signInAndRest(rejected + u" [answer]"_s, generic + u" [answer]"_s)},
        {"deflate bomb", answering([] {
             HttpResponse response = json(deflateBomb());
             response.headers.append(kevora::test::HttpHeader("Content-Encoding", "deflate"));
             return response;
         }()),
         Expected::all(generic + u" [other]"_s)},
        {"[] where objects belong",
         bodies(emptyArraysForObjects),
         {generic + u" [format]"_s, generic + u" [format]"_s, generic + u" [format]"_s,
          u"series  "_s, generic + u" [format]"_s}},
        {"numbers as strings",
         bodies(numbersAsStrings),
         {rejected + u" [answer]"_s, u"categories 7:News"_s, u"items 17:Alpha"_s,
          u"series Show 5:A"_s, u"guide News"_s}},
        {"strings as numbers",
         bodies(stringsAsNumbers),
         {u"accepted"_s, generic + u" [format]"_s, generic + u" [format]"_s,
          generic + u" [format]"_s, u"guide 123"_s}},
        {"ids at and above 2^53 and 2^63",
         bodies(bigIds),
         {u"accepted"_s,
          u"categories 9007199254740993:a,9223372036854775808:b,18446744073709551616:c"_s,
          u"items 9007199254740992:a,9007199254740993:b,9223372036854775807:c,"
          u"-9223372036854775808:d,0:e,0:f,0:g,0:h"_s,
          u"series Show 9007199254740993:x"_s, u"guide News"_s}},
    };
    return all;
}

/// The process's peak resident memory so far, after setting the peak back to the present.
class PeakMemory {
public:
    PeakMemory() {
        QFile clear(u"/proc/self/clear_refs"_s);
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        m_start = current();
    }
    /// How far the peak rose above the resident size at construction, in MiB.
    qint64 riseMiB() const { return (current() - m_start) / 1024; }

private:
    static qint64 current() {
        QFile status(u"/proc/self/status"_s);
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
        return 0;
    }

    qint64 m_start = 0;
};

} // namespace

class TestMisbehavingServers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void everyCall_data();
    void everyCall();
    void endlessBodyStaysWithinTheRealLimit();
    void droppingAClientAfterEndlessHeadersDoesNotWait();
    void largeListCutInsideAString();
    void bodyShortOfItsLengthIsNeverAnAnswer();
    void claimedLengthReservesLittle_data();
    void claimedLengthReservesLittle();
};

void TestMisbehavingServers::cleanup() {
    // None may be left behind for long, whatever the server did.
    QVERIFY(kevora::test::waitForReleasedNetworks());
}

void TestMisbehavingServers::everyCall_data() {
    QTest::addColumn<int>("misbehaviour");
    QTest::addColumn<int>("call");
    for (std::size_t m = 0; m < misbehaviours().size(); ++m) {
        for (std::size_t c = 0; c < calls().size(); ++c)
            QTest::addRow("%s / %s", misbehaviours()[m].name, calls()[c].name) << int(m) << int(c);
    }
}

void TestMisbehavingServers::everyCall() {
    QFETCH(int, misbehaviour);
    QFETCH(int, call);
    const Misbehaviour& server = misbehaviours()[std::size_t(misbehaviour)];
    const Call& made = calls()[std::size_t(call)];
    TestHttpServer loopback;
    OtherServers others;
    server.serve(loopback, made.answer, others);
    const XtreamApi api(XtreamAccount(loopback.origin(), u"u"_s, u"p"_s), timeLimit, sizeLimit);
    QString outcome = made.run(api);
    if (server.twice)
        outcome = made.run(api);
    QCOMPARE(outcome, server.expected.of(made.answer));
}

void TestMisbehavingServers::endlessBodyStaysWithinTheRealLimit() {
    TestHttpServer loopback;
    loopback.route("/player_api.php", endless(true));
    const XtreamApi api(XtreamAccount(loopback.origin(), u"u"_s, u"p"_s), 60s);
    const PeakMemory peak;
    QCOMPARE(outcomeOf(api.getLiveStreams()), generic + u" [sizeLimit]"_s);
    // The body buffer grows to the limit; while it grows the old and the new buffer are both held
    // once. Without the limit the process would grow for as long as the time limit lets it.
    const qint64 limitMiB = kevora::maxAnswerBodySize / (1024 * 1024);
    QVERIFY2(peak.riseMiB() < 2 * limitMiB, QByteArray::number(peak.riseMiB()).constData());
}

void TestMisbehavingServers::droppingAClientAfterEndlessHeadersDoesNotWait() {
    const auto managers = [] {
        return QCoreApplication::instance()->findChildren<QNetworkAccessManager*>().size();
    };
    {
        TestHttpServer loopback;
        loopback.route("/player_api.php", endlessHeaders(false));
        auto api = std::make_unique<XtreamApi>(XtreamAccount(loopback.origin(), u"u"_s, u"p"_s),
                                               timeLimit);
        QCOMPARE(outcomeOf(api->authenticate()), tooLong + u" [timeLimit]"_s);
        // Qt's network thread is still reading headers as fast as they come: the client goes
        // without waiting for it (Qt waits five seconds for that thread when a manager is
        // destroyed), and its manager stays until that thread is free.
        QElapsedTimer clock;
        clock.start();
        api.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(clock.elapsed() < 2000, QByteArray::number(clock.elapsed()).constData());
        QCOMPARE(managers(), 1);
    }
    // Once the server has stopped and the thread has read what it had, the manager goes.
    QVERIFY(QTest::qWaitFor([&] { return managers() == 0; }, 180000));
}

void TestMisbehavingServers::largeListCutInsideAString() {
    // Panels cut long answers off at some size (about 48 MB), inside whatever they were writing.
    QByteArray list = "[";
    const QByteArray item =
        R"({"stream_id":123456,"name":"A channel with a long name","stream_icon":)"
        R"("http://logo.example/123456.png","category_id":"42"},)";
    while (list.size() < 48 * 1024 * 1024)
        list += item;
    list += R"({"stream_id":1,"name":"Cut off in the mid)";
    TestHttpServer loopback;
    loopback.route("/player_api.php", json(list));
    const XtreamApi api(XtreamAccount(loopback.origin(), u"u"_s, u"p"_s), 60s);
    QCOMPARE(outcomeOf(api.getLiveStreams()), generic + u" [answer]"_s);
}

void TestMisbehavingServers::bodyShortOfItsLengthIsNeverAnAnswer() {
    // Qt takes such a close for the end of a complete answer now and then (about one time in
    // seven on a busy machine); the client never does.
    TestHttpServer loopback;
    HttpResponse response = json(wellFormed.items);
    response.headers.append(kevora::test::HttpHeader("Content-Length", "1000000"));
    loopback.route("/player_api.php", response);
    const XtreamApi api(XtreamAccount(loopback.origin(), u"u"_s, u"p"_s), 5s);
    for (int attempt = 0; attempt < 100; ++attempt)
        QCOMPARE(outcomeOf(api.getLiveStreams()), unreachable + u" [brokenOff]"_s);
}

void TestMisbehavingServers::claimedLengthReservesLittle_data() {
    QTest::addColumn<QByteArray>("length");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("100 GB") << QByteArray("100000000000") << generic + u" [sizeLimit]"_s;
    QTest::newRow("2^63 - 1") << QByteArray("9223372036854775807") << generic + u" [sizeLimit]"_s;
    // Qt ignores a length it cannot read; the body then ends with the connection.
    QTest::newRow("2^64") << QByteArray("18446744073709551616") << u"items 17:Alpha"_s;
    QTest::newRow("just over the limit")
        << QByteArray::number(kevora::maxAnswerBodySize + 1) << generic + u" [sizeLimit]"_s;
    // Within the limit, the buffer is made for what really comes; the claim is not met.
    QTest::newRow("at the limit") << QByteArray::number(kevora::maxAnswerBodySize)
                                  << unreachable + u" [brokenOff]"_s;
    QTest::newRow("negative") << QByteArray("-5") << u"items 17:Alpha"_s;
    QTest::newRow("not a number") << QByteArray("1e9") << u"items 17:Alpha"_s;
}

void TestMisbehavingServers::claimedLengthReservesLittle() {
    QFETCH(QByteArray, length);
    QFETCH(QString, outcome);
    TestHttpServer loopback;
    HttpResponse response = json(wellFormed.items);
    response.headers.append(kevora::test::HttpHeader("Content-Length", length));
    loopback.route("/player_api.php", response);
    const XtreamApi api(XtreamAccount(loopback.origin(), u"u"_s, u"p"_s), 5s);
    const PeakMemory peak;
    QCOMPARE(outcomeOf(api.getLiveStreams()), outcome);
    QVERIFY2(peak.riseMiB() < 16, QByteArray::number(peak.riseMiB()).constData());
}

QTEST_GUILESS_MAIN(TestMisbehavingServers)
#include "misbehaving_servers_test.moc"
