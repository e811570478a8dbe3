/*
 * Runs the demo server as a separate process and checks its answers from two sides: through the
 * app's own XtreamApi client, and through plain GETs where the raw status, headers or bytes
 * matter. One server with default behaviour is started before the first test and shared. Tests
 * that need other options start a second one of their own, and tests of refused options run the
 * bare program and look at its exit code and error output. The client's calls are coroutines,
 * which small helpers wait for and turn into optionals that each test checks before use.
 */
#include "core/catalogue/catalogue_values.h"
#include "core/errors/xtream_exception.h"
#include "core/guide/epg_entry.h"
#include "core/guide/guide_time.h"
#include "core/xtream/xtream_api.h"
#include "support/await_task.h"
#include "support/demo_server_process.h"
#include "support/plain_get.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using kevora::Category;
using kevora::EpgEntry;
using kevora::SectionKind;
using kevora::SeriesInfo;
using kevora::StreamItem;
using kevora::StreamList;
using kevora::XtreamAccount;
using kevora::XtreamApi;
using kevora::XtreamException;
using kevora::test::awaitTask;
using kevora::test::DemoServerProcess;
using kevora::test::plainGet;
using kevora::test::Fetched;

Q_DECLARE_METATYPE(SectionKind)
Q_DECLARE_METATYPE(std::string)

namespace {

/// Starts the demo server with these options, its test streams kept between runs.
bool startDemoServer(DemoServerProcess& server, const QStringList& options = {}) {
    // The first run of all generates the streams, which takes a few seconds.
    return server.start(QStringList{u"--cache"_s, QStringLiteral(KEVORA_DEMO_CACHE)} + options,
                        60000);
}

/// The player API address for the demo account and an action with its parameters.
QUrl apiUrl(const DemoServerProcess& server, const QString& action,
            const QList<std::pair<QString, QString>>& parameters = {}) {
    QUrlQuery query;
    // The account is read from the server object, so the same helper serves the shared server and
    // one started with another user name and password.
    query.addQueryItem(u"username"_s, server.username);
    query.addQueryItem(u"password"_s, server.password);
    query.addQueryItem(u"action"_s, action);
    for (const auto& [name, value] : parameters)
        query.addQueryItem(name, value);
    QUrl url(server.origin + u"/player_api.php"_s);
    url.setQuery(query);
    return url;
}

// In UTF-8 every byte of a character beyond ASCII has its top bit set: "é" is C3 A9, and C3 & 80
// is not zero, while "A" is 41 and gives zero.
bool hasLettersBeyondAscii(const std::string& utf8) {
    return std::any_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) != 0; });
}

// Series leaves the switch for the return below it, so each path gives a task; with no default, a
// compiler can warn when a new kind is not handled.
QCoro::Task<std::vector<Category>> categoriesOf(const XtreamApi& api, SectionKind kind) {
    switch (kind) {
    case SectionKind::Live:
        return api.getLiveCategories();
    case SectionKind::Movies:
        return api.getVodCategories();
    case SectionKind::Series:
        break;
    }
    return api.getSeriesCategories();
}

// Without a category id the whole section is asked for; with one, only that category's items.
QCoro::Task<StreamList> itemsOf(const XtreamApi& api, SectionKind kind,
                                std::optional<QString> categoryId = std::nullopt) {
    switch (kind) {
    case SectionKind::Live:
        return api.getLiveStreams(std::move(categoryId));
    case SectionKind::Movies:
        return api.getVodStreams(std::move(categoryId));
    case SectionKind::Series:
        break;
    }
    return api.getSeries(std::move(categoryId));
}

/// The value of an awaited client call, or a test failure that names what the call threw.
template <typename T>
std::optional<T> awaited(QCoro::Task<T> task) {
    // A failed call is only logged here, so the caller has to check the optional before it reads
    // the value. The exception is rethrown just to get at its text; one that does not derive from
    // std::exception passes on to the caller.
    auto outcome = awaitTask(std::move(task));
    if (outcome.error) {
        try {
            std::rethrow_exception(outcome.error);
        } catch (const std::exception& e) {
            qWarning("the call failed: %s", e.what());
        }
    }
    return outcome.value;
}

} // namespace

class TestDemoServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void signsInAndRejectsAWrongPassword();
    void listsEverySection_data();
    void listsEverySection();
    void hasASeriesWithTwoSeasons();
    void hasAProgrammeOnAirNow();
    void writesTheGuideInItsZone_data();
    void writesTheGuideInItsZone();
    void refusesAnUnknownZone();
    void playsEveryStreamForm_data();
    void playsEveryStreamForm();
    void misbehavesWhenAsked();
    void cutsWholeSectionsAndSendsSlowlyWhenAsked();
    void refusesABadCutOrRate_data();
    void refusesABadCutOrRate();

private:
    // Made anew on each call from what m_server holds at that moment, so it is of use only after
    // initTestCase has started the server.
    XtreamApi api() const {
        return XtreamApi(XtreamAccount(m_server.origin, m_server.username, m_server.password));
    }

    // Keeps its default options for the whole run; a test that needs others must start its own
    // process, or it would change what the other tests see.
    DemoServerProcess m_server{QStringLiteral(KEVORA_DEMO_SERVER)};
};

// Qt Test runs this before the other slots and skips them all if it fails, so they can rely on a
// running server.
void TestDemoServer::initTestCase() {
    QVERIFY2(startDemoServer(m_server), qPrintable(m_server.errorText()));
    QCOMPARE(m_server.username, u"demo"_s);
}

void TestDemoServer::signsInAndRejectsAWrongPassword() {
    // The temporary client lives until the end of this full expression, and so outlasts the wait
    // for its task.
    const auto accepted = awaited(api().authenticate());
    QVERIFY(accepted);
    QCOMPARE(accepted->value(u"user_info"_s)[u"auth"_s].toInt(), 1);

    const XtreamApi wrong(XtreamAccount(m_server.origin, m_server.username, u"wrong"_s));
    // Uses awaitTask directly, because awaited() would log the exception and drop it, and here the
    // exception itself is what gets checked.
    const auto refused = awaitTask(wrong.authenticate());
    QVERIFY(refused.finished);
    // Has to come before the rethrow: std::rethrow_exception must not be given a null pointer.
    QVERIFY(refused.error);
    try {
        std::rethrow_exception(refused.error);
    } catch (const XtreamException& e) {
        QCOMPARE(e.message(),
                 u"The server responded with an error (code 401). Check the server URL."_s);
    } catch (...) {
        QFAIL("not an XtreamException");
    }
}

// Each row runs the test once more with its own kind, so a failure names the section it belongs
// to.
void TestDemoServer::listsEverySection_data() {
    QTest::addColumn<SectionKind>("kind");
    QTest::newRow("live") << SectionKind::Live;
    QTest::newRow("movies") << SectionKind::Movies;
    QTest::newRow("series") << SectionKind::Series;
}

