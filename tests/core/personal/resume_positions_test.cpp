// Where movies and episodes were left, on a real preference store in a temporary folder.
#include "core/personal/favorites.h"
#include "core/personal/resume_positions.h"
#include "support/store_test_environment.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

// The password mixes a non-ASCII letter with an ampersand so that
// storedFileNamesNoCredentialNorAddress can look for its encoded spellings too. The address ends
// in a slash, which the account key must not depend on.
const XtreamAccount anna(u"http://tv.example:8080/"_s, u"anna.k"_s, u"pässw0rd&x"_s);
// Shares the server with the account above, so the user name is what keeps their places apart.
const XtreamAccount bert(u"http://tv.example:8080"_s, u"bert"_s, u"other"_s);

QString keyOf(const XtreamAccount& account) {
    return ResumePositions::accountKey(account);
}

// An empty result covers each case where playback starts at the beginning: nothing stored, entry
// damaged, or store unreadable.
std::optional<std::int64_t> positionOf(const XtreamAccount& account, const QString& item) {
    return test::await(ResumePositions::position(keyOf(account), item));
}

// With the default of 7200 seconds the 95 % mark lies at 6840, so 600 or 900 is remembered and
// 7000 counts as watched. Errors from the store come out of the await and reach the caller.
void leave(const XtreamAccount& account, const QString& item, double position,
           double duration = 7200) {
    test::await(ResumePositions::leave(keyOf(account), item, position, duration));
}

} // namespace

