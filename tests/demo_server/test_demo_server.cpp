/*
 * Starts the demo server executable as a child process and checks its answers over real HTTP.
 * DemoServerProcess reads the address and the account from the first line the server prints, and
 * api() builds requests from them. fetch() waits for one answer and gathers its status, headers
 * and body; fetchJson() adds a check of status and type. initTestCase() starts the server that the
 * other tests share through m_server, while misbehavesWhenAsked() runs a second one with options
 * of its own. Apart from the sign-in test, the checks read the raw answers without XtreamApi, so
 * they see the format as it is sent.
 */
#include "core/xtream_api.h"
#include "core/xtream_exception.h"
#include "support/await_task.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <memory>

using namespace Qt::StringLiterals;
using kevora::XtreamAccount;
using kevora::XtreamApi;
using kevora::XtreamException;
using kevora::test::awaitTask;

namespace {

/// The demo server executable, started with some options, and what its first line announced.
class DemoServerProcess {
public:
    explicit DemoServerProcess(const QStringList& options) {
        // Both macros must be defined by the build as string literals. The given options come
        // after --cache.
        m_process.setProgram(QStringLiteral(KEVORA_DEMO_SERVER));
        m_process.setArguments(QStringList{u"--cache"_s, QStringLiteral(KEVORA_DEMO_CACHE)} +
                               options);
        // The server's error output goes straight to the test's own, which leaves standard output
        // for the line that waitUntilServing() reads.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Returns without waiting for the process. A server that can't start is noticed only when
        // waitUntilServing() gives up.
        m_process.start();
    }
    // terminate() only asks the process to end. It gets five seconds to do so before it is killed,
    // so a server that hangs can't hold up the test run for longer.
    ~DemoServerProcess() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    /// Waits for the first line; false when it does not come or has another form.
    bool waitUntilServing() {
        // The first run of all generates the streams, which takes a few seconds.
        if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, 60000))
            return false;
        // canReadLine() has promised a whole line, so chopped(1) removes just the newline. The
        // line is stored before its form is checked, so that a failing test can print what the
        // server said instead.
        m_firstLine = QString::fromUtf8(m_process.readLine()).chopped(1);
        // Accepts any port, but no trailing slash after it and no blanks in the username or
        // password, since a blank ends each part.
        static const QRegularExpression form(
            u"^server=(http://127\\.0\\.0\\.1:[0-9]+) username=(\\S+) password=(\\S+)$"_s);
        const QRegularExpressionMatch match = form.match(m_firstLine);
        if (!match.hasMatch())
            return false;
        origin = match.captured(1);
        username = match.captured(2);
        password = match.captured(3);
        return true;
    }
    const QString& firstLine() const { return m_firstLine; }

    /// The player API address for the demo account and an action with its parameters.
    QUrl api(const QString& action,
             const QList<std::pair<QString, QString>>& parameters = {}) const {
        // The values go in as separate items, so QUrlQuery keeps them apart.
        QUrlQuery query;
        query.addQueryItem(u"username"_s, username);
        query.addQueryItem(u"password"_s, password);
        query.addQueryItem(u"action"_s, action);
        for (const auto& [name, value] : parameters)
            query.addQueryItem(name, value);
        // The origin never ends in a slash, as the announced form rules that out, so the path can
        // be appended as it is.
        QUrl url(origin + u"/player_api.php"_s);
        url.setQuery(query);
        return url;
    }

    // Empty until waitUntilServing() returns true. Tests use them to build playback addresses,
    // which carry the account in the path.
    QString origin;
    QString username;
    QString password;

private:
    QProcess m_process;
    QString m_firstLine;
};

// What one request gave. After a timeout only the error and the body bytes received so far are
// filled in; status stays 0, so a comparison with an expected status fails too.
struct Fetched {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray contentType;
    QByteArray contentRange;
    QByteArray connection;
    QByteArray body;
    qint64 elapsedMs = 0;
};