void TestDemoServer::listsEverySection() {
    QFETCH(SectionKind, kind);
    const XtreamApi client = api();
    const auto categories = awaited(categoriesOf(client, kind));
    QVERIFY(categories);
    QVERIFY(categories->size() >= 3);
    const auto whole = awaited(itemsOf(client, kind));
    QVERIFY(whole);
    // The first star opens the optional, the second the StreamList, which is used like a pointer
    // to its items.
    QVERIFY((*whole)->size() >= 24);

    std::size_t listed = 0;
    bool foreignLetters = false;
    for (const Category& category : *categories) {
        QVERIFY(!category.categoryName.empty());
        const auto items =
            awaited(itemsOf(client, kind, QString::fromStdString(category.categoryId)));
        QVERIFY(items);
        QVERIFY2(!(*items)->empty(), category.categoryId.c_str());
        for (const StreamItem& item : **items) {
            QCOMPARE(item.categoryId, category.categoryId);
            QVERIFY(item.id > 0);
            // One such name anywhere in the section is enough; it shows that text beyond ASCII
            // gets through the server's JSON and the client's reading of it.
            foreignLetters = foreignLetters || hasLettersBeyondAscii(item.name);
        }
        // Categories of 10, 8 and 6 items add up to 24, for example; an item listed in two of them
        // would make it 25, and one left out of all of them 23.
        listed += (*items)->size();
    }
    // Every item is in exactly one category, and the whole section is their sum.
    QCOMPARE(listed, (*whole)->size());
    QVERIFY(foreignLetters);

    const StreamItem& first = (*whole)->front();
    QVERIFY(first.icon);
    const Fetched picture = plainGet(QUrl(QString::fromStdString(*first.icon)));
    QCOMPARE(picture.status, 200);
    // Logos keep their transparent corners as PNG; posters and covers come as JPEG.
    if (kind == SectionKind::Live) {
        QCOMPARE(picture.contentType, QByteArray("image/png"));
        // The signature is checked besides the header, so a picture sent under the wrong type
        // fails. The escape ends at "P", which is no hexadecimal digit.
        QVERIFY(picture.body.startsWith("\x89PNG"));
    } else {
        QCOMPARE(picture.contentType, QByteArray("image/jpeg"));
        QVERIFY(picture.body.startsWith("\xFF\xD8"));
    }
}

void TestDemoServer::hasASeriesWithTwoSeasons() {
    const XtreamApi client = api();
    const auto series = awaited(client.getSeries());
    QVERIFY(series);
    QVERIFY(!(*series)->empty());
    const auto info = awaited(client.getSeriesInfo((*series)->front().id));
    QVERIFY(info);
    QCOMPARE(info->name, (*series)->front().name);
    QVERIFY(info->cover);
    // Together these two lines expect the client's episode list to run from the first season to
    // the second.
    QCOMPARE(info->episodes.front().season, 1);
    QCOMPARE(info->episodes.back().season, 2);
    for (const kevora::Episode& episode : info->episodes) {
        QVERIFY(!episode.title.empty());
        // Asks for the first 100 bytes only, which keeps the loop quick. Status 206 shows that the
        // episode's address leads to a file and that the range was honoured; a server that ignores
        // ranges would answer 200 with everything.
        QCOMPARE(plainGet(QUrl(client.episodeUrl(episode)), "bytes=0-99").status, 206);
    }
}

void TestDemoServer::hasAProgrammeOnAirNow() {
    const XtreamApi client = api();
    const auto channels = awaited(client.getLiveStreams());
    QVERIFY(channels);
    // Takes the last channel, while the guide zone test takes the first, so both ends of the list
    // are seen to have a guide.
    const auto programmes = awaited(client.getShortEpg((*channels)->back().id));
    QVERIFY(programmes);
    QCOMPARE(programmes->size(), 10u);
    // Exactly one: a gap in the guide at this moment would give 0, and overlapping programmes 2 or
    // more.
    QCOMPARE(std::count_if(programmes->begin(), programmes->end(),
                           [](const EpgEntry& programme) { return programme.isNow(); }),
             1);
    for (const EpgEntry& programme : *programmes) {
        // Both times are optional, so they are checked before the next line reads them.
        QVERIFY(programme.start && programme.end);
        QVERIFY(*programme.start < *programme.end);
        QVERIFY(!programme.title.empty());
        // Sent in Base64, which holds no blanks; decoded, every description has some.
        QVERIFY(programme.description.find(' ') != std::string::npos);
    }
}

void TestDemoServer::writesTheGuideInItsZone_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QTimeZone>("zone");
    // The test runs under TZ=America/New_York: neither zone is the viewer's.
    QTest::newRow("IANA id") << u"Asia/Tokyo"_s << QTimeZone("Asia/Tokyo");
    // The sign covers the whole sum: -(10800 + 1800) is -12600 seconds. Negating the hours alone
    // would give -9000, which is two and a half hours.
    QTest::newRow("offset") << u"-03:30"_s << QTimeZone(-(3 * 3600 + 30 * 60));
}

