// The series details request and its episode model (seasons grouped and ordered, the name that
// stands in for an empty one), and the actions of the catalogue screens against the real store:
// a start is recorded before anything is reported, a failed write reports nothing, and nothing
// is reported once the screen is gone. No pixels.
#include "app/catalogue/catalogue_actions.h"
#include "app/common/play_start.h"
#include "app/series/series_details_source.h"
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"
#include "support/app/grid_panel.h"
#include "support/app/source_reading.h"
#include "support/await_task.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

using State = ScreenRequest::State;

// Builds a catalogue entry the way a list hands it to a screen. The container extension is fixed
// to "mkv", which is why a movie played from it is expected under a url ending in ".mkv".
StreamItemValue listed(std::int64_t id, const char* name, const char* type,
                       std::optional<std::string> icon = std::nullopt) {
    // Fields are set one by one because only some matter here; what isn't named keeps its default.
    StreamItem item;
    item.id = id;
    item.name = name;
    item.type = type;
    item.icon = std::move(icon);
    item.containerExtension = "mkv";
    return StreamItemValue(std::move(item));
}

// Flattens the model to one text per row, such as "Season 1: Arrival (Episode 1)", so a single
// comparison checks the season header, the title, the subtitle and the order of the rows together.
QStringList rowsOf(const EpisodeListModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        rows.append(index.data(EpisodeListModel::SeasonTitleRole).toString() + u": "_s +
                    index.data(EpisodeListModel::TitleRole).toString() + u" ("_s +
                    index.data(EpisodeListModel::SubtitleRole).toString() + u')');
    }
    return rows;
}

// Each case drives a details source or a CatalogueActions against the local panel, then looks at
// what was signalled and at what the store holds. The panel lives as long as the test object,
// while the store is replaced before every case.
class SeriesAndActionsTest : public QObject {
    Q_OBJECT

    AccountValue account() const {
        // The user and password given here come back in the expected play urls, as in
        // "/movie/viewer/pw/17.mkv".
        return AccountValue(XtreamAccount(m_panel.origin(), u"viewer"_s, u"pw"_s));
    }

    // Returns a source whose request has ended, in success or failure, so callers can compare its
    // state without waiting. Account and series go in before start(), since a start without a
    // series ends as Failed.
    std::unique_ptr<SeriesDetailsSource> loaded(const StreamItemValue& series) {
        auto source = std::make_unique<SeriesDetailsSource>();
        source->setAccount(account());
        source->setSeries(series);
        source->start();
        // QVERIFY leaves its function with a plain return, which a function returning a pointer
        // can't do. The lambda gives it a void one to leave; when it fails, the failure is
        // recorded and the source is still returned.
        [&] {
            QVERIFY(settles(*source));
        }();
        return source;
    }

    /// The recent list as stored, entry by entry as title | url | icon.
    static QStringList recent() {
        // A read that fails has no value and turns into the single row "unreadable", so it can't
        // pass for an empty list.
        const auto entries = awaitTask(RecentHistory::all());
        QStringList shown;
        if (!entries.value)
            return {u"unreadable"_s};
        for (const HistoryItem& entry : *entries.value)
            shown.append(entry.title + u" | "_s + entry.url + u" | "_s +
                         entry.icon.value_or(u"none"_s));
        return shown;
    }

    /// How many entries the recent list holds in the store file right now, read directly.
    int storedRecentCount() const {
        // Goes past RecentHistory and awaits nothing, so a signal handler can call it to see what
        // is stored at that very moment.
        return int(storedTexts(m_store->path(), u"recent_v1"_s).size());
    }

    // Shared by all cases: its answers and its request count carry over from one to the next. That
    // is why the cases use series ids of their own (7, 8 and 9) and compare request counts with
    // one taken beforehand.
    GridPanel m_panel;
    // Owns the folder of the current case. Assigning a new one deletes the previous folder with
    // its contents.
    std::unique_ptr<QTemporaryDir> m_store;

private Q_SLOTS:
    // Qt Test runs this before every case and again before each data row.
    void init() {
        // Each case starts as a fresh install.
        m_store = std::make_unique<QTemporaryDir>();
        // Both folders have to move before a case touches the store, or it would work on the
        // entries and keys of the case before.
        PreferenceStore::setSharedFolder(m_store->path());
        setProtectionKeyFolder(m_store->filePath(u"keys"_s));
    }

