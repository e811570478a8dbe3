// The recent list on a real preference store in a temporary folder, each entry protected with the
// key in a private keyring (tests/support/with_private_keyring.sh).
#include "core/errors/format_error.h"
#include "core/personal/account_storage.h"
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/secrets/protected_value_cipher.h"
#include "support/store_test_environment.h"

#include <QDateTime>

// Declared before the first test table uses it.
Q_DECLARE_METATYPE(kevora::HistoryItem)

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

// Stands for "no icon" in calls and expected values. An entry added with it is stored with
// 'icon':null, and a stored icon that is null or missing reads back equal to it.
std::optional<QString> noIcon;

// The last argument is in milliseconds since the epoch, the unit the stamps of RecentHistory::add
// are compared in below.
HistoryItem entry(QString title, QString url, std::optional<QString> icon, std::int64_t at) {
    return HistoryItem{
        .title = std::move(title), .url = std::move(url), .icon = std::move(icon), .at = at};
}

// Keeps the order of the items, so comparing the result checks the position of each entry as well
// as its presence.
QStringList urlsOf(const std::vector<HistoryItem>& items) {
    QStringList urls;
    for (const HistoryItem& item : items)
        urls << item.url;
    return urls;
}

// QString::arg takes the %40 in the path for a place marker too, but fills just the
// lowest-numbered one, here %1. streamUrl(3) therefore ends in /3.ts with p%40ss intact, while a
// second arg call would overwrite the %40.
QString streamUrl(int n) {
    return u"http://tv.example/live/user/p%40ss/%1.ts"_s.arg(n);
}

} // namespace

// Each test builds its own StorageTestEnvironment before touching the list, so nothing carries
// over between tests or table rows. The list is looked at from two sides: through RecentHistory,
// and as the raw strings under recent_v1, which show what was really written.
class RecentHistoryTest : public QObject {
    Q_OBJECT

private:
    // A missing key gives an empty list here, so a test that must tell "removed" from "empty" asks
    // contains() instead.
    static QStringList storedList(const StorageTestEnvironment& environment) {
        return environment.settings()->value(u"recent_v1"_s).toStringList();
    }

    // Goes round RecentHistory::add, which lets a test plant plain, damaged or foreign entries and
    // choose their stamps.
    static void storeList(const StorageTestEnvironment& environment, const QStringList& list) {
        environment.settings()->setValue(u"recent_v1"_s, list);
    }

    // Callers build their environment first, so that the text is sealed under the key the list is
    // later read with.
    static QString sealed(const QString& plain) { return test::await(protect(plain)); }

private Q_SLOTS:
    void noStoredListGivesEmpty() {
        const StorageTestEnvironment environment;
        QVERIFY(test::await(RecentHistory::all()).empty());
    }

    // The title carries quotes and a non-ASCII letter so that the JSON escaping is exercised on
    // the way in and out.
    void addStoresOneProtectedEntryStampedNow() {
        const StorageTestEnvironment environment;
        const std::int64_t before = QDateTime::currentMSecsSinceEpoch();
        test::await(RecentHistory::add(u"Channel \"1\" é"_s, streamUrl(1), noIcon));
        const std::int64_t after = QDateTime::currentMSecsSinceEpoch();

        const std::vector<HistoryItem> items = test::await(RecentHistory::all());
        QCOMPARE(items.size(), std::size_t(1));
        // The stamp can't be predicted, so it is bounded by clock readings taken on both sides of
        // the add. The comparisons after this reuse the value just checked.
        QVERIFY(items[0].at >= before && items[0].at <= after);
        QCOMPARE(items[0], entry(u"Channel \"1\" é"_s, streamUrl(1), noIcon, items[0].at));

        const QStringList stored = storedList(environment);
        QCOMPARE(stored.size(), 1);
        QVERIFY(isProtectedForm(stored[0]));
        // Pins the stored text to the character: keys in the order title, url, icon, at, no
        // blanks, a missing icon written as null, and the quotes in the title escaped.
        QCOMPARE(test::await(unprotect(stored[0])),
                 std::optional<QString>(jsonText(u"{'title':'Channel \\'1\\' é','url':'") +
                                        streamUrl(1) + jsonText(u"','icon':null,'at':") +
                                        QString::number(items[0].at) + u'}'));
    }