// As a panel abroad sends its guide: Base64 texts, wall-clock times in its own zone and Unix
// time stamps beside them; the client shows the viewer's local times.
void TestDemoServer::writesTheGuideInItsZone() {
    QFETCH(QString, option);
    QFETCH(QTimeZone, zone);
    // A guard for the test itself: were the two offsets equal, a client that took the guide's
    // wall-clock times for local ones would still pass.
    QVERIFY(QDateTime::currentDateTime().offsetFromUtc() !=
            zone.offsetFromUtc(QDateTime::currentDateTimeUtc()));
    DemoServerProcess server(QStringLiteral(KEVORA_DEMO_SERVER));
    QVERIFY2(startDemoServer(server, {u"--items"_s, u"30"_s, u"--guide-zone"_s, option}),
             qPrintable(server.errorText()));
    const XtreamApi client(XtreamAccount(server.origin, server.username, server.password));
    const auto channels = awaited(client.getLiveStreams());
    QVERIFY(channels);
    const QString streamId = QString::number((*channels)->front().id);

    // Fetched without the client, to have the texts exactly as sent; they are checked first and
    // then serve as the measure for what the client makes of them.
    const QJsonArray sent =
        QJsonDocument::fromJson(plainGet(apiUrl(server, u"get_short_epg"_s,
                                                {{u"stream_id"_s, streamId}, {u"limit"_s, u"4"_s}}))
                                    .body)
            .object()[u"epg_listings"_s]
            .toArray();
    QCOMPARE(sent.size(), 4);
    for (const QJsonValue& programme : sent) {
        const QString title = programme[u"title"_s].toString();
        QVERIFY(!QByteArray::fromBase64(title.toLatin1()).isEmpty());
        // Decoding alone proves little, since fromBase64 by default skips characters outside its
        // alphabet and would make something of a plain title too. A blank gives such a title away.
        QVERIFY(!title.contains(u' '));
        for (const auto& [text, stamp] : {std::pair(u"start"_s, u"start_timestamp"_s),
                                          std::pair(u"end"_s, u"stop_timestamp"_s)}) {
            // The stamps are expected as JSON strings. For a JSON number toString() gives an empty
            // text, so the seconds would be 0 and the comparison below would fail against 1970.
            const qint64 seconds = programme[stamp].toString().toLongLong();
            // The wall-clock text and the stamp must name the same moment: stamp 0 would read
            // 1970-01-01 09:00:00 in Tokyo and 1969-12-31 20:30:00 at -03:30.
            QCOMPARE(
                programme[text].toString(),
                QDateTime::fromSecsSinceEpoch(seconds, zone).toString(u"yyyy-MM-dd HH:mm:ss"_s));
        }
    }

    const auto programmes = awaited(client.getShortEpg((*channels)->front().id));
    QVERIFY(programmes);
    QCOMPARE(programmes->size(), 10u);
    // Compares just the four programmes fetched raw; the client's list is longer, but both are
    // expected to begin with the same one.
    for (int i = 0; i < sent.size(); ++i) {
        const EpgEntry& programme = (*programmes)[std::size_t(i)];
        const qint64 start = sent[i][u"start_timestamp"_s].toString().toLongLong();
        QCOMPARE(qint64(programme.start->microsecondsSinceEpoch), start * 1000000);
        // With no zone given, fromSecsSinceEpoch yields local time, so this expects the viewer's
        // clock and not the guide's.
        QCOMPARE(kevora::guideClockText(programme.start),
                 QDateTime::fromSecsSinceEpoch(start).toString(u"HH:mm"_s));
        QCOMPARE(QByteArray::fromStdString(programme.title),
                 QByteArray::fromBase64(sent[i][u"title"_s].toString().toLatin1()));
    }
    QVERIFY(programmes->front().isNow());
}

void TestDemoServer::refusesAnUnknownZone() {
    // A bare process, because this server is meant to exit by itself. One that starts in spite of
    // the option is still running after 10 seconds and fails the wait.
    QProcess server;
    server.start(QStringLiteral(KEVORA_DEMO_SERVER), {u"--guide-zone"_s, u"Mars/Olympus"_s});
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitCode(), 2);
    QVERIFY(server.readAllStandardError().contains("--guide-zone"));
}

