// A whole section from a panel that cannot send it in one answer: asked for category by
// category, joined in the categories' order, and abandoned on request.
#include "core/async/abandon_signal.h"
#include "core/errors/friendly_error_message.h"
#include "core/xtream/xtream_api.h"
#include "support/await_task.h"
#include "support/released_networks.h"
#include "support/test_http_server.h"

#include <QElapsedTimer>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using kevora::AbandonSignal;
using kevora::SectionKind;
using kevora::WholeSection;
using kevora::XtreamAccount;
using kevora::XtreamApi;
using kevora::test::awaitTask;
using kevora::test::HttpRequest;
using kevora::test::HttpResponse;
using kevora::test::TestHttpServer;

namespace {

const QString generic = u"Something went wrong. Please try again."_s;
const QString brokenOff = u"Can't reach the server. Check the server URL and your internet "
                          u"connection, then try again."_s;

struct Movie {
    int id;
    const char* category; ///< nullptr: listed in no category
};

/// A small movie section: the whole-section answer lists the movies in id order, categories
/// mixed; the category list names them in another order; movie 10 belongs to no category.
const QList<Movie> movies{{1, "b"}, {2, "a"}, {3, "c"}, {4, "a"}, {5, "b"},
                          {6, "c"}, {7, "a"}, {8, "b"}, {9, "c"}, {10, nullptr}};
const QByteArray categoriesAnswer =
    R"([{"category_id":"c","category_name":"C"},{"category_id":"a","category_name":"A"},)"
    R"({"category_id":"b","category_name":"B"}])";
/// The ids the category-by-category load gives: category c, then a, then b.
const QString byCategoryOrder = u"3,6,9,2,4,7,1,5,8"_s;
const QString wholeOrder = u"1,2,3,4,5,6,7,8,9,10"_s;

QByteArray moviesAnswer(const std::optional<QString>& category) {
    QByteArray body = "[";
    for (const Movie& movie : movies) {
        if (category && (!movie.category || *category != QLatin1String(movie.category)))
            continue;
        if (body.size() > 1)
            body += ',';
        body += R"({"stream_id":)" + QByteArray::number(movie.id) + R"(,"name":"Movie )" +
                QByteArray::number(movie.id) + R"(","category_id":)" +
                (movie.category ? QByteArray('"' + QByteArray(movie.category) + '"')
                                : QByteArray("null")) +
                "}";
    }
    return body + "]";
}

HttpResponse json(QByteArray body) {
    HttpResponse response = HttpResponse::withBody(std::move(body), "application/json");
    // Kept open: Qt sends a GET again by itself when the server closes the connection before Qt
    // has read the answer, which would blur the counts of requests.
    response.closeAfterReply = false;
    return response;
}

/// A panel whose whole-section answer goes wrong as `whole` makes it, and whose category answers
/// `category` may change (fail, delay).
struct Panel {
    std::function<HttpResponse(HttpResponse)> whole = [](HttpResponse r) {
        return r;
    };
    std::function<HttpResponse(const QString&, int attempt, HttpResponse)> category =
        [](const QString&, int, HttpResponse r) {
            return r;
        };
    QHash<QString, int> attempts;

    /// Every connection closed after its answer, so that none stays open unless in use.
    bool closeAfterEach = false;

    HttpResponse answer(const HttpRequest& request) {
        HttpResponse response = route(request);
        response.closeAfterReply = response.closeAfterReply || closeAfterEach;
        return response;
    }

    HttpResponse route(const HttpRequest& request) {
        const QString action = request.queryValue(u"action"_s).value_or(QString());
        const std::optional<QString> id = request.queryValue(u"category_id"_s);
        if (action == u"get_vod_categories")
            return json(categoriesAnswer);
        if (action != u"get_vod_streams")
            return json("[]");
        if (!id)
            return whole(json(moviesAnswer(std::nullopt)));
        return category(*id, ++attempts[*id], json(moviesAnswer(id)));
    }
};

QString idsOf(const WholeSection& section) {
    QStringList ids;
    for (std::size_t i = 0; i < section.items->size(); ++i)
        ids << QString::number(section.items->id(i));
    return ids.join(u',');
}

QStringList actionsOf(const TestHttpServer& server) {
    QStringList actions;
    for (const HttpRequest& request : server.requests()) {
        const std::optional<QString> id = request.queryValue(u"category_id"_s);
        actions << request.queryValue(u"action"_s).value_or(QString()) +
                       (id ? u'=' + *id : QString());
    }
    return actions;
}

/// The requests the client made. A whole-section answer that the server ends by closing the
/// connection may be asked for twice in a row: Qt sends the GET again by itself when it notices
/// the close before the answer.
int requestsMade(const TestHttpServer& server) {
    QStringList actions = actionsOf(server);
    for (qsizetype i = actions.size() - 1; i > 0; --i) {
        if (actions[i] == actions[i - 1] && !actions[i].contains(u'='))
            actions.removeAt(i);
    }
    return int(actions.size());
}

using WholeChange = std::function<HttpResponse(HttpResponse)>;

} // namespace

class WholeSectionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void singleAnswerOrCategories_data();
    void singleAnswerOrCategories();
    void failingCategories_data();
    void failingCategories();
    void fourRequestsAtATimeWithProgress();
    void abandonedMidWay();
};

void WholeSectionTest::cleanup() {
    QVERIFY(kevora::test::waitForReleasedNetworks());
}

void WholeSectionTest::singleAnswerOrCategories_data() {
    QTest::addColumn<WholeChange>("whole");
    QTest::addColumn<qsizetype>("sizeLimit");
    // The ids shown, or the failure's sentence.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");

    const WholeChange asIs = [](HttpResponse r) {
        return r;
    };
    QTest::newRow("small catalogue: one request") << asIs << qsizetype(1 << 20) << wholeOrder << 1;
    // Categories: 1 whole, 1 category list, 3 categories.
    QTest::newRow("ended cleanly mid-list") << WholeChange([](HttpResponse r) {
        r.body.truncate(r.body.size() / 2);
        r.noContentLength = true;
        return r;
    }) << qsizetype(1 << 20) << byCategoryOrder
                                            << 5;
    QTest::newRow("closed before its length") << WholeChange([](HttpResponse r) {
        r.dropAfterBodyBytes = r.body.size() / 2;
        return r;
    }) << qsizetype(1 << 20) << byCategoryOrder
                                              << 5;
    QTest::newRow("reset mid-body") << WholeChange([](HttpResponse r) {
        r.dropAfterBodyBytes = r.body.size() / 2;
        r.resetOnDrop = true;
        return r;
    }) << qsizetype(1 << 20) << byCategoryOrder
                                    << 5;
    QTest::newRow("past the time limit") << WholeChange([](HttpResponse r) {
        r.delayBeforeBodyEnd = 4s;
        return r;
    }) << qsizetype(1 << 20) << byCategoryOrder
                                         << 5;
    // The whole answer is about 500 bytes; a category's about 150.
    QTest::newRow("larger than an answer may be") << asIs << qsizetype(300) << byCategoryOrder << 5;

    QTest::newRow("HTML page: no fallback") << WholeChange([](HttpResponse) {
        HttpResponse page = HttpResponse::withBody("<html>Not here</html>", "text/html");
        page.status = 404;
        return page;
    }) << qsizetype(1 << 20) << generic << 1;
    QTest::newRow("refused account: no fallback") << WholeChange([](HttpResponse) {
        HttpResponse refused = json(R"({"user_info":{"auth":0}})");
        refused.status = 401;
        return refused;
    }) << qsizetype(1 << 20) << generic << 1;
    QTest::newRow("whole but malformed list: no fallback")
        << WholeChange([](HttpResponse) { return json(R"([{"stream_id":1,"name":}])"); })
        << qsizetype(1 << 20) << generic << 1;
}

void WholeSectionTest::singleAnswerOrCategories() {
    QFETCH(WholeChange, whole);
    QFETCH(qsizetype, sizeLimit);
    QFETCH(QString, expected);
    QFETCH(int, requests);

    Panel panel;
    panel.whole = whole;
    TestHttpServer server;
    server.route("/player_api.php", [&](const HttpRequest& r) { return panel.answer(r); });
    // Short, but long enough for the category answers on a busy machine.
    const XtreamApi api(XtreamAccount(server.origin(), u"u"_s, u"p"_s), 1500ms, sizeLimit);

    const auto outcome = awaitTask(api.getWholeSection(SectionKind::Movies));
    QVERIFY(outcome.finished);
    const QString shown =
        outcome.error ? kevora::friendlyErrorMessage(outcome.error) : idsOf(*outcome.value);
    QCOMPARE(shown, expected);
    QVERIFY2(requestsMade(server) == requests, qPrintable(actionsOf(server).join(u' ')));
    if (outcome.value) {
        QCOMPARE(outcome.value->categories, requests == 1 ? 0 : 3);
        QCOMPARE(outcome.value->failedCategories, 0);
    }
}

void WholeSectionTest::failingCategories_data() {
    QTest::addColumn<QStringList>("failing"); // categories whose answers fail
    QTest::addColumn<int>("failuresEach");    // how many times each of them fails
    QTest::addColumn<QString>("expected");    // ids, or the failure's sentence
    QTest::addColumn<int>("failedCategories");
    QTest::addColumn<int>("requests");

    // 1 whole, 1 category list, 3 categories, and the second tries.
    QTest::newRow("fails once: retried") << QStringList{u"a"_s} << 1 << byCategoryOrder << 0 << 6;
    QTest::newRow("fails twice: left out")
        << QStringList{u"a"_s} << 2 << u"3,6,9,1,5,8"_s << 1 << 6;
    QTest::newRow("two fail twice") << QStringList{u"a"_s, u"c"_s} << 2 << u"1,5,8"_s << 2 << 7;
    QTest::newRow("all fail: the single answer's failure")
        << QStringList{u"a"_s, u"b"_s, u"c"_s} << 2 << brokenOff << 3 << 8;
}