/// GETs the URL; stops reading once `enough` bytes have arrived (for endless live streams).
Fetched fetch(const QUrl& url, const QByteArray& range = {}, qint64 enough = -1) {
    // Each fetch has its own manager and so never reuses a connection of an earlier one. It is
    // declared before the reply, so the reply is destroyed first.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    QElapsedTimer clock;
    // Started before the request is sent, so the elapsed time includes any delay the server adds
    // before it answers.
    clock.start();
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    Fetched got;
    // Collects the body while it arrives, as an endless stream never reaches a natural end.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        got.body += reply->readAll();
        // abort() ends the request and makes it emit finished, which releases the wait below. The
        // error then says the request was cancelled, so callers that pass `enough` should look at
        // the status and the body. The body may be longer than `enough`, since whole chunks are
        // added.
        if (enough >= 0 && got.body.size() >= enough)
            reply->abort();
    });
    // Made before the event loop runs again, so the signal can't slip by before the spy listens.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // The limit covers the whole transfer. A live stream fetched without `enough` would run into
    // it.
    if (!finished.wait(15000)) {
        got.error = QNetworkReply::TimeoutError;
        return got;
    }
    // Takes what arrived after the last readyRead.
    got.body += reply->readAll();
    got.error = reply->error();
    got.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    got.contentType = reply->rawHeader("Content-Type");
    got.contentRange = reply->rawHeader("Content-Range");
    got.connection = reply->rawHeader("Connection");
    got.elapsedMs = clock.elapsed();
    return got;
}

// Any failure gives a null value. Its toArray() and toObject() are empty, so a caller notices the
// failure through its own checks on size or content. The type must match exactly; even an added
// charset would be refused.
QJsonValue fetchJson(const QUrl& url) {
    const Fetched got = fetch(url);
    if (got.status != 200 || got.contentType != "application/json")
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(got.body, &error);
    if (error.error != QJsonParseError::NoError)
        return {};
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Looks at UTF-16 units. Characters outside the basic plane count too, as both halves of a
// surrogate pair are above 127.
bool hasLettersBeyondAscii(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 127; });
}

// Decodes strictly: a character outside the base64 alphabet gives an empty string instead of being
// skipped. Callers therefore need only test for an empty result.
QString decodedBase64(const QJsonValue& value) {
    const auto bytes = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

} // namespace

class TestDemoServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void signsInAndRejectsAWrongPassword();
    void listsEverySection_data();
    void listsEverySection();
    void hasASeriesWithTwoSeasons();
    void hasAProgrammeOnAirNow();
    void playsEveryStreamForm_data();
    void playsEveryStreamForm();
    void misbehavesWhenAsked();

private:
    std::unique_ptr<DemoServerProcess> m_server;
};

// When a check fails here, Qt Test doesn't run the other test functions, so they can use m_server
// without testing it. The failure prints the line the server sent, if there was one.
void TestDemoServer::initTestCase() {
    m_server = std::make_unique<DemoServerProcess>(QStringList{});
    QVERIFY2(m_server->waitUntilServing(), qPrintable(m_server->firstLine()));
    QCOMPARE(m_server->username, u"demo"_s);
}

void TestDemoServer::signsInAndRejectsAWrongPassword() {
    const XtreamApi api(XtreamAccount(m_server->origin, m_server->username, m_server->password));
    const auto accepted = awaitTask(api.authenticate());
    QVERIFY(accepted.finished);
    QVERIFY(!accepted.error);
    QCOMPARE(accepted.value->value(u"user_info"_s)[u"auth"_s].toInt(), 1);

    // A wrong password is refused with status 401, and authenticate() has to turn that into a
    // message that names the code.
    const XtreamApi wrong(XtreamAccount(m_server->origin, m_server->username, u"wrong"_s));
    const auto refused = awaitTask(wrong.authenticate());
    QVERIFY(refused.finished);
    QVERIFY(refused.error);
    // Rethrown to learn its type. The last handler turns an unexpected type into a plain failure
    // rather than letting it escape from the test function.
    try {
        std::rethrow_exception(refused.error);
    } catch (const XtreamException& e) {
        QCOMPARE(e.message(),
                 u"The server responded with an error (code 401). Check the server URL."_s);
    } catch (...) {
        QFAIL("not an XtreamException");
    }
}