    void listKeepsNewestFirstOnePerUrlAtMost25_data() {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QStringList twentySix;
        QStringList newest25;
        for (int n = 1; n <= 26; ++n)
            twentySix << streamUrl(n);
        // Counts down from 26 and stops at 2: with 26 URLs added in rising order, number 1 is the
        // oldest and the one that falls out.
        for (int n = 26; n >= 2; --n)
            newest25 << streamUrl(n);
        QTest::newRow("newest first") << QStringList{streamUrl(1), streamUrl(2), streamUrl(3)}
                                      << QStringList{streamUrl(3), streamUrl(2), streamUrl(1)};
        QTest::newRow("26 URLs keep the 25 newest") << twentySix << newest25;
        // The three differ by letter case or a trailing blank alone. Any trimming or case folding
        // before the comparison would merge them and shorten the list.
        QTest::newRow("URLs compared exactly")
            << QStringList{u"http://a/X"_s, u"http://a/x"_s, u"http://a/x "_s}
            << QStringList{u"http://a/x "_s, u"http://a/x"_s, u"http://a/X"_s};
        // The list holds 26 down to 2 when 10 is added again. The old 10 has to go before the
        // limit is applied: 25 - 1 + 1 stays at 25 and number 2 survives, whereas cutting first
        // would lose it.
        QTest::newRow("at the limit, a URL added again pushes nothing out")
            << twentySix + QStringList{streamUrl(10)} << [&] {
                   QStringList urls = newest25;
                   urls.removeOne(streamUrl(10));
                   return QStringList{streamUrl(10)} + urls;
               }();
    }
    void listKeepsNewestFirstOnePerUrlAtMost25() {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        const StorageTestEnvironment environment;
        // Each add is awaited before the next starts, so the order of the column is the order of
        // the writes.
        for (const QString& url : added)
            test::await(RecentHistory::add(u"t"_s, url, noIcon));
        QCOMPARE(urlsOf(test::await(RecentHistory::all())), expected);
        // Counts the raw strings too, which shows that the limit and the merging apply to what is
        // stored and not just to what is returned.
        QCOMPARE(storedList(environment).size(), expected.size());
    }

    void addingAUrlAgainMovesItUpWithTheNewDetails() {
        const StorageTestEnvironment environment;
        test::await(RecentHistory::add(u"One"_s, streamUrl(1), noIcon));
        test::await(RecentHistory::add(u"Two"_s, streamUrl(2), u"http://img/2.png"_s));
        test::await(RecentHistory::add(u"Three"_s, streamUrl(3), noIcon));
        // Read just before the second add of the same URL, so the check on the stamp below proves
        // it was renewed. The comparison is >= because both can fall in the same millisecond.
        const std::int64_t before = QDateTime::currentMSecsSinceEpoch();
        test::await(RecentHistory::add(u"Two again"_s, streamUrl(2), u"http://img/new.png"_s));

        const std::vector<HistoryItem> items = test::await(RecentHistory::all());
        // Starting from 3, 2, 1, the repeated entry moves to the front and the others keep their
        // relative order.
        QCOMPARE(urlsOf(items), QStringList({streamUrl(2), streamUrl(3), streamUrl(1)}));
        QCOMPARE(items[0].title, u"Two again"_s);
        QCOMPARE(items[0].icon, std::optional<QString>(u"http://img/new.png"_s));
        QVERIFY(items[0].at >= before);
    }