// The tests go through leave and positionOf, then look at the raw resume_v1 list where it matters
// what was stored. Each has its own environment, so places left in one are unknown to the next.
class ResumePositionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A place is kept from 60 seconds on, that second included, up to but not including 95 % of
    // the duration.
    void remembersOnlyBetweenTheFirstMinuteAndNinetyFivePercent_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<std::optional<std::int64_t>>("resumesAt");
        const std::optional<std::int64_t> none;
        QTest::newRow("within the first minute") << 59.9 << 3600.0 << none;
        QTest::newRow("at one minute") << 60.0 << 3600.0 << std::optional<std::int64_t>(60);
        // The fraction is cut off, not rounded: 1800.7 resumes at 1800.
        QTest::newRow("halfway") << 1800.7 << 3600.0 << std::optional<std::int64_t>(1800);
        QTest::newRow("just before 95 %") << 3419.0 << 3600.0 << std::optional<std::int64_t>(3419);
        // 0.95 * 3600 = 3420, so this is the first second that is forgotten and 3419 above is the
        // last one kept.
        QTest::newRow("at 95 %") << 3420.0 << 3600.0 << none;
        QTest::newRow("at the end") << 3600.0 << 3600.0 << none;
        // Without a duration there is no 95 % mark to compare with, so nothing is kept even though
        // 600 is past the first minute.
        QTest::newRow("no duration known") << 600.0 << 0.0 << none;
        // Comparisons with NaN are false, so a test for "too early" or "too late" alone would let
        // it through.
        QTest::newRow("not a time") << qQNaN() << 3600.0 << none;
        // 62 is past the first minute, but 0.95 * 64 = 60.8 is already behind it. Both limits must
        // hold.
        QTest::newRow("short film, 95 % before a minute") << 62.0 << 64.0 << none;
    }

    void remembersOnlyBetweenTheFirstMinuteAndNinetyFivePercent() {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(std::optional<std::int64_t>, resumesAt);
        const StorageTestEnvironment environment;
        leave(anna, u"movie:17"_s, position, duration);
        QCOMPARE(positionOf(anna, u"movie:17"_s), resumesAt);
    }

    void leavingAgainMovesOrForgetsThePlace() {
        const StorageTestEnvironment environment;
        leave(anna, u"movie:17"_s, 600);
        leave(anna, u"episode:100001"_s, 300);
        leave(anna, u"movie:17"_s, 900);
        QCOMPARE(positionOf(anna, u"movie:17"_s), std::optional<std::int64_t>(900));
        std::vector<ResumeEntry> entries = test::await(ResumePositions::all());
        // Three calls but two entries: the second place for the film replaced its first one and
        // moved it to the front.
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[0].item, u"movie:17"_s);

        // Watched to the end, or started over and left at once: next time starts at the beginning.
        leave(anna, u"movie:17"_s, 7000);
        // Ten seconds is below the minute, which removes the place stored at 300 instead of
        // leaving it as it was.
        leave(anna, u"episode:100001"_s, 10);
        QCOMPARE(positionOf(anna, u"movie:17"_s), std::nullopt);
        QCOMPARE(positionOf(anna, u"episode:100001"_s), std::nullopt);
        // When the last entry goes, the key goes with it.
        QVERIFY(!environment.settings()->contains(u"resume_v1"_s));
    }

    void liveChannelsNeverResume() {
        const StorageTestEnvironment environment;
        // Besides a live channel these are a kind with no number, a kind with something that isn't
        // a number, and a number with no kind.
        for (const QString& item : {u"live:17"_s, u"movie:"_s, u"movie:x"_s, u"17"_s}) {
            QVERIFY2(!ResumePositions::isResumable(item), qPrintable(item));
            // At 600 seconds the position itself would be kept, so the item name is the reason
            // nothing is stored. The call ignores it without an error.
            leave(anna, item, 600);
            QCOMPARE(positionOf(anna, item), std::nullopt);
        }
        QVERIFY(!environment.settings()->contains(u"resume_v1"_s));
    }

    void placesAreKeptPerAccount() {
        const StorageTestEnvironment environment;
        leave(anna, u"movie:17"_s, 600);
        leave(bert, u"movie:17"_s, 1200);
        QCOMPARE(positionOf(anna, u"movie:17"_s), std::optional<std::int64_t>(600));
        QCOMPARE(positionOf(bert, u"movie:17"_s), std::optional<std::int64_t>(1200));
        // The same user on another server is another account; the same address written
        // differently is the same one.
        const XtreamAccount annaElsewhere(u"http://other.example"_s, u"anna.k"_s, u"x"_s);
        // Missing scheme, leading blank and doubled slash are evened out before the key is made.
        // The password differs as well, so changing it does not lose the places.
        const XtreamAccount annaAgain(u" tv.example:8080//"_s, u"anna.k"_s, u"new password"_s);
        QCOMPARE(positionOf(annaElsewhere, u"movie:17"_s), std::nullopt);
        QCOMPARE(positionOf(annaAgain, u"movie:17"_s), std::optional<std::int64_t>(600));
    }

    void keepsAtMost500DroppingTheOldest() {
        const StorageTestEnvironment environment;
        // Filled directly: 500 writes of the whole list would only make the test slow.
        QStringList full;
        // Counts down so that the newest entry comes first, the order leave keeps. Both %2 markers
        // take i, giving movie:500 the stamp 500 and movie:1 the stamp 1.
        for (int i = 500; i >= 1; --i)
            full << jsonText(u"{'account':'%1','item':'movie:%2','seconds':100,'at':%2}")
                        .arg(keyOf(anna))
                        .arg(i);
        environment.settings()->setValue(u"resume_v1"_s, full);
        // Shows that the last of the 500 can be read before the next write pushes it out.
        QCOMPARE(positionOf(anna, u"movie:1"_s), std::optional<std::int64_t>(100));

        // Makes 501 entries, one too many: movie:1 at the end is dropped and movie:2 becomes the
        // last.
        leave(anna, u"movie:9999"_s, 120);
        const std::vector<ResumeEntry> entries = test::await(ResumePositions::all());
        QCOMPARE(entries.size(), ResumePositions::maxEntries);
        QCOMPARE(entries.front().item, u"movie:9999"_s);
        QCOMPARE(entries.back().item, u"movie:2"_s);
        QCOMPARE(positionOf(anna, u"movie:1"_s), std::nullopt);
    }

    void storedFileNamesNoCredentialNorAddress() {
        const StorageTestEnvironment environment;
        leave(anna, u"movie:17"_s, 600);
        QFile file(environment.path() + u"/kevora.ini"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        // Makes sure the entry has reached the file; otherwise the searches below would succeed on
        // an empty one.
        QVERIFY(stored.contains("movie:17"));
        // Short pieces are searched for, and the password also in percent-encoded form and with
        // the \x escape of INI files, so that an encoded copy is found too.
        for (const QByteArray& secret :
             {QByteArray("anna"), QByteArray("w0rd"), QByteArray("tv.example"), QByteArray("8080"),
              QByteArray("http"), QByteArray("p%C3%A4ss"), QByteArray("p\\xe4ss")})
            QVERIFY2(!stored.contains(secret), secret.constData());
    }

    void damagedEntriesCostOnlyThemselves() {
        const StorageTestEnvironment environment;
        const StreamItem favorite{7, "Kept", std::nullopt, "1", "movie", "mkv"};
        QVERIFY(test::await(Favorites::toggle(favorite)));
        environment.settings()->setValue(
            u"resume_v1"_s,
            QStringList{
                // Three kinds of damage: no JSON, seconds given as text, and an item that can't
                // resume. The fourth entry is good although it has no stamp.
                u"not json"_s,
                jsonText(u"{'account':'%1','item':'movie:5','seconds':'soon'}").arg(keyOf(anna)),
                jsonText(u"{'account':'%1','item':'live:5','seconds':300}").arg(keyOf(anna)),
                jsonText(u"{'account':'%1','item':'movie:6','seconds':300}").arg(keyOf(anna))});
        QCOMPARE(positionOf(anna, u"movie:5"_s), std::nullopt);
        QCOMPARE(positionOf(anna, u"movie:6"_s), std::optional<std::int64_t>(300));

        leave(anna, u"movie:7"_s, 400);
        // The new place and movie:6 are written back and the three damaged entries are dropped, 4
        // - 3 + 1 = 2.
        QCOMPARE(environment.settings()->value(u"resume_v1"_s).toStringList().size(), 2);
        QCOMPARE(positionOf(anna, u"movie:6"_s), std::optional<std::int64_t>(300));
        // The favorites share the store, and rewriting the resume list must not touch them.
        QCOMPARE(test::await(Favorites::all()).size(), std::size_t(1));
    }

    void unreadableStoreResumesNothing() {
        const StorageTestEnvironment environment;
        leave(anna, u"movie:17"_s, 600);
        environment.blockStore();
        // Reading and writing fail differently: a lost place just means starting at the beginning,
        // while a place that can't be saved is reported by an exception.
        QCOMPARE(positionOf(anna, u"movie:17"_s), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(std::exception, leave(anna, u"movie:17"_s, 900));
    }
};

} // namespace kevora

// Needs no display, as it runs on a QCoreApplication.
QTEST_GUILESS_MAIN(kevora::ResumePositionsTest)
#include "resume_positions_test.moc"