// Series name their id and picture members differently from live streams and movies, hence the
// last two columns.
void TestDemoServer::listsEverySection_data() {
    QTest::addColumn<QString>("categoriesAction");
    QTest::addColumn<QString>("listAction");
    QTest::addColumn<QString>("idMember");
    QTest::addColumn<QString>("pictureMember");
    QTest::newRow("live") << u"get_live_categories"_s << u"get_live_streams"_s << u"stream_id"_s
                          << u"stream_icon"_s;
    QTest::newRow("movies") << u"get_vod_categories"_s << u"get_vod_streams"_s << u"stream_id"_s
                            << u"stream_icon"_s;
    QTest::newRow("series") << u"get_series_categories"_s << u"get_series"_s << u"series_id"_s
                            << u"cover"_s;
}

void TestDemoServer::listsEverySection() {
    QFETCH(QString, categoriesAction);
    QFETCH(QString, listAction);
    QFETCH(QString, idMember);
    QFETCH(QString, pictureMember);
    const QJsonArray categories = fetchJson(m_server->api(categoriesAction)).toArray();
    // Lower bounds, so the demo content can grow without breaking the test. A failed fetch gives
    // an empty array and stops here as well.
    QVERIFY(categories.size() >= 3);
    const QJsonArray whole = fetchJson(m_server->api(listAction)).toArray();
    QVERIFY(whole.size() >= 24);

    qsizetype listed = 0;
    bool foreignLetters = false;
    for (const QJsonValue& category : categories) {
        // toString() gives an empty string for a JSON number, so the check below also demands that
        // category ids are sent as strings.
        const QString id = category[u"category_id"_s].toString();
        QVERIFY(!id.isEmpty());
        QVERIFY(!category[u"category_name"_s].toString().isEmpty());
        const QJsonArray items =
            fetchJson(m_server->api(listAction, {{u"category_id"_s, id}})).toArray();
        QVERIFY2(!items.isEmpty(), qPrintable(id));
        for (const QJsonValue& item : items) {
            QCOMPARE(item[u"category_id"_s].toString(), id);
            // toInteger() gives 0 for a missing member or a string, so the item id has to be a
            // real number.
            QVERIFY(item[idMember].toInteger() > 0);
            foreignLetters = foreignLetters || hasLettersBeyondAscii(item[u"name"_s].toString());
        }
        listed += items.size();
    }
    // Every item is in exactly one category, and the whole section is their sum.
    QCOMPARE(listed, whole.size());
    // Gathered over the whole section: one name with such letters in any category is enough.
    QVERIFY(foreignLetters);

    // The picture member holds a complete address, fetched as it stands. The first bytes are
    // compared as well, since the content type alone wouldn't prove that an image was sent.
    const Fetched picture = fetch(QUrl(whole.first()[pictureMember].toString()));
    QCOMPARE(picture.status, 200);
    QCOMPARE(picture.contentType, QByteArray("image/png"));
    QVERIFY(picture.body.startsWith("\x89PNG"));
}

void TestDemoServer::hasASeriesWithTwoSeasons() {
    const QJsonArray series = fetchJson(m_server->api(u"get_series"_s)).toArray();
    QVERIFY(!series.isEmpty());
    const QString id = QString::number(series.first()[u"series_id"_s].toInteger());
    const QJsonObject info =
        fetchJson(m_server->api(u"get_series_info"_s, {{u"series_id"_s, id}})).toObject();
    QCOMPARE(info[u"info"_s][u"name"_s].toString(), series.first()[u"name"_s].toString());
    const QJsonObject episodes = info[u"episodes"_s].toObject();
    // QJsonObject returns its keys sorted, so this comparison doesn't depend on the order in which
    // the server wrote the seasons.
    QCOMPARE(episodes.keys(), QStringList({u"1"_s, u"2"_s}));
    for (const QString& season : episodes.keys()) {
        const QJsonArray list = episodes[season].toArray();
        QVERIFY(list.size() >= 2);
        for (const QJsonValue& episode : list) {
            // The season is stored twice, as the key of the list and as a number in the episode,
            // and the two must agree.
            QCOMPARE(episode[u"season"_s].toInt(), season.toInt());
            QVERIFY(!episode[u"title"_s].toString().isEmpty());
            const QString url = m_server->origin + u"/series/"_s + m_server->username + u'/' +
                                m_server->password + u'/' + episode[u"id"_s].toString() + u'.' +
                                episode[u"container_extension"_s].toString();
            // The episode id is text, unlike the series id above. A range of 100 bytes proves that
            // the file is there without loading all of it; 206 is the status for a partial answer.
            QCOMPARE(fetch(QUrl(url), "bytes=0-99").status, 206);
        }
    }
}