    void storedFormsRead_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<HistoryItem>("expected");
        QTest::newRow("every key") << jsonText(u"{'title':'T','url':'U','icon':'I','at':5}")
                                   << entry(u"T"_s, u"U"_s, u"I"_s, 5);
        // A missing stamp is not damage: the entry is kept and gets 0.
        QTest::newRow("at missing reads as the epoch")
            << jsonText(u"{'title':'T','url':'U','icon':null}") << entry(u"T"_s, u"U"_s, noIcon, 0);
        QTest::newRow("at and icon null")
            << jsonText(u"{'title':'T','url':'U','icon':null,'at':null}")
            << entry(u"T"_s, u"U"_s, noIcon, 0);
        QTest::newRow("icon missing")
            << jsonText(u"{'title':'T','url':'U','at':7}") << entry(u"T"_s, u"U"_s, noIcon, 7);
        // The number is 2^53 + 1, which a double cannot hold. Parsing it as floating point would
        // give 9007199254740992 and fail this row.
        QTest::newRow("at beyond 2^53 stays exact")
            << jsonText(u"{'title':'T','url':'U','at':9007199254740993}")
            << entry(u"T"_s, u"U"_s, noIcon, 9007199254740993);
        QTest::newRow("at before the epoch") << jsonText(u"{'title':'T','url':'U','at':-1000}")
                                             << entry(u"T"_s, u"U"_s, noIcon, -1000);
        // Key order and surrounding blanks don't matter, and an unknown key is skipped even when
        // its value is a nested object.
        QTest::newRow("blanks, other order, extra keys")
            << jsonText(u" {'at': 3, 'x': {'y': []}, 'url': 'U', 'title': 'T'} ")
            << entry(u"T"_s, u"U"_s, noIcon, 3);
    }
    void storedFormsRead() {
        QFETCH(QString, json);
        QFETCH(HistoryItem, expected);
        const StorageTestEnvironment environment;
        // Planted directly because add would replace the stamp under test with the current time.
        storeList(environment, {sealed(json)});
        QCOMPARE(test::await(RecentHistory::all()), std::vector<HistoryItem>{expected});
    }

    void malformedEntryFailsTheReadAndTheNextAddWritesNothing_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("not JSON") << u"{\"title\":"_s;
        QTest::newRow("not an object") << u"[\"T\",\"U\"]"_s;
        QTest::newRow("title missing") << jsonText(u"{'url':'U'}");
        QTest::newRow("title null") << jsonText(u"{'title':null,'url':'U'}");
        QTest::newRow("url number") << jsonText(u"{'title':'T','url':1}");
        QTest::newRow("icon number") << jsonText(u"{'title':'T','url':'U','icon':1}");
        QTest::newRow("at real") << jsonText(u"{'title':'T','url':'U','at':1.5}");
        // A fraction or exponent form is refused by how it is written, so 2.0 fails although its
        // value is whole.
        QTest::newRow("at whole real") << jsonText(u"{'title':'T','url':'U','at':2.0}");
        QTest::newRow("at text") << jsonText(u"{'title':'T','url':'U','at':'5'}");
        // This is 2^64 - 1. It fits an unsigned 64-bit number but lies above 9223372036854775807,
        // the largest value of the signed type that holds the stamp.
        QTest::newRow("at beyond 64 bits")
            << jsonText(u"{'title':'T','url':'U','at':18446744073709551615}");
    }
    void malformedEntryFailsTheReadAndTheNextAddWritesNothing() {
        QFETCH(QString, json);
        const StorageTestEnvironment environment;
        const QString valid = sealed(jsonText(u"{'title':'T','url':'U','icon':null,'at':1}"));
        // The damaged entry counts whether it is protected or left plain by an earlier version;
        // only a text that starts with "{" can be plain, any other does not decrypt and is skipped.
        QStringList forms{sealed(json)};
        // The "[" row is thus tried in its protected form alone, while the unfinished object,
        // which starts with "{", is tried in both.
        if (json.startsWith(u'{'))
            forms << json;
        for (const QString& damaged : forms) {
            // Valid entries on both sides make sure the damage is noticed in the middle of a list,
            // and that neither neighbour is returned or rewritten on its own.
            const QStringList stored{valid, damaged, valid};
            storeList(environment, stored);
            QVERIFY_THROWS_EXCEPTION(FormatError, test::await(RecentHistory::all()));
            // The add has to read the old list before it can write the new one, so it fails with
            // the same error.
            QVERIFY_THROWS_EXCEPTION(FormatError,
                                     test::await(RecentHistory::add(u"New"_s, u"N"_s, noIcon)));
            // Compared as raw strings: even sealing the valid entries afresh would count as a
            // write.
            QCOMPARE(storedList(environment), stored);
        }
    }

    void plainListIsReadAndWrittenBackProtected() {
        const StorageTestEnvironment environment;
        // The second text starts with a blank before its brace and must still be taken for plain
        // JSON.
        storeList(environment, {jsonText(u"{'title':'A','url':'UA','icon':null,'at':2}"),
                                jsonText(u" {'title':'B','url':'UB','icon':'I','at':1}")});
        QCOMPARE(test::await(RecentHistory::all()),
                 (std::vector<HistoryItem>{entry(u"A"_s, u"UA"_s, noIcon, 2),
                                           entry(u"B"_s, u"UB"_s, u"I"_s, 1)}));

        // Adding one entry rewrites the whole list, which is how the two older plain entries
        // become protected as well.
        test::await(RecentHistory::add(u"C"_s, u"UC"_s, noIcon));
        const QStringList stored = storedList(environment);
        QCOMPARE(stored.size(), 3);
        for (const QString& text : stored)
            QVERIFY2(isProtectedForm(text), qPrintable(text));
        QCOMPARE(urlsOf(test::await(RecentHistory::all())),
                 QStringList({u"UC"_s, u"UA"_s, u"UB"_s}));
    }

    void entriesThatDoNotDecryptAreLeftOutThenDropped() {
        const StorageTestEnvironment environment;
        // Has the right form but is sealed under a random key that is then thrown away, so the key
        // in use cannot open it.
        const QString foreign = QString::fromLatin1(
            sealWithKey(ProtectedValueKey::random(),
                        jsonText(u"{'title':'F','url':'UF','icon':null,'at':9}").toUtf8())
                .toBase64());
        storeList(environment, {sealed(jsonText(u"{'title':'A','url':'UA','icon':null,'at':2}")),
                                foreign, u"not protected, not JSON"_s});
        QCOMPARE(urlsOf(test::await(RecentHistory::all())), QStringList{u"UA"_s});
        // Reading leaves out what it cannot open but does not clean the store: the three strings
        // are still there.
        QCOMPARE(storedList(environment).size(), 3);

        test::await(RecentHistory::add(u"B"_s, u"UB"_s, noIcon));
        // The add writes back what it could read plus the new entry, 1 + 1 = 2. Entries that don't
        // decrypt are lost at this point, unlike malformed ones, which stop the write.
        QCOMPARE(storedList(environment).size(), 2);
        QVERIFY(!storedList(environment).contains(foreign));
        QCOMPARE(urlsOf(test::await(RecentHistory::all())), QStringList({u"UB"_s, u"UA"_s}));
    }

    void clearRemovesTheKey() {
        const StorageTestEnvironment environment;
        test::await(RecentHistory::add(u"A"_s, u"UA"_s, noIcon));
        test::await(RecentHistory::clear());
        // The key itself must be gone; an empty list left under it would fail here.
        QVERIFY(!environment.settings()->contains(u"recent_v1"_s));
        QVERIFY(test::await(RecentHistory::all()).empty());
        // Clearing when there is nothing to clear must finish without an exception, which would
        // fail the test.
        test::await(RecentHistory::clear());
    }

    void changesStartedBackToBackRunInTurn() {
        // A fresh key folder makes the first change look the key up first, so the second is
        // asked for while the first is still running.
        const StorageTestEnvironment environment;
        storeList(environment, {sealed(jsonText(u"{'title':'A','url':'UA','icon':null,'at':1}"))});
        setProtectionKeyFolder(environment.keyFolder());

        // Both changes are started before either is awaited. If each read the list as it stood,
        // the later write would drop the other's entry; run in turn they give C, B, A.
        QCoro::Task<> first = RecentHistory::add(u"B"_s, u"UB"_s, noIcon);
        QCoro::Task<> second = RecentHistory::add(u"C"_s, u"UC"_s, noIcon);
        test::await(std::move(first));
        test::await(std::move(second));
        QCOMPARE(urlsOf(test::await(RecentHistory::all())),
                 QStringList({u"UC"_s, u"UB"_s, u"UA"_s}));

        // Forgets the key once more so that the add has to wait for it again, leaving room for
        // clear to overtake. If it did, the add would finish last and D would remain.
        setProtectionKeyFolder(environment.keyFolder());
        QCoro::Task<> adding = RecentHistory::add(u"D"_s, u"UD"_s, noIcon);
        QCoro::Task<> clearing = RecentHistory::clear();
        test::await(std::move(adding));
        test::await(std::move(clearing));
        QVERIFY(test::await(RecentHistory::all()).empty());
    }

    void signingOutLeavesBothLists() {
        const StorageTestEnvironment environment;
        test::await(Storage::save(XtreamAccount(u"http://a"_s, u"u"_s, u"p"_s)));
        test::await(RecentHistory::add(u"A"_s, u"UA"_s, noIcon));
        StreamItem movie;
        movie.id = 4;
        movie.name = "M";
        movie.type = "movie";
        QVERIFY(test::await(Favorites::toggle(movie)));

        // Removes the saved account. The load that follows confirms it took effect, so the two
        // list checks can't pass merely because nothing was cleared.
        test::await(Storage::clear());
        QCOMPARE(test::await(Storage::load()), std::nullopt);
        QCOMPARE(urlsOf(test::await(RecentHistory::all())), QStringList{u"UA"_s});
        QCOMPARE(test::await(Favorites::all()), std::vector<StreamItem>{movie});
    }
};

} // namespace kevora

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(kevora::RecentHistoryTest)
#include "recent_history_test.moc"