void TestDemoServer::playsEveryStreamForm_data() {
    QTest::addColumn<SectionKind>("kind");
    QTest::addColumn<std::string>("extension");
    QTest::addColumn<QByteArray>("contentType");
    // Live channels carry no container extension, which the search in the test treats as an empty
    // text.
    QTest::newRow("live") << SectionKind::Live << std::string() << QByteArray("video/mp2t");
    QTest::newRow("movie mp4") << SectionKind::Movies << std::string("mp4")
                               << QByteArray("video/mp4");
    QTest::newRow("movie mkv") << SectionKind::Movies << std::string("mkv")
                               << QByteArray("video/x-matroska");
}

void TestDemoServer::playsEveryStreamForm() {
    QFETCH(SectionKind, kind);
    QFETCH(std::string, extension);
    QFETCH(QByteArray, contentType);
    const XtreamApi client = api();
    const auto items = awaited(itemsOf(client, kind));
    QVERIFY(items);
    const auto item = std::find_if((*items)->begin(), (*items)->end(), [&](const StreamItem& i) {
        return i.containerExtension.value_or(std::string()) == extension;
    });
    QVERIFY(item != (*items)->end());
    const QUrl url(client.streamUrl(*item));
    const XtreamApi wrong(XtreamAccount(m_server.origin, m_server.username, u"wrong"_s));
    // The stream address carries the account as well, so the streams have to refuse a wrong
    // password by themselves, not only the API.
    QCOMPARE(plainGet(QUrl(wrong.streamUrl(*item))).status, 401);

    if (kind == SectionKind::Live) {
        // Live: an endless MPEG-TS; read the first few packets and hang up.
        const Fetched live = plainGet(url, {}, 64 * 188);
        QCOMPARE(live.status, 200);
        QCOMPARE(live.contentType, contentType);
        QVERIFY(live.body.size() >= 64 * 188);
        QCOMPARE(live.body.at(0), char(0x47));
        QCOMPARE(live.body.at(188), char(0x47));
        return;
    }
    const Fetched whole = plainGet(url);
    QCOMPARE(whole.status, 200);
    QCOMPARE(whole.contentType, contentType);
    QVERIFY(whole.body.size() > 100'000);
    // A seek: the second half, as a player asks for it.
    const qint64 middle = whole.body.size() / 2;
    const Fetched tailPart = plainGet(url, "bytes=" + QByteArray::number(middle) + '-');
    QCOMPARE(tailPart.status, 206);
    // The last position is inclusive, hence the minus one. For a file of 200001 bytes the middle
    // is 100000, the header reads "bytes 100000-200000/200001", and 100001 bytes follow.
    QCOMPARE(tailPart.contentRange, "bytes " + QByteArray::number(middle) + '-' +
                                        QByteArray::number(whole.body.size() - 1) + '/' +
                                        QByteArray::number(whole.body.size()));
    QVERIFY(tailPart.body == whole.body.mid(middle));
}

void TestDemoServer::misbehavesWhenAsked() {
    DemoServerProcess server(QStringLiteral(KEVORA_DEMO_SERVER));
    QVERIFY2(
        startDemoServer(server, {u"--items"_s, u"1000"_s, u"--slow"_s, u"300"_s, u"--html-errors"_s,
                                 u"--empty-objects-as-arrays"_s, u"--close-after-reply"_s,
                                 u"--username"_s, u"tester"_s, u"--password"_s, u"s3cret"_s}),
        qPrintable(server.errorText()));
    QCOMPARE(server.username, u"tester"_s);
    QCOMPARE(server.password, u"s3cret"_s);

    const Fetched list = plainGet(apiUrl(server, u"get_live_streams"_s));
    QCOMPARE(QJsonDocument::fromJson(list.body).array().size(), 1000);
    // Only a lower bound: the clock starts before the request is sent, so the 300 ms of delay are
    // included, and a busy machine can only add to them.
    QVERIFY2(list.elapsedMs >= 300, QByteArray::number(list.elapsedMs).constData());
    QCOMPARE(list.connection.toLower(), QByteArray("close"));

    // Written out by hand, since apiUrl() would put in the right password.
    const Fetched refused =
        plainGet(QUrl(server.origin + u"/player_api.php?username=tester&password=nope&"_s));
    QCOMPARE(refused.status, 401);
    QCOMPARE(refused.contentType, QByteArray("text/html"));
    QVERIFY(refused.body.contains("<html>"));

    // The last series has no episodes yet; its empty objects come as arrays.
    const QJsonArray series =
        QJsonDocument::fromJson(plainGet(apiUrl(server, u"get_series"_s)).body).array();
    const QString last = QString::number(series.last()[u"series_id"_s].toInteger());
    const QJsonObject info =
        QJsonDocument::fromJson(
            plainGet(apiUrl(server, u"get_series_info"_s, {{u"series_id"_s, last}})).body)
            .object();
    // Only empty objects turn into arrays: "info" has content even for this series and stays an
    // object.
    QVERIFY(info[u"episodes"_s].isArray());
    QVERIFY(info[u"info"_s].isObject());
}

void TestDemoServer::cutsWholeSectionsAndSendsSlowlyWhenAsked() {
    // 10,000 bytes a second, all answers together.
    DemoServerProcess server(QStringLiteral(KEVORA_DEMO_SERVER));
    QVERIFY2(startDemoServer(server, {u"--items"_s, u"1000"_s, u"--cut-sections-after"_s, u"10K"_s,
                                      u"--rate"_s, u"80kbit"_s}),
             qPrintable(server.errorText()));

    // The whole section ends cleanly after 10 KiB, mid-list; a category comes whole.
    const Fetched whole = plainGet(apiUrl(server, u"get_vod_streams"_s));
    // No error is reported, so the client cannot tell from the transfer that the list was cut;
    // only the text, which lacks its closing bracket, shows it.
    QCOMPARE(whole.error, QNetworkReply::NoError);
    QCOMPARE(whole.body.size(), 10240);
    QVERIFY(!whole.body.trimmed().endsWith(']'));
    // 10240 bytes at 10000 a second take about 1.02 seconds; the bounds leave room for uneven
    // timing on both sides.
    QVERIFY2(whole.elapsedMs >= 800 && whole.elapsedMs < 5000,
             QByteArray::number(whole.elapsedMs).constData());
    const QJsonArray categories =
        QJsonDocument::fromJson(plainGet(apiUrl(server, u"get_vod_categories"_s)).body).array();
    QVERIFY(!categories.isEmpty());
    const QString first = categories.first()[u"category_id"_s].toString();
    const Fetched category =
        plainGet(apiUrl(server, u"get_vod_streams"_s, {{u"category_id"_s, first}}));
    // JSON that was cut short parses to a null document with an empty array, so a filled array
    // shows that the category arrived whole.
    QVERIFY(!QJsonDocument::fromJson(category.body).array().isEmpty());
}

// Each row must begin with the name of the option at fault, because the test looks for the first
// entry in the error output.
void TestDemoServer::refusesABadCutOrRate_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("cut without a size") << QStringList{u"--cut-sections-after"_s, u"48X"_s};
    QTest::newRow("rate of nothing") << QStringList{u"--rate"_s, u"0mbit"_s};
    QTest::newRow("rate in words") << QStringList{u"--rate"_s, u"fast"_s};
}

void TestDemoServer::refusesABadCutOrRate() {
    QFETCH(QStringList, options);
    QProcess server;
    server.start(QStringLiteral(KEVORA_DEMO_SERVER), options);
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitCode(), 2);
    QVERIFY(server.readAllStandardError().contains(options.first().toUtf8()));
}

// Runs on a QCoreApplication: no display is needed, yet there is the event loop that network
// replies and coroutines wait on.
QTEST_GUILESS_MAIN(TestDemoServer)
#include "demo_server_test.moc"
