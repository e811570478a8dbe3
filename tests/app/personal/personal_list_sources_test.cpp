// The favorites and recent screens' requests and actions on the real preference store in a
// temporary folder, the recent entries protected with the key in a private keyring: what they
// load, what removing, opening, playing and clearing do to the store and to what is shown, and
// that nothing follows once the screen has gone back. Also the time text of a recent entry in
// several time zones.
#include "app/personal/favorites_list_source.h"
#include "app/personal/recent_list_source.h"
#include "app/personal/recent_time_text.h"
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"
#include "support/app/source_reading.h"
#include "support/await_task.h"
#include "support/personal_lists.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

// Declared before the test tables use them.
Q_DECLARE_METATYPE(kevora::StreamItem)
Q_DECLARE_METATYPE(std::vector<kevora::StreamItem>)

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

using State = ScreenRequest::State;

const QString kPassword = u"s3cret/pw"_s;

QStringList names(const FavoritesListModel& model) {
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.index(row).data(FavoritesListModel::NameRole).toString() + u' ' +
                     model.index(row).data(FavoritesListModel::TypeRole).toString());
    return shown;
}

QStringList titles(const RecentListModel& model) {
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.index(row).data(RecentListModel::TitleRole).toString());
    return shown;
}

/// Sets the process's time zone for local times, as the TZ variable of a user would.
class LocalZone {
public:
    explicit LocalZone(const QByteArray& zone)
        : m_before(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ")) {
        set(zone);
    }
    ~LocalZone() {
        if (m_had)
            set(m_before);
        else {
            qunsetenv("TZ");
            tzset();
        }
    }

private:
    static void set(const QByteArray& zone) {
        qputenv("TZ", zone);
        tzset();
    }
    QByteArray m_before;
    bool m_had;
};

class PersonalListSourcesTest : public QObject {
    Q_OBJECT

    /// Points the store where nothing can be read or written: a plain file stands where its
    /// folder should be.
    void blockStore() {
        QFile file(m_store->filePath(u"blocked"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        PreferenceStore::setSharedFolder(file.fileName());
    }

    /// Points the store at a file it cannot open: a folder stands where the file should be.
    void breakStore() {
        QDir folder(m_store->filePath(u"broken"_s));
        QVERIFY(folder.mkpath(u"kevora.ini"_s));
        PreferenceStore::setSharedFolder(folder.path());
    }

    /// Forgets the protection key, so that the next protected write waits for the key again (as
    /// on the first start of the app) instead of finishing at once.
    void forgetKey() { setProtectionKeyFolder(m_store->filePath(u"keys"_s)); }

    AccountValue account() const {
        return AccountValue(XtreamAccount(u"http://127.0.0.1:9"_s, u"viewer"_s, kPassword));
    }

    std::unique_ptr<QTemporaryDir> m_store;

private Q_SLOTS:
    void init() {
        m_store = std::make_unique<QTemporaryDir>();
        PreferenceStore::setSharedFolder(m_store->path());
        forgetKey();
    }

    void timeTextIsLocalDayMonthAndPaddedTime_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<QString>("shown");
        const auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toMSecsSinceEpoch();
        };
        QTest::newRow("no time, UTC") << "UTC"_ba << qint64(0) << u"1/1  00:00"_s;
        QTest::newRow("no time, India") << "Asia/Kolkata"_ba << qint64(0) << u"1/1  05:30"_s;
        QTest::newRow("no time, New York")
            << "America/New_York"_ba << qint64(0) << u"31/12  19:00"_s;
        QTest::newRow("padding") << "UTC"_ba << utc(2025, 3, 5, 9, 5) << u"5/3  09:05"_s;
        QTest::newRow("two digits") << "UTC"_ba << utc(2024, 12, 25, 21, 30) << u"25/12  21:30"_s;
        QTest::newRow("midnight") << "UTC"_ba << utc(2024, 11, 10, 0, 0) << u"10/11  00:00"_s;
        QTest::newRow("summer time")
            << "Europe/Berlin"_ba << utc(2024, 7, 1, 7, 5) << u"1/7  09:05"_s;
        QTest::newRow("winter time")
            << "Europe/Berlin"_ba << utc(2024, 1, 1, 7, 5) << u"1/1  08:05"_s;
        QTest::newRow("into the next day")
            << "Australia/Sydney"_ba << utc(2024, 2, 28, 20, 0) << u"29/2  07:00"_s;
    }

