// The favorites list on a real preference store in a temporary folder.
#include "core/errors/format_error.h"
#include "core/personal/favorites.h"
#include "support/store_test_environment.h"

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

// The values for icon, categoryId and containerExtension are those a stored entry gets when these
// keys are absent, so storedFormsRead_data can use item("movie", 42) as the expected result.
// Changing them here breaks those rows.
StreamItem item(std::string type, std::int64_t id, std::string name = "Name") {
    return StreamItem{.id = id,
                      .name = std::move(name),
                      .icon = std::nullopt,
                      .categoryId = "",
                      .type = std::move(type),
                      .containerExtension = std::nullopt};
}

// Reduces items to what identifies a favorite, as in "movie:17", and keeps their order, so a
// comparison checks membership and order at once.
QStringList keysOf(const std::vector<StreamItem>& items) {
    QStringList keys;
    for (const StreamItem& entry : items)
        keys << QString::fromStdString(entry.type) + u':' + QString::number(entry.id);
    return keys;
}

// Reads as item("live", 1, "One"). The tests put it next to the entry under test, to see whether a
// good neighbour is kept.
const QString validEntry = jsonText(
    u"{'id':1,'name':'One','icon':null,'categoryId':'','type':'live','containerExtension':null}");

} // namespace

using Toggles = std::vector<StreamItem>;
using Results = QList<bool>;

} // namespace kevora

// Declared before the first test table uses them.
Q_DECLARE_METATYPE(kevora::Toggles)
Q_DECLARE_METATYPE(kevora::StreamItem)

namespace kevora {

// Favorites::toggle gives true when it added the item and false when it removed it; the list
// itself is checked through Favorites::all or directly in the store.
class FavoritesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A store without the list gives an empty vector, not an error.
    void noStoredListGivesEmpty() {
        const StorageTestEnvironment environment;
        QVERIFY(test::await(Favorites::all()).empty());
    }

    // A row is a series of toggles, the result expected from each one, and the keys left at the
    // end.
    void toggles_data() {
        QTest::addColumn<Toggles>("toggles");
        QTest::addColumn<Results>("results");
        QTest::addColumn<QStringList>("keys");

        const StreamItem movie = item("movie", 17, "Film");
        QTest::newRow("first toggle adds")
            << Toggles{movie} << Results{true} << QStringList{u"movie:17"_s};
        QTest::newRow("twice toggled is gone")
            << Toggles{movie, movie} << Results{true, false} << QStringList{};
        // Film and series are added, the film is removed, then added again: the list goes from 17,
        // 3 to 3 and ends as 3, 17. An item does not get its old place back.
        QTest::newRow("removed and added again goes to the end")
            << Toggles{movie, item("series", 3), movie, movie} << Results{true, true, false, true}
            << QStringList{u"series:3"_s, u"movie:17"_s};
        // Only type and id decide whether an item is already in the list. Here name, icon and
        // category differ, and the second toggle still removes the stored one.
        StreamItem renamed = item("movie", 17, "Other name");
        renamed.icon = "http://img/other.png";
        renamed.categoryId = "9";
        QTest::newRow("same type and id with other details removes")
            << Toggles{movie, renamed} << Results{true, false} << QStringList{};
        // The same number under another type is another item, so the third toggle takes away only
        // the live entry and leaves the film.
        QTest::newRow("live and movie with one id are two favorites")
            << Toggles{item("live", 17), movie, item("live", 17)} << Results{true, true, false}
            << QStringList{u"movie:17"_s};
        QTest::newRow("insertion order, oldest first")
            << Toggles{item("live", 3), item("live", 1), item("live", 2)}
            << Results{true, true, true} << QStringList{u"live:3"_s, u"live:1"_s, u"live:2"_s};
    }
    void toggles() {
        QFETCH(Toggles, toggles);
        QFETCH(Results, results);
        QFETCH(QStringList, keys);
        const StorageTestEnvironment environment;
        Results got;
        // Each toggle is awaited before the next begins; calls started together are covered by
        // togglesStartedBackToBackBothLand.
        for (const StreamItem& toggled : toggles)
            got << test::await(Favorites::toggle(toggled));
        QCOMPARE(got, results);
        QCOMPARE(keysOf(test::await(Favorites::all())), keys);
    }

