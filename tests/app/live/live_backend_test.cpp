// What the live channels and guide screens do, without pixels: playing a channel (recorded in the
// recent list before the player is asked for), toggling a favorite and the sentences for it,
// what happens once the screen is gone or the store fails, and the guide's entries as shown.
#include "app/guide/guide_entry_model.h"
#include "app/guide/guide_source.h"
#include "app/live/live_channels_controller.h"
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"
#include "support/await_task.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Lets the data table of guideEntriesAsShown carry an EpgEntry in a column and QFETCH read it back
// by type. The macro specialises a Qt template, so it has to stand outside the kevora namespaces
// and name the type in full.
Q_DECLARE_METATYPE(kevora::EpgEntry)

namespace kevora::test {
namespace {

using State = ScreenRequest::State;

// Builds the answer to a channel list request, with ids counting up from 101 in the order of the
// names.
QByteArray channels(const QStringList& names) {
    QJsonArray list;
    int id = 101;
    for (const QString& name : names) {
        // Braced lists are evaluated left to right, so the icon is named after the id has already
        // gone up. The second name gets stream id 102 and the icon 103.png, which is the icon
        // playRecordsTheChannelThenAsksForThePlayer expects for Sky Sports News. Swapping the two
        // fields would change the icon names.
        list.append(QJsonObject{{u"name"_s, name},
                                {u"stream_type"_s, u"live"_s},
                                {u"stream_id"_s, id++},
                                {u"stream_icon"_s, u"http://logos.example/%1.png"_s.arg(id)},
                                {u"category_id"_s, u"7"_s}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

HttpResponse json(QByteArray body) {
    return HttpResponse::withBody(std::move(body), "application/json");
}

// Guide times are counted in microseconds here: 60 seconds of 1,000,000 each.
constexpr qint64 kMinute = 60'000'000;

GuideTime at(std::int64_t microseconds) {
    return GuideTime{microseconds, false};
}

// Start and end are optional because a guide entry may lack either one; the second member is left
// empty.
EpgEntry programme(std::string title, std::optional<GuideTime> start,
                   std::optional<GuideTime> end) {
    return EpgEntry{std::move(title), {}, start, end};
}

// Drives the controller, the guide source and the guide model directly, with no window. The server
// lives for the whole run and holds no per-test state that the tests change, while the store
// folder is replaced before each test, so stored lists never carry over from one test to the next.
class LiveBackendTest : public QObject {
    Q_OBJECT

    AccountValue account() const {
        // Built anew on each call from the server's current origin. The password holds an
        // ampersand, a character with a meaning of its own in a query string.
        return AccountValue(XtreamAccount(m_server.origin(), u"viewer"_s, u"p&ss"_s));
    }

    /// A controller whose list has arrived.
    std::unique_ptr<LiveChannelsController> readyController() {
        auto controller = std::make_unique<LiveChannelsController>();
        controller->setAccount(account());
        controller->setCategoryId(u"7"_s);
        controller->componentComplete();
        // Waits for the state to leave Loading, whether for Ready or for a failure, so a failed
        // list ends the wait early instead of using up the ten seconds.
        const bool settled =
            QTest::qWaitFor([&] { return controller->source()->state() != State::Loading; }, 10000);
        // Only a warning, because the QtTest check macros return without a value and cannot be
        // used in a function that returns one. The caller's own checks then fail on the missing
        // rows.
        if (!settled || controller->source()->state() != State::Ready)
            qWarning("the channel list did not arrive");
        return controller;
    }

    // Opens the ini file in the current store folder, to seed a raw list or read what was written.
    // Callers use it as a temporary: QSettings writes its pending changes when destroyed, so a
    // seeded value is in the file by the end of the statement.
    std::unique_ptr<QSettings> storeFile() const {
        return std::make_unique<QSettings>(m_store->filePath(u"kevora.ini"_s),
                                           QSettings::IniFormat);
    }

    TestHttpServer m_server;
    // Held by pointer so that init can swap in a new folder; the old one is deleted from disk at
    // that moment.
    std::unique_ptr<QTemporaryDir> m_store;

private Q_SLOTS:
    void initTestCase() {
        // One route serves both kinds of request, told apart by the action parameter. An action it
        // does not know, or none, gets an empty object.
        m_server.route("/player_api.php", [](const HttpRequest& request) {
            const QString action = request.queryValue(u"action"_s).value_or(QString());
            if (action == u"get_live_streams")
                return json(channels({u"BBC One"_s, u"Sky Sports News"_s, u"CNN"_s}));
            // The answer is the same for whichever channel is asked about. Its title travels
            // encoded, and guideSourceAsksForTheChannel expects it to be shown as News.
            if (action == u"get_short_epg")
                return json(R"({"epg_listings":[{"title":"TmV3cw==","description":"",)"
                            R"("start":"2024-03-01 20:00:00","end":"2024-03-01 20:30:00"}]})");
            return json("{}");
        });
    }

    // Each case starts with an empty store of its own.
    void init() {
        // QtTest calls this before each test and again before each data row. Both folders must be
        // pointed at the new directory, or the test would go on using the one just deleted. The
        // key folder lies inside it, so keys start afresh too.
        m_store = std::make_unique<QTemporaryDir>();
        PreferenceStore::setSharedFolder(m_store->path());
        setProtectionKeyFolder(m_store->filePath(u"keys"_s));
    }

    void playRecordsTheChannelThenAsksForThePlayer() {
        auto controller = readyController();
        QCOMPARE(controller->source()->model()->rowCount(), 3);
        QCOMPARE(controller->playedRow(), -1);
        // Starts at -1 so that a request that never came can be told from one that came while the
        // stored list was still empty, which would give 0.
        int storedWhenAsked = -1;
        // Reads the file at the very moment the player is asked for, which is what proves the
        // order. It is connected before the spy, so it has run by the time the spy counts the
        // signal.
        connect(controller.get(), &LiveChannelsController::playerRequested, this,
                [&] { storedWhenAsked = int(storeFile()->value(u"recent_v1"_s).toList().size()); });
        QSignalSpy asked(controller.get(), &LiveChannelsController::playerRequested);

        controller->play(1);
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(storedWhenAsked, 1);
        const QString url = asked[0][1].toString();
        QCOMPARE(asked[0][0].toString(), u"Sky Sports News"_s);
        QCOMPARE(url, account().client()->streamUrl(controller->channel(1).item()));
        QCOMPARE(controller->playedRow(), 1);
        QVERIFY(!controller->isPlaying());

        const auto recent = awaitTask(RecentHistory::all());
        QVERIFY(recent.value);
        QCOMPARE(recent.value->front().title, u"Sky Sports News"_s);
        QCOMPARE(recent.value->front().url, url);
        QCOMPARE(recent.value->front().icon, u"http://logos.example/103.png"_s);

        // A new search moves the rows: the played row is no longer known.
        controller->source()->model()->setQuery(u"b"_s);
        QCOMPARE(controller->playedRow(), -1);
    }

    void aDoubleClickOpensOnePlayer() {
        auto controller = readyController();
        QSignalSpy asked(controller.get(), &LiveChannelsController::playerRequested);
        // The first play waits for the keyring (a fresh key is looked up).
        controller->play(0);
        QVERIFY(controller->isPlaying());
        // Another row than the first, so the title in the request tells which play was kept. This
        // one is dropped, not queued: only one request follows.
        controller->play(2);
        QTRY_COMPARE(asked.size(), 1);
        // The check above passes as soon as one request arrives; the wait gives a second one time
        // to show up.
        QTest::qWait(200);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][0].toString(), u"BBC One"_s);
        // Once the first is done, the next play goes ahead.
        controller->play(2);
        QTRY_COMPARE(asked.size(), 2);
        QCOMPARE(asked[1][0].toString(), u"CNN"_s);
    }

    // Two kinds of unreadable entry: text that does not parse, and an object that parses but lacks
    // its url.
    void playWhenTheStoreFails_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << u"{not json"_s;
        QTest::newRow("no url") << uR"({"title":"Old"})"_s;
    }

    void playWhenTheStoreFails() {
        QFETCH(QString, stored);
        storeFile()->setValue(u"recent_v1"_s, QStringList{stored});
        auto controller = readyController();
        QSignalSpy asked(controller.get(), &LiveChannelsController::playerRequested);
        controller->play(0);
        QTRY_VERIFY(!controller->isPlaying());
        // A missing signal cannot be waited for, so a late request gets a short while to appear
        // before the count is checked.
        QTest::qWait(100);
        QCOMPARE(asked.size(), 0);
        QCOMPARE(controller->playedRow(), -1);
        // Nothing was written over the stored list.
        QCOMPARE(storeFile()->value(u"recent_v1"_s).toStringList(), QStringList{stored});
    }

    void aScreenGoneMeanwhileIsToldNothing() {
        auto controller = readyController();
        QSignalSpy asked(controller.get(), &LiveChannelsController::playerRequested);
        QSignalSpy notices(controller.get(), &LiveChannelsController::noticeRequested);
        controller->setShown(false);
        controller->play(0);
        controller->toggleFavorite(0);
        // The steps still complete: the channel is recorded and the favorite changed.
        QTRY_VERIFY(!controller->isPlaying());
        const auto favorites = awaitTask(Favorites::all());
        QVERIFY(favorites.value);
        QCOMPARE(favorites.value->size(), std::size_t(1));
        const auto recent = awaitTask(RecentHistory::all());
        QVERIFY(recent.value);
        QCOMPARE(recent.value->size(), std::size_t(1));
        QCOMPARE(asked.size(), 0);
        QCOMPARE(notices.size(), 0);

        // Destroyed before the answer: nothing reaches it, and the step still completes.
        auto other = readyController();
        other->toggleFavorite(1);
        other.reset();
        // The destroyed controller can no longer say when it is done, so the store is read again
        // until the second favorite appears. Row 1 is another channel than row 0, hence two
        // entries and not a removal.
        QTRY_COMPARE(awaitTask(Favorites::all()).value->size(), std::size_t(2));
    }

    void favoriteTwiceGivesBothSentences() {
        auto controller = readyController();
        QSignalSpy notices(controller.get(), &LiveChannelsController::noticeRequested);
        controller->toggleFavorite(2);
        // Waiting for the first notice before toggling again keeps the two changes, and so their
        // sentences, in a known order.
        QTRY_COMPARE(notices.size(), 1);
        controller->toggleFavorite(2);
        QTRY_COMPARE(notices.size(), 2);
        QCOMPARE(notices[0][0].toString(), u"Added to favorites"_s);
        QCOMPARE(notices[1][0].toString(), u"Removed from favorites"_s);
        // The list is not reloaded.
        QCOMPARE(controller->source()->model()->rowCount(), 3);
    }

    void aFailingFavoriteSaysNothing() {
        storeFile()->setValue(u"favorites_v1"_s, QStringList{u"{\"id\":\"x\"}"_s});
        auto controller = readyController();
        QSignalSpy notices(controller.get(), &LiveChannelsController::noticeRequested);
        controller->toggleFavorite(0);
        // Silence gives no signal to wait for, so the toggle gets a fixed time to fail in.
        QTest::qWait(300);
        QCOMPARE(notices.size(), 0);
        QCOMPARE(storeFile()->value(u"favorites_v1"_s).toStringList(),
                 QStringList{u"{\"id\":\"x\"}"_s});
    }

    // An entry is on air only strictly between its start and its end. With now as the start it is
    // not yet on air, but with now - 1 it is; with now as the end it is already over. An entry
    // lacking either time is never on air.
    void guideEntriesAsShown_data() {
        const qint64 now = 1'700'000'000'000'000;
        QTest::addColumn<EpgEntry>("entry");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<bool>("onAir");
        QTest::newRow("on air") << programme("A", at(now - kMinute), at(now + kMinute)) << now
                                << true;
        QTest::newRow("at the exact start")
            << programme("A", at(now), at(now + kMinute)) << now << false;
        QTest::newRow("a microsecond after the start")
            << programme("A", at(now - 1), at(now + kMinute)) << now << true;
        QTest::newRow("just ended")
            << programme("A", at(now - kMinute), at(now - 1)) << now << false;
        QTest::newRow("at the exact end")
            << programme("A", at(now - kMinute), at(now)) << now << false;
        QTest::newRow("no end") << programme("A", at(now - kMinute), std::nullopt) << now << false;
        QTest::newRow("no start") << programme("A", std::nullopt, at(now + kMinute)) << now
                                  << false;
    }

    void guideEntriesAsShown() {
        QFETCH(EpgEntry, entry);
        QFETCH(qint64, now);
        QFETCH(bool, onAir);
        GuideEntryModel model;
        // The clock stands still at the row's value, so the microsecond cases do not depend on how
        // fast the test runs. The lambda refers to now, which is declared before the model and
        // outlives it.
        model.setClock([&now] { return now; });
        model.setEntries({entry});
        const QModelIndex first = model.index(0);
        QCOMPARE(first.data(GuideEntryModel::OnAirRole).toBool(), onAir);
        // A time text is empty exactly when that time is missing: the "no end" row must still show
        // its start.
        QCOMPARE(first.data(GuideEntryModel::StartTextRole).toString().isEmpty(), !entry.start);
        QCOMPARE(first.data(GuideEntryModel::EndTextRole).toString().isEmpty(), !entry.end);
    }

    void guideSourceAsksForTheChannel() {
        StreamItem channel;
        channel.id = 4711;
        channel.name = "News";
        channel.type = "live";
        GuideSource source;
        source.setAccount(account());
        source.setChannel(StreamItemValue(channel));
        source.componentComplete();
        QTRY_COMPARE(source.state(), State::Ready);
        // The server answers alike for any id, so only the recorded request shows that the
        // channel's id was really sent.
        QCOMPARE(m_server.requests().last().queryValue(u"stream_id"_s), u"4711"_s);
        QCOMPARE(source.model()->rowCount(), 1);
        const QModelIndex first = source.model()->index(0);
        QCOMPARE(first.data(GuideEntryModel::TitleRole).toString(), u"News"_s);
        QCOMPARE(first.data(GuideEntryModel::DescriptionRole).toString(), QString());
        // The hour and minute are those written in the answer, 20:00:00 and 20:30:00, with the
        // date and seconds left out.
        QCOMPARE(first.data(GuideEntryModel::StartTextRole).toString(), u"20:00"_s);
        QCOMPARE(first.data(GuideEntryModel::EndTextRole).toString(), u"20:30"_s);
    }
};

} // namespace
} // namespace kevora::test

// Runs on a core application without a GUI, which is enough because nothing here opens a window.
QTEST_GUILESS_MAIN(kevora::test::LiveBackendTest)
#include "live_backend_test.moc"