    void timeTextIsLocalDayMonthAndPaddedTime() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, at);
        QFETCH(QString, shown);
        const LocalZone local(zone);
        QCOMPARE(recentTimeText(at), shown);
    }

    void favoritesLoadInStoredOrder_data() {
        QTest::addColumn<std::vector<StreamItem>>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << std::vector<StreamItem>{} << QStringList{};
        QTest::newRow("every type, oldest first")
            << std::vector<StreamItem>{streamItem(17, "Dune", "series"),
                                       streamItem(17, "Heat", "movie"),
                                       streamItem(17, "BBC One", "live")}
            << QStringList{u"Dune series"_s, u"Heat movie"_s, u"BBC One live"_s};
    }

    void favoritesLoadInStoredOrder() {
        QFETCH(std::vector<StreamItem>, stored);
        QFETCH(QStringList, shown);
        storeFavorites(stored);
        FavoritesListSource source;
        source.setAccount(account());
        QCOMPARE(source.state(), State::Loading);
        source.componentComplete();
        QVERIFY(settles(source));
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(names(*source.model()), shown);
        QCOMPARE(source.model()->property("count").toInt(), shown.size());
        QCOMPARE(source.model()->item(int(stored.size())).isValid(), false);
    }

    void anUnreadableListFailsTheLoad() {
        storeTextList(u"favorites_v1"_s,
                      {u"{\"id\":1,\"name\":\"A\",\"type\":\"live\"}"_s, u"{\"id\":\"2\""_s});
        FavoritesListSource source;
        source.start();
        QVERIFY(settles(source));
        QCOMPARE(source.state(), State::Failed);
        QCOMPARE(source.model()->rowCount(), 0);
    }

    void removingLoadsAgainUntilNoneIsLeft() {
        storeFavorites({streamItem(1, "BBC One", "live"), streamItem(2, "Heat", "movie")});
        FavoritesListSource source;
        source.start();
        QVERIFY(settles(source));
        QSignalSpy states(&source, &ScreenRequest::stateChanged);

        // The removal is written off the UI thread; the reload follows it, with the spinner in
        // between.
        source.remove(0);
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), 2, 10000);
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(names(*source.model()), QStringList{u"Heat movie"_s});

        source.remove(0);
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), 4, 10000);
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(source.model()->rowCount(), 0);
        QVERIFY(awaitTask(Favorites::all()).value->empty());
        // Nothing left to remove.
        source.remove(0);
        QCOMPARE(source.state(), State::Ready);
    }

    void aRemovalThatFailsChangesNothingShown() {
        storeFavorites({streamItem(1, "BBC One", "live")});
        FavoritesListSource source;
        source.start();
        QVERIFY(settles(source));
        QSignalSpy states(&source, &ScreenRequest::stateChanged);
        blockStore();
        source.remove(0);
        // The store's work runs in turn and comes back in turn: once a read asked after the
        // removal has come back, the removal has ended.
        awaitTask(Favorites::all());
        QCOMPARE(states.size(), 0);
        QCOMPARE(names(*source.model()), QStringList{u"BBC One live"_s});
        // The screen stays usable: once the store answers again, the same row goes.
        PreferenceStore::setSharedFolder(m_store->path());
        source.remove(0);
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), 2, 10000);
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(source.model()->rowCount(), 0);
    }

    void aSeriesAsksForItsDetailsAndRecordsNothing() {
        StreamItem series = streamItem(4, "Dune", "series");
        series.icon = "http://img.example/dune.png";
        storeFavorites({series});
        FavoritesListSource source;
        source.setAccount(account());
        source.start();
        QVERIFY(settles(source));
        QSignalSpy chosen(&source, &FavoritesListSource::seriesChosen);
        QSignalSpy played(&source, &FavoritesListSource::playRequested);
        source.open(0);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0][0].value<StreamItemValue>().item(), series);
        QTest::qWait(50);
        QCOMPARE(played.size(), 0);
        QVERIFY(storedRecent().empty());
    }

    void aChannelOrMovieIsRecordedBeforeItPlays_data() {
        QTest::addColumn<StreamItem>("favorite");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("resumeKey");
        StreamItem movie = streamItem(9, "Heat", "movie");
        movie.containerExtension = "mkv";
        movie.icon = "http://img.example/heat.jpg";
        QTest::newRow("channel") << streamItem(7, "BBC One", "live") << u"/viewer/s3cret%2Fpw/7"_s
                                 << QString();
        QTest::newRow("movie") << movie << u"/movie/viewer/s3cret%2Fpw/9.mkv"_s << u"movie:9"_s;
    }

    void aChannelOrMovieIsRecordedBeforeItPlays() {
        QFETCH(StreamItem, favorite);
        QFETCH(QString, path);
        QFETCH(QString, resumeKey);
        storeFavorites({favorite});
        storeRecent({HistoryItem{u"Earlier"_s, u"http://127.0.0.1:9/1"_s, std::nullopt, 5}});
        forgetKey();
        FavoritesListSource source;
        source.setAccount(account());
        source.start();
        QVERIFY(settles(source));

        const QString url = u"http://127.0.0.1:9"_s + path;
        std::vector<HistoryItem> recentWhenPlayed;
        QStringList played;
        connect(&source, &FavoritesListSource::playRequested, this,
                [&](const QString& title, const QString& address, const QString& key) {
                    played << title << address << key;
                    recentWhenPlayed = storedRecent();
                });
        const std::int64_t before = QDateTime::currentMSecsSinceEpoch();
        source.open(0);
        QTRY_COMPARE(played.size(), 3);
        QCOMPARE(played, (QStringList{QString::fromStdString(favorite.name), url, resumeKey}));
        // By the time the player opens, the start is at the top of the recent list.
        QCOMPARE(recentWhenPlayed.size(), std::size_t(2));
        const HistoryItem& top = recentWhenPlayed.front();
        QCOMPARE(top.title, QString::fromStdString(favorite.name));
        QCOMPARE(top.url, url);
        QCOMPARE(top.icon.has_value(), favorite.icon.has_value());
        QVERIFY(top.at >= before);
        // Opening changes nothing in the favorites.
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(source.model()->rowCount(), 1);
    }

    void aQuickSecondOpenStartsNothingMore() {
        storeFavorites({streamItem(7, "BBC One", "live"), streamItem(8, "ITV", "live")});
        FavoritesListSource source;
        source.setAccount(account());
        source.start();
        QVERIFY(settles(source));
        forgetKey();
        QSignalSpy played(&source, &FavoritesListSource::playRequested);
        source.open(0);
        source.open(1);
        source.remove(1);
        QTRY_COMPARE(played.size(), 1);
        QTest::qWait(100);
        QCOMPARE(played.size(), 1);
        QCOMPARE(storedRecent().size(), std::size_t(1));
        QCOMPARE(source.model()->rowCount(), 2);
        // Once it is recorded, the next action is taken.
        source.open(1);
        QTRY_COMPARE(played.size(), 2);
        QCOMPARE(played[1][0].toString(), u"ITV"_s);
    }

    void aStartThatCannotBeRecordedOpensNothing() {
        storeFavorites({streamItem(7, "BBC One", "live")});
        FavoritesListSource source;
        source.setAccount(account());
        source.start();
        QVERIFY(settles(source));
        QSignalSpy played(&source, &FavoritesListSource::playRequested);
        blockStore();
        source.open(0);
        QTest::qWait(200);
        QCOMPARE(played.size(), 0);
        QCOMPARE(source.state(), State::Ready);
    }

    void nothingFollowsOnceTheScreenHasGoneBack() {
        storeFavorites({streamItem(7, "BBC One", "live")});
        storeRecent({HistoryItem{u"Earlier"_s, u"http://127.0.0.1:9/1"_s, std::nullopt, 5}});
        FavoritesListSource favorites;
        favorites.setAccount(account());
        favorites.start();
        RecentListSource recent;
        recent.start();
        QVERIFY(settles(favorites));
        QVERIFY(settles(recent));
        QSignalSpy played(&favorites, &FavoritesListSource::playRequested);
        QSignalSpy recentStates(&recent, &ScreenRequest::stateChanged);

        // The start is still being recorded when the screen goes back: no player opens.
        forgetKey();
        favorites.open(0);
        favorites.setShown(false);
        // Clearing waits behind that recording; once done, the recent screen, gone back in the
        // meantime, does not load again.
        recent.clear();
        recent.setShown(false);
        QTRY_VERIFY(storedRecent().empty());
        QTest::qWait(100);
        QCOMPARE(played.size(), 0);
        QCOMPARE(recentStates.size(), 0);
        QCOMPARE(titles(*recent.model()), QStringList{u"Earlier"_s});
        // And the screens act no more.
        favorites.remove(0);
        QCOMPARE(awaitTask(Favorites::all()).value->size(), std::size_t(1));
    }

    void recentLoadsNewestFirstWithoutItsAddresses() {
        storeRecent({HistoryItem{u"Heat"_s, u"http://h/movie/viewer/pw/9.mkv"_s, std::nullopt,
                                 QDateTime(QDate(2025, 3, 5), QTime(9, 5)).toMSecsSinceEpoch()},
                     HistoryItem{u"BBC One"_s, u"http://h/viewer/pw/7"_s, std::nullopt, 0}});
        RecentListSource source;
        source.start();
        QVERIFY(settles(source));
        QCOMPARE(source.state(), State::Ready);
        const RecentListModel& model = *source.model();
        QCOMPARE(titles(model), (QStringList{u"Heat"_s, u"BBC One"_s}));
        QCOMPARE(model.index(0).data(RecentListModel::StartedRole).toString(), u"5/3  09:05"_s);
        QCOMPARE(model.index(1).data(RecentListModel::StartedRole).toString(), recentTimeText(0));
        // No role gives out an address.
        for (int role : model.roleNames().keys())
            QVERIFY(!model.index(0).data(role).toString().contains(u"http"_s));
    }

    void playingAgainChangesNothing() {
        const std::vector<HistoryItem> stored{
            HistoryItem{u"Heat"_s, u"http://h/movie/viewer/pw/9.mkv"_s, u"http://i/h.png"_s, 20},
            HistoryItem{u"BBC One"_s, u"http://h/viewer/pw/7"_s, std::nullopt, 10}};
        storeRecent(stored);
        RecentListSource source;
        source.start();
        QVERIFY(settles(source));
        QSignalSpy played(&source, &RecentListSource::playRequested);
        source.play(1);
        QCOMPARE(played.size(), 1);
        QCOMPARE(played[0][0].toString(), u"BBC One"_s);
        QCOMPARE(played[0][1].toString(), u"http://h/viewer/pw/7"_s);
        source.play(2);
        QCOMPARE(played.size(), 1);
        QTest::qWait(50);
        QVERIFY(storedRecent() == stored);
        QCOMPARE(source.state(), State::Ready);
    }

    void clearingLeavesTheEmptyList_data() {
        QTest::addColumn<bool>("full");
        QTest::newRow("full") << true;
        QTest::newRow("already empty") << false;
    }

    void clearingLeavesTheEmptyList() {
        QFETCH(bool, full);
        if (full)
            storeRecent({HistoryItem{u"A"_s, u"http://h/1"_s, std::nullopt, 1},
                         HistoryItem{u"B"_s, u"http://h/2"_s, std::nullopt, 2}});
        RecentListSource source;
        source.start();
        QVERIFY(settles(source));
        QCOMPARE(source.model()->rowCount(), full ? 2 : 0);
        QSignalSpy states(&source, &ScreenRequest::stateChanged);
        source.clear();
        // Loaded again once the clearing is written: the spinner, then the empty list.
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), 2, 10000);
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(source.model()->rowCount(), 0);
        auto stored = awaitTask(PreferenceStore::shared().textList(u"recent_v1"_s));
        QVERIFY(stored.finished && !stored.error);
        QCOMPARE(*stored.value, std::nullopt);
    }

    void aClearingThatFailsChangesNothingShown() {
        storeRecent({HistoryItem{u"A"_s, u"http://h/1"_s, std::nullopt, 1}});
        RecentListSource source;
        source.start();
        QVERIFY(settles(source));
        QSignalSpy states(&source, &ScreenRequest::stateChanged);
        breakStore();
        QVERIFY(awaitTask(RecentHistory::clear()).error);
        source.clear();
        QTest::qWait(50);
        QCOMPARE(states.size(), 0);
        QCOMPARE(titles(*source.model()), QStringList{u"A"_s});
    }

    void clearingWhileTheFirstLoadRunsShowsOnlyTheNewLoad() {
        storeRecent({HistoryItem{u"A"_s, u"http://h/1"_s, std::nullopt, 1},
                     HistoryItem{u"B"_s, u"http://h/2"_s, std::nullopt, 2}});
        // The first load waits for the key, so the clearing is asked for while it runs. The store
        // answers in the order asked: the first load, then the clearing, then the load after it,
        // which is what stays shown.
        forgetKey();
        RecentListSource source;
        source.start();
        QCOMPARE(source.state(), State::Loading);
        source.clear();
        QTRY_VERIFY_WITH_TIMEOUT(source.state() == State::Ready && source.model()->rowCount() == 0,
                                 10000);
        QTest::qWait(300);
        QCOMPARE(source.state(), State::Ready);
        QCOMPARE(source.model()->rowCount(), 0);
    }
};

} // namespace
} // namespace kevora::test

QTEST_GUILESS_MAIN(kevora::test::PersonalListSourcesTest)
#include "personal_list_sources_test.moc"