    void seasonsInNumericOrderWithTheirHeaders() {
        QJsonArray ten{episodeObject(u"1001"_s, u"Finale"_s, 1)};
        QJsonArray two{episodeObject(u"201"_s, u"Return"_s, 1),
                       episodeObject(u"202"_s, u"Storm"_s, 2)};
        // Listed with episode 2 ahead of episode 1, while the rows expected below have them by
        // number.
        QJsonArray one{episodeObject(u"102"_s, u"Second"_s, 2),
                       episodeObject(u"101"_s, u"Arrival"_s, 1)};
        QJsonArray extras{episodeObject(u"9"_s, u"Behind the Scenes"_s, 1)};
        // As text "10" would sort before "2", so these keys tell numeric order from alphabetical
        // order.
        m_panel.seriesInfo.insert(
            7, seriesInfoAnswer(
                   {{u"name"_s, u"Harbour Lights"_s}},
                   {{u"10"_s, ten}, {u"2"_s, two}, {u"1"_s, one}, {u"extras"_s, extras}}));
        const auto source = loaded(listed(7, "Harbour Lights", "series"));
        QCOMPARE(source->state(), State::Ready);
        // Checks that the filled model keeps the rules of QAbstractItemModel, and reports a breach
        // as a failure of this case.
        QAbstractItemModelTester tester(source->model());
        // Season 0 (a key that is no number) first, 2 before 10; inside a season the server's
        // order, which sorts by number.
        QCOMPARE(rowsOf(*source->model()),
                 (QStringList{u"Season 0: Behind the Scenes (Episode 1)"_s,
                              u"Season 1: Arrival (Episode 1)"_s, u"Season 1: Second (Episode 2)"_s,
                              u"Season 2: Return (Episode 1)"_s, u"Season 2: Storm (Episode 2)"_s,
                              u"Season 10: Finale (Episode 1)"_s}));
        QCOMPARE(source->model()->rowCount(), 6);
        // The episode of a row is handed on whole; outside the rows, an invalid one.
        const EpisodeValue finale = source->model()->episode(5);
        QVERIFY(finale.isValid());
        QCOMPARE(finale.episode().id, "1001");
        QCOMPARE(finale.season(), 10);
        QVERIFY(!source->model()->episode(6).isValid());
        QVERIFY(!source->model()->episode(-1).isValid());
    }

    // Feeds the model directly, with no request. The input c1, a1, c2, z, a2, l falls into season
    // 0 (z), 1 (a1, a2), 3 (c1, c2) and 12 (l), which read in turn give the expected titles.
    void groupingKeepsTheOrderItWasGiven() {
        // Whatever order the list comes in, seasons ascend and each keeps its own order.
        EpisodeListModel model;
        std::vector<Episode> episodes;
        for (const auto& [season, title] : std::vector<std::pair<int, const char*>>{
                 {3, "c1"}, {1, "a1"}, {3, "c2"}, {0, "z"}, {1, "a2"}, {12, "l"}})
            episodes.push_back(
                Episode{.id = title, .title = title, .season = season, .containerExtension = {}});
        model.setEpisodes(std::move(episodes));
        QStringList titles;
        for (int row = 0; row < model.rowCount(); ++row)
            titles.append(model.index(row, 0).data(EpisodeListModel::TitleRole).toString());
        QCOMPARE(titles, (QStringList{u"z"_s, u"a1"_s, u"a2"_s, u"c1"_s, u"c2"_s, u"l"_s}));
    }