    // Fixes the stored text itself: one JSON object per list element, members in this order, null
    // for an absent icon or extension, and non-ASCII characters written as they are. A change here
    // alters the format that lists already stored are in.
    void storedCopyKeepsItsValuesAndFormat() {
        const StorageTestEnvironment environment;
        // The largest signed 64-bit number. A double holds whole numbers exactly only up to 2^53,
        // so an id that passed through one would come back changed.
        const StreamItem movie{.id = 9223372036854775807,
                               .name = "Zoë \"quoted\" \\ 東京",
                               .icon = "http://img/a.png",
                               .categoryId = "12",
                               .type = "movie",
                               .containerExtension = "mkv"};
        QVERIFY(test::await(Favorites::toggle(item("live", -5))));
        QVERIFY(test::await(Favorites::toggle(movie)));

        const QStringList stored = environment.settings()->value(u"favorites_v1"_s).toStringList();
        QCOMPARE(
            stored,
            QStringList({
                jsonText(u"{'id':-5,'name':'Name','icon':null,'categoryId':'','type':'live','"
                         u"containerExtension':null}"),
                jsonText(u"{'id':9223372036854775807,'name':'Zoë \\'quoted\\' \\\\ "
                         u"東京','icon':'http://img/"
                         u"a.png','categoryId':'12','type':'movie','containerExtension':'mkv'}"),
            }));
        // The outer parentheses are needed because the preprocessor would otherwise split the
        // macro arguments at the comma inside the braces.
        QCOMPARE(test::await(Favorites::all()), (std::vector<StreamItem>{item("live", -5), movie}));
    }