void TestDemoServer::hasAProgrammeOnAirNow() {
    const QJsonArray channels = fetchJson(m_server->api(u"get_live_streams"_s)).toArray();
    QVERIFY(!channels.isEmpty());
    const QString id = QString::number(channels.last()[u"stream_id"_s].toInteger());
    const QJsonArray listings =
        fetchJson(m_server->api(u"get_short_epg"_s, {{u"stream_id"_s, id}, {u"limit"_s, u"10"_s}}))
            .toObject()[u"epg_listings"_s]
            .toArray();
    QCOMPARE(listings.size(), 10);
    // Read after the listings have arrived. If a programme ends in between, the next one in the
    // list can still be counted.
    const QDateTime now = QDateTime::currentDateTime();
    int onAir = 0;
    for (const QJsonValue& programme : listings) {
        // Local wall-clock times with a blank, as panels send them.
        const auto time = [&](const QString& member) {
            return QDateTime::fromString(programme[member].toString(), u"yyyy-MM-dd HH:mm:ss"_s);
        };
        QVERIFY(time(u"start"_s) < time(u"end"_s));
        // The start belongs to the programme and the end doesn't. With 10:00 to 11:00 followed by
        // 11:00 to 12:00, only the second is on air at exactly 11:00.
        if (time(u"start"_s) <= now && now < time(u"end"_s))
            ++onAir;
        QVERIFY(!decodedBase64(programme[u"title"_s]).isEmpty());
        QVERIFY(!decodedBase64(programme[u"description"_s]).isEmpty());
    }
    // Zero would mean a gap at this moment, and two would mean an overlap.
    QCOMPARE(onAir, 1);
}

void TestDemoServer::playsEveryStreamForm_data() {
    QTest::addColumn<QString>("listAction");
    QTest::addColumn<QString>("pathForm");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("contentType");
    // The null extension selects an item that has no container_extension, and the empty path form
    // gives an address that starts with the username.
    QTest::newRow("live") << u"get_live_streams"_s << u""_s << QString()
                          << QByteArray("video/mp2t");
    QTest::newRow("movie mp4") << u"get_vod_streams"_s << u"/movie"_s << u"mp4"_s
                               << QByteArray("video/mp4");
    QTest::newRow("movie mkv") << u"get_vod_streams"_s << u"/movie"_s << u"mkv"_s
                               << QByteArray("video/x-matroska");
}