void WholeSectionTest::failingCategories() {
    QFETCH(QStringList, failing);
    QFETCH(int, failuresEach);
    QFETCH(QString, expected);
    QFETCH(int, failedCategories);
    QFETCH(int, requests);

    Panel panel;
    panel.whole = [](HttpResponse r) {
        r.dropAfterBodyBytes = r.body.size() / 2;
        return r;
    };
    panel.category = [&](const QString& id, int attempt, HttpResponse r) {
        if (!failing.contains(id) || attempt > failuresEach)
            return r;
        HttpResponse error = HttpResponse::withBody("<html>Busy</html>", "text/html");
        error.status = 503;
        error.closeAfterReply = false;
        return error;
    };
    TestHttpServer server;
    server.route("/player_api.php", [&](const HttpRequest& r) { return panel.answer(r); });
    const XtreamApi api(XtreamAccount(server.origin(), u"u"_s, u"p"_s));

    const auto outcome = awaitTask(api.getWholeSection(SectionKind::Movies));
    QVERIFY(outcome.finished);
    const QString shown =
        outcome.error ? kevora::friendlyErrorMessage(outcome.error) : idsOf(*outcome.value);
    QCOMPARE(shown, expected);
    if (outcome.value)
        QCOMPARE(outcome.value->failedCategories, failedCategories);
    QVERIFY2(requestsMade(server) == requests, qPrintable(actionsOf(server).join(u' ')));
}

void WholeSectionTest::fourRequestsAtATimeWithProgress() {
    // Ten categories, each answered after a pause: the requests overlap four at a time.
    constexpr int count = 10;
    constexpr auto pause = 500ms;
    QByteArray categories = "[";
    for (int i = 0; i < count; ++i)
        categories +=
            QByteArray(i ? "," : "") + R"({"category_id":")" + QByteArray::number(i) + R"("})";
    categories += "]";
    QList<std::pair<qint64, qint64>> spans; // of the category requests, from arrival to answer
    QElapsedTimer clock;
    clock.start();
    TestHttpServer server;
    server.route("/player_api.php", [&](const HttpRequest& request) {
        if (request.queryValue(u"action"_s) == u"get_live_categories")
            return json(categories);
        const std::optional<QString> id = request.queryValue(u"category_id"_s);
        if (!id)
            return json("[{\"stream_id\":1"); // cut short
        HttpResponse answer = json(R"([{"stream_id":)" + id->toUtf8() + R"(,"category_id":")" +
                                   id->toUtf8() + R"("}])");
        answer.delayBeforeHeaders = pause;
        spans.append({clock.elapsed(), clock.elapsed() + pause.count()});
        return answer;
    });
    const XtreamApi api(XtreamAccount(server.origin(), u"u"_s, u"p"_s));

    QList<std::pair<int, int>> progress;
    const auto outcome = awaitTask(api.getWholeSection(SectionKind::Live, [&](int done, int total) {
        progress.append({done, total});
    }));
    QVERIFY(outcome.value);
    QCOMPARE(idsOf(*outcome.value), u"0,1,2,3,4,5,6,7,8,9"_s);
    QCOMPARE(outcome.value->categories, count);

    int mostAtOnce = 0;
    for (const auto& [start, end] : spans) {
        int atOnce = 0;
        for (const auto& [otherStart, otherEnd] : spans)
            atOnce += otherStart <= start && start < otherEnd ? 1 : 0;
        mostAtOnce = std::max(mostAtOnce, atOnce);
    }
    QCOMPARE(mostAtOnce, 4);

    QCOMPARE(progress.size(), count + 1);
    for (int i = 0; i <= count; ++i)
        QCOMPARE(progress[i], std::make_pair(i, count));
}

void WholeSectionTest::abandonedMidWay() {
    Panel panel;
    panel.closeAfterEach = true;
    panel.whole = [](HttpResponse r) {
        r.body.chop(1);
        r.noContentLength = true;
        return r;
    };
    // Category answers that would take long: the load is abandoned while they run.
    panel.category = [](const QString&, int, HttpResponse r) {
        r.delayBeforeHeaders = 5s;
        return r;
    };
    TestHttpServer server;
    server.route("/player_api.php", [&](const HttpRequest& r) { return panel.answer(r); });
    const XtreamApi api(XtreamAccount(server.origin(), u"u"_s, u"p"_s));

    auto abandon = std::make_shared<AbandonSignal>();
    bool started = false;
    auto task = api.getWholeSection(
        SectionKind::Movies, [&](int, int) { started = true; }, abandon);
    QTRY_VERIFY(started);
    QTRY_COMPARE(requestsMade(server), 5);

    QElapsedTimer clock;
    clock.start();
    abandon->abandon();
    const auto outcome = awaitTask(std::move(task), 2s);
    QVERIFY(outcome.finished);
    QVERIFY(outcome.error);
    QVERIFY(clock.elapsed() < 1000);
    // The client closed every connection it had open, and asked for nothing more.
    QTRY_COMPARE(server.openConnections(), 0);
    QTest::qWait(100);
    QCOMPARE(requestsMade(server), 5);
    QCOMPARE(actionsOf(server).first(), u"get_vod_streams"_s);
}

QTEST_GUILESS_MAIN(WholeSectionTest)
#include "whole_section_test.moc"