    void theListedNameStandsInForAnEmptyOne_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("plot");
        QTest::newRow("server's name")
            << QByteArray("{\"info\":{\"name\":\"Lights\",\"cover\":\"http://c.example/"
                          "1.jpg\",\"plot\":\"Storms.\"},\"episodes\":{}}")
            << u"Lights"_s << u"http://c.example/1.jpg"_s << u"Storms."_s;
        QTest::newRow("empty name")
            << QByteArray("{\"info\":{\"name\":\"\",\"plot\":\"\"},\"episodes\":{}}")
            << u"Harbour Lights"_s << QString() << QString();
        // An object with neither info nor episodes still counts as an answer: the source is Ready,
        // with the listed name and no rows.
        QTest::newRow("no info at all")
            << QByteArray("{}") << u"Harbour Lights"_s << QString() << QString();
    }

    void theListedNameStandsInForAnEmptyOne() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, name);
        QFETCH(QString, cover);
        QFETCH(QString, plot);
        m_panel.seriesInfo.insert(8, answer);
        // Taken before loading, because the panel has also counted the requests of earlier cases
        // and rows.
        const int before = m_panel.requestsFor(u"get_series_info"_s);
        const auto source = loaded(listed(8, "Harbour Lights", "series"));
        QCOMPARE(source->state(), State::Ready);
        QCOMPARE(source->name(), name);
        QCOMPARE(source->cover(), cover);
        QCOMPARE(source->plot(), plot);
        QCOMPARE(source->model()->rowCount(), 0);
        // One request per screen, for that series.
        QCOMPARE(m_panel.requestsFor(u"get_series_info"_s), before + 1);
        QCOMPARE(m_panel.server().requests().last().queryValue(u"series_id"_s), u"8"_s);
    }

    void aFailedRequestShowsItsSentence() {
        // Valid JSON, but an array where the other answers are objects.
        m_panel.seriesInfo.insert(9, "[1]");
        const auto source = loaded(listed(9, "Broken", "series"));
        QCOMPARE(source->state(), State::Failed);
        QCOMPARE(source->errorText(), u"Something went wrong. Please try again."_s);
        // Without a series there is nothing to ask for.
        SeriesDetailsSource none;
        none.setAccount(account());
        none.start();
        // Compared without waiting: the state must be Failed as soon as start() returns.
        QCOMPARE(none.state(), State::Failed);
    }

    void playRecordsTheStartBeforeReporting() {
        CatalogueActions actions;
        actions.setAccount(account());
        // No count can be -1, so this value left over would mean that the handler never ran.
        int storedWhenReported = -1;
        QStringList reported;
        // The store is read inside the handler, at the moment of the report. A count taken later
        // would be 1 even if the report had come before the write.
        connect(&actions, &CatalogueActions::playerReady, this,
                [&](const QString& title, const QString& url, const QString& resumeKey) {
                    storedWhenReported = storedRecentCount();
                    reported = {title, url, resumeKey};
                });
        actions.play(listed(17, "The Long River", "movie", "http://posters.example/17.jpg"));
        // Busy is set by the time play() returns, and the report has yet to come.
        QVERIFY(actions.isBusy());
        QTRY_VERIFY(!reported.isEmpty());
        QVERIFY(!actions.isBusy());
        QCOMPARE(storedWhenReported, 1);
        const QString url = m_panel.origin() + u"/movie/viewer/pw/17.mkv"_s;
        QCOMPARE(reported, (QStringList{u"The Long River"_s, url, u"movie:17"_s}));
        QCOMPARE(recent(), (QStringList{u"The Long River | "_s + url +
                                        u" | http://posters.example/17.jpg"_s}));
    }

    void anEpisodeIsRecordedUnderTheSeriesName() {
        CatalogueActions actions;
        actions.setAccount(account());
        QSignalSpy ready(&actions, &CatalogueActions::playerReady);
        // The empty extension makes the expected url end in ".mp4", although the series entry says
        // "mkv": the episode's own extension decides. The id in the url is the episode's too,
        // while the icon recorded is that of the series.
        Episode arrival{.id = "501",
                        .title = "Arrival",
                        .season = 1,
                        .episodeNum = 1,
                        .containerExtension = {}};
        actions.playEpisode(listed(3, "Harbour Lights", "series", "http://covers.example/3.jpg"),
                            EpisodeValue(arrival));
        QTRY_COMPARE(ready.size(), 1);
        const QString url = m_panel.origin() + u"/series/viewer/pw/501.mp4"_s;
        // The player shows the episode's title alone, and resumes the episode by its id.
        QCOMPARE(ready.first(), (QVariantList{u"Arrival"_s, url, u"episode:501"_s}));
        QCOMPARE(recent(), (QStringList{u"Harbour Lights - Arrival | "_s + url +
                                        u" | http://covers.example/3.jpg"_s}));
        QCOMPARE(PlayStart::episodeRecordTitle(u"A"_s, u"B"_s), u"A - B"_s);
    }

    void aFailedRecordReportsNothing() {
        // An entry that cannot be read stops the write.
        storeTexts(m_store->path(), u"recent_v1"_s,
                   {u"{\"title\":1,\"url\":\"x\"}"_s, u"{\"title\":\"t\",\"url\":\"y\"}"_s});
        CatalogueActions actions;
        actions.setAccount(account());
        QSignalSpy ready(&actions, &CatalogueActions::playerReady);
        actions.play(listed(17, "The Long River", "movie"));
        QTRY_VERIFY(!actions.isBusy());
        // Leaves time for a late signal; a check for zero made at once could pass too early.
        QTest::qWait(50);
        QCOMPARE(ready.size(), 0);
        // Another try may follow.
        actions.play(listed(17, "The Long River", "movie"));
        QTRY_VERIFY(!actions.isBusy());
        QCOMPARE(ready.size(), 0);
    }

    void nothingIsReportedOnceTheScreenIsGone() {
        // Closed: the start is recorded, the player not opened.
        CatalogueActions closed;
        closed.setAccount(account());
        QSignalSpy closedReady(&closed, &CatalogueActions::playerReady);
        QSignalSpy closedToggled(&closed, &CatalogueActions::favoriteToggled);
        closed.play(listed(17, "The Long River", "movie"));
        // Comes after play() has begun, so the screen closes on a write already under way.
        closed.setScreenOpen(false);
        QTRY_VERIFY(!closed.isBusy());
        closed.toggleFavorite(listed(17, "The Long River", "movie"));
        QTRY_VERIFY(!closed.isBusy());
        QCOMPARE(closedReady.size(), 0);
        QCOMPARE(closedToggled.size(), 0);
        // Being closed silences the signals but not the writes: the start and the favourite are
        // both stored.
        QCOMPARE(recent().size(), 1);
        QCOMPARE(awaitTask(Favorites::all()).value->size(), 1u);

        // Gone altogether while the write runs: the write still ends, nothing else happens.
        auto gone = std::make_unique<CatalogueActions>();
        gone->setAccount(account());
        gone->play(listed(18, "Heat", "movie"));
        // Destroys the object before the test returns to the event loop. With nobody left to ask
        // whether it is busy, the store itself is polled: the entry for 17 from above plus the one
        // for 18 makes 2.
        gone.reset();
        QTRY_COMPARE(recent().size(), 2);
    }

    void oneActionAtATime() {
        CatalogueActions actions;
        actions.setAccount(account());
        QSignalSpy ready(&actions, &CatalogueActions::playerReady);
        QSignalSpy toggled(&actions, &CatalogueActions::favoriteToggled);
        // Marks the object busy before it returns, so the two calls that follow it directly are
        // turned away.
        actions.play(listed(17, "The Long River", "movie"));
        // A double tap, and the heart pressed meanwhile: ignored.
        actions.play(listed(17, "The Long River", "movie"));
        actions.toggleFavorite(listed(17, "The Long River", "movie"));
        QTRY_COMPARE(ready.size(), 1);
        QTest::qWait(50);
        QCOMPARE(ready.size(), 1);
        QCOMPARE(toggled.size(), 0);
        QCOMPARE(recent().size(), 1);
    }

    void theFavoriteToggleReportsWhichWayItWent() {
        CatalogueActions actions;
        actions.setAccount(account());
        QSignalSpy toggled(&actions, &CatalogueActions::favoriteToggled);
        actions.toggleFavorite(listed(17, "The Long River", "movie"));
        QTRY_COMPARE(toggled.size(), 1);
        // Same id and type under another name: the entry is found and removed all the same, so the
        // name plays no part in matching.
        actions.toggleFavorite(listed(17, "Renamed", "movie"));
        QTRY_COMPARE(toggled.size(), 2);
        // The signal's argument is true when the item was added and false when it was taken out.
        QCOMPARE(toggled[0].first().toBool(), true);
        QCOMPARE(toggled[1].first().toBool(), false);
        QCOMPARE(awaitTask(Favorites::all()).value->size(), 0u);

        // A list that cannot be read: nothing reported, nothing written.
        storeTexts(m_store->path(), u"favorites_v1"_s, {u"{\"id\":\"x\"}"_s, u"{\"id\":2}"_s});
        actions.toggleFavorite(listed(17, "The Long River", "movie"));
        QTRY_VERIFY(!actions.isBusy());
        QTest::qWait(50);
        // Still the two reports from the toggles above.
        QCOMPARE(toggled.size(), 2);
    }
};

} // namespace
} // namespace kevora::test

// The class is declared in a source file, so the moc output included below has to be compiled
// along with it for its signals and slots to link.
QTEST_MAIN(kevora::test::SeriesAndActionsTest)
#include "series_and_actions_test.moc"