void TestDemoServer::playsEveryStreamForm() {
    QFETCH(QString, listAction);
    QFETCH(QString, pathForm);
    QFETCH(QString, extension);
    QFETCH(QByteArray, contentType);
    const QJsonArray items = fetchJson(m_server->api(listAction)).toArray();
    // A missing member reads as an empty string, which equals the null extension of the live row.
    const auto item = std::find_if(items.begin(), items.end(), [&](const QJsonValue& value) {
        return value[u"container_extension"_s].toString() == extension;
    });
    QVERIFY(item != items.end());
    // For id 42 this is "/42.mp4" with an extension and "/42" without one.
    const QString tail = u'/' + QString::number((*item)[u"stream_id"_s].toInteger()) +
                         (extension.isEmpty() ? QString() : u'.' + extension);
    const QUrl url(m_server->origin + pathForm + u'/' + m_server->username + u'/' +
                   m_server->password + tail);
    // The same address with only the password changed, so a 401 can't be blamed on the rest of the
    // path.
    const QUrl refused(m_server->origin + pathForm + u'/' + m_server->username + u"/wrong"_s +
                       tail);
    QCOMPARE(fetch(refused).status, 401);

    if (extension.isEmpty()) {
        // Live: an endless MPEG-TS; read the first few packets and hang up.
        const Fetched live = fetch(url, {}, 64 * 188);
        QCOMPARE(live.status, 200);
        QCOMPARE(live.contentType, contentType);
        // 64 packets of 188 bytes are 12032 bytes. The fetch was cancelled on purpose, so its
        // error isn't checked.
        QVERIFY(live.body.size() >= 64 * 188);
        // Each MPEG-TS packet starts with the sync byte 0x47. Finding it at 0 and again at 188
        // shows that the stream begins on a packet boundary.
        QCOMPARE(live.body.at(0), char(0x47));
        QCOMPARE(live.body.at(188), char(0x47));
        return;
    }
    const Fetched whole = fetch(url);
    QCOMPARE(whole.status, 200);
    QCOMPARE(whole.contentType, contentType);
    QVERIFY(whole.body.size() > 100'000);
    // A seek: the second half, as a player asks for it.
    const qint64 middle = whole.body.size() / 2;
    // The range has no end, which asks for everything from the middle on.
    const Fetched tailPart = fetch(url, "bytes=" + QByteArray::number(middle) + '-');
    QCOMPARE(tailPart.status, 206);
    // The last position counts from zero. For 200001 bytes the request is "bytes=100000-" and the
    // answer must say "bytes 100000-200000/200001".
    QCOMPARE(tailPart.contentRange, "bytes " + QByteArray::number(middle) + '-' +
                                        QByteArray::number(whole.body.size() - 1) + '/' +
                                        QByteArray::number(whole.body.size()));
    QVERIFY(tailPart.body == whole.body.mid(middle));
}

void TestDemoServer::misbehavesWhenAsked() {
    // Runs beside the shared server, so the two must listen on different ports. The values given
    // here come back in the checks below: 1000 items, at least 300 ms, and the account.
    DemoServerProcess server({u"--items"_s, u"1000"_s, u"--slow"_s, u"300"_s, u"--html-errors"_s,
                              u"--empty-objects-as-arrays"_s, u"--close-after-reply"_s,
                              u"--username"_s, u"tester"_s, u"--password"_s, u"s3cret"_s});
    QVERIFY2(server.waitUntilServing(), qPrintable(server.firstLine()));
    QCOMPARE(server.username, u"tester"_s);
    QCOMPARE(server.password, u"s3cret"_s);

    // Uses fetch() and not fetchJson(), because the time taken and the Connection header are
    // needed too.
    const Fetched list = fetch(server.api(u"get_live_streams"_s));
    QCOMPARE(QJsonDocument::fromJson(list.body).array().size(), 1000);
    QVERIFY2(list.elapsedMs >= 300, QByteArray::number(list.elapsedMs).constData());
    QCOMPARE(list.connection.toLower(), QByteArray("close"));

    // Written by hand, since api() puts in the right password. With --html-errors the refusal must
    // come as a web page and still carry its status.
    const Fetched refused =
        fetch(QUrl(server.origin + u"/player_api.php?username=tester&password=nope&"_s));
    QCOMPARE(refused.status, 401);
    QCOMPARE(refused.contentType, QByteArray("text/html"));
    QVERIFY(refused.body.contains("<html>"));

    // The last series has no episodes yet; its empty objects come as arrays.
    const QJsonArray series =
        QJsonDocument::fromJson(fetch(server.api(u"get_series"_s)).body).array();
    const QString last = QString::number(series.last()[u"series_id"_s].toInteger());
    const QJsonObject info =
        QJsonDocument::fromJson(
            fetch(server.api(u"get_series_info"_s, {{u"series_id"_s, last}})).body)
            .object();
    // Only objects that are empty turn into arrays. The info of the same series has members and so
    // stays an object.
    QVERIFY(info[u"episodes"_s].isArray());
    QVERIFY(info[u"info"_s].isObject());
}

// Runs on QCoreApplication, so no display is needed. The moc file is included below because the
// test class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDemoServer)
#include "test_demo_server.moc"