    // Forms that must be readable although toggle would write them differently. Missing and null
    // mean the same for the optional members: no icon, no extension, and an empty categoryId.
    void storedFormsRead_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<StreamItem>("expected");
        StreamItem full = item("series", 42, "Show");
        full.icon = "http://img/s.png";
        full.categoryId = "7";
        full.containerExtension = "mp4";
        QTest::newRow("every key")
            << jsonText(u"{'id':42,'name':'Show','icon':'http://img/"
                        u"s.png','categoryId':'7','type':'series','containerExtension':'mp4'}")
            << full;
        QTest::newRow("optional keys missing")
            << jsonText(u"{'id':42,'name':'Name','type':'movie'}") << item("movie", 42);
        QTest::newRow("optional keys null")
            << jsonText(u"{'id':42,'name':'Name','icon':null,'categoryId':null,'type':'movie','"
                        u"containerExtension':null}")
            << item("movie", 42);
        // An empty icon text is a value of its own and must not turn into an absent icon.
        StreamItem emptyIcon = item("live", 1);
        emptyIcon.icon = "";
        QTest::newRow("empty icon stays empty")
            << jsonText(u"{'id':1,'name':'Name','icon':'','type':'live'}") << emptyIcon;
        QTest::newRow("blanks, other order, extra keys")
            << u" { \"type\" : \"live\", \"extra\": [1, {}], \"name\": \"Name\", \"id\": 8 } "_s
            << item("live", 8);
        QTest::newRow("escapes") << jsonText(
                                        u"{'id':2,'name':'\\u00e9\\ud83c\\udfac\\n','type':'live'}")
                                 << item("live", 2, "é🎬\n");
        // The digits without the sign are one above the largest positive value, so the sign must
        // be taken into account before the range is checked.
        QTest::newRow("smallest id")
            << jsonText(u"{'id':-9223372036854775808,'name':'Name','type':'live'}")
            << item("live", std::numeric_limits<std::int64_t>::min());
    }
    void storedFormsRead() {
        QFETCH(QString, stored);
        QFETCH(StreamItem, expected);
        const StorageTestEnvironment environment;
        // The good entry comes first, so the result also shows that the stored order is kept and
        // both entries are read.
        environment.settings()->setValue(u"favorites_v1"_s, QStringList{validEntry, stored});
        QCOMPARE(test::await(Favorites::all()),
                 (std::vector<StreamItem>{item("live", 1, "One"), expected}));
    }

    // One bad entry makes the whole list unreadable; it is not skipped. The id must be an integer
    // in JSON, so 1.0 and "1" are both refused, and id, name and type must be present and not
    // null.
    void malformedEntryFailsTheReadAndTheNextToggleWritesNothing_data() {
        QTest::addColumn<QString>("malformed");
        QTest::newRow("not JSON") << u"{\"id\":1,"_s;
        QTest::newRow("text after the object")
            << u"{\"id\":1,\"name\":\"a\",\"type\":\"live\"} x"_s;
        QTest::newRow("not an object") << u"[1,\"a\",\"live\"]"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("id missing") << u"{\"name\":\"a\",\"type\":\"live\"}"_s;
        QTest::newRow("id real") << u"{\"id\":1.0,\"name\":\"a\",\"type\":\"live\"}"_s;
        QTest::newRow("id text") << u"{\"id\":\"1\",\"name\":\"a\",\"type\":\"live\"}"_s;
        // One more than the largest signed 64-bit number; it must be refused, not wrapped round or
        // rounded.
        QTest::newRow("id beyond 64 bits")
            << u"{\"id\":9223372036854775808,\"name\":\"a\",\"type\":\"live\"}"_s;
        QTest::newRow("id null") << u"{\"id\":null,\"name\":\"a\",\"type\":\"live\"}"_s;
        QTest::newRow("name missing") << u"{\"id\":1,\"type\":\"live\"}"_s;
        QTest::newRow("name null") << u"{\"id\":1,\"name\":null,\"type\":\"live\"}"_s;
        QTest::newRow("name number") << u"{\"id\":1,\"name\":5,\"type\":\"live\"}"_s;
        QTest::newRow("type missing") << u"{\"id\":1,\"name\":\"a\"}"_s;
        QTest::newRow("type unknown") << u"{\"id\":1,\"name\":\"a\",\"type\":\"radio\"}"_s;
        // Optional members may be missing or null, but a value of the wrong type still fails the
        // entry.
        QTest::newRow("icon number") << u"{\"id\":1,\"name\":\"a\",\"icon\":3,\"type\":\"live\"}"_s;
        QTest::newRow("categoryId number")
            << u"{\"id\":1,\"name\":\"a\",\"categoryId\":7,\"type\":\"live\"}"_s;
        QTest::newRow("containerExtension boolean")
            << u"{\"id\":1,\"name\":\"a\",\"type\":\"movie\",\"containerExtension\":true}"_s;
    }
    void malformedEntryFailsTheReadAndTheNextToggleWritesNothing() {
        QFETCH(QString, malformed);
        const StorageTestEnvironment environment;
        // Good entries stand on both sides of the bad one, so reading has to fail wherever the bad
        // entry is met.
        const QStringList stored{validEntry, malformed, validEntry};
        environment.settings()->setValue(u"favorites_v1"_s, stored);

        QVERIFY_THROWS_EXCEPTION(FormatError, test::await(Favorites::all()));
        // Toggling has to read the list before it can change it, so it fails in the same way. Were
        // it to go on with the readable part, the write would drop the bad entry for good.
        QVERIFY_THROWS_EXCEPTION(FormatError, test::await(Favorites::toggle(item("movie", 99))));
        // Compared as raw texts, because the list can no longer be read through Favorites.
        QCOMPARE(environment.settings()->value(u"favorites_v1"_s).toStringList(), stored);
    }

    // Both calls start before either is awaited. If they ran side by side, both could read the
    // empty list and the later write would lose the other item; they have to take turns from
    // reading to writing.
    void togglesStartedBackToBackBothLand() {
        const StorageTestEnvironment environment;
        QCoro::Task<bool> first = Favorites::toggle(item("live", 1));
        QCoro::Task<bool> second = Favorites::toggle(item("movie", 2));
        QVERIFY(test::await(std::move(first)));
        QVERIFY(test::await(std::move(second)));
        QCOMPARE(keysOf(test::await(Favorites::all())), QStringList({u"live:1"_s, u"movie:2"_s}));
    }

    // Each read must reflect the toggles asked for before it and no later ones. The first read is
    // awaited when the film has already been removed again, and still has to give movie:17.
    void readsAskedAfterTogglesSeeThem() {
        const StorageTestEnvironment environment;
        const StreamItem movie = item("movie", 17);
        QCoro::Task<bool> adding = Favorites::toggle(movie);
        QCoro::Task<std::vector<StreamItem>> afterAdding = Favorites::all();
        QCoro::Task<bool> removing = Favorites::toggle(movie);
        QCoro::Task<std::vector<StreamItem>> afterRemoving = Favorites::all();
        QVERIFY(test::await(std::move(afterRemoving)).empty());
        QCOMPARE(keysOf(test::await(std::move(afterAdding))), QStringList{u"movie:17"_s});
        QVERIFY(test::await(std::move(adding)));
        QVERIFY(!test::await(std::move(removing)));
    }
};

} // namespace kevora

// The awaited tasks need an event loop, which comes from the QCoreApplication created here.
QTEST_GUILESS_MAIN(kevora::FavoritesTest)
#include "favorites_test.moc"
