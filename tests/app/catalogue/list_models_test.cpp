// The list models of the catalogue screens: what passes the search, in what order, and what a
// row hands on; no pixels.
#include "app/catalogue/category_list_model.h"
#include "app/catalogue/stream_list_model.h"
#include "support/app/source_reading.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

// Feeds the two list models small hand-made lists and checks which rows come out for a query, in
// what order and with what data. listOf builds a stream list whose ids count up from 100, so an
// item's id tells its position, and shownNames reads the rows back. Each test creates its own
// model, so none depends on another. Most also attach Qt's model tester before the first change,
// which checks the model's signals and indexes while the test runs.
StreamList listOf(const QStringList& names) {
    StreamItems::Builder builder;
    std::int64_t id = 100;
    for (const QString& name : names) {
        StreamItem item;
        item.id = id++;
        item.name = name.toStdString();
        item.type = "live";
        // The id has already moved on to the next item here, so the test is true for items with an
        // odd id: item 100 sees 101 and gets no icon, item 101 sees 102 and gets one.
        if (id % 2 == 0)
            item.icon = "http://logos.example/" + std::to_string(item.id) + ".png";
        builder.add(std::move(item));
    }
    return std::make_shared<const StreamItems>(std::move(builder).finish());
}

// Reads through index and role, the way a view does, and so covers data() as well as the filter.
QStringList shownNames(const QAbstractItemModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.index(row, 0).data(StreamListModel::NameRole).toString());
    return names;
}

// The order matters: "news" matches positions 2, 5 and 6, and aRowHandsOnItsWholeItem counts on
// "news 24" being at 5, with id 105.
const QStringList kChannels{
    u"Sports HD"_s,  u"Football Live"_s, u"BBC News"_s, u"Straße TV"_s,
    u"ÉCOLE Kids"_s, u"news 24"_s,       u"Newsroom"_s, u"Favourites Mix"_s,
};

class ListModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the slot of the same name once per row; the column names must match its QFETCH
    // names.
    void streamsPassTheQueryInListOrder_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty keeps all") << QString() << kChannels;
        QTest::newRow("lower case")
            << u"news"_s << QStringList{u"BBC News"_s, u"news 24"_s, u"Newsroom"_s};
        QTest::newRow("capitals find the same")
            << u"NEWS"_s << QStringList{u"BBC News"_s, u"news 24"_s, u"Newsroom"_s};
        // The query is not trimmed: "BBC News" ends right after the word, so only "news 24"
        // contains "news " with its space.
        QTest::newRow("trailing space must be in the name")
            << u"news "_s << QStringList{u"news 24"_s};
        QTest::newRow("leading space must be in the name")
            << u" news"_s << QStringList{u"BBC News"_s};
        QTest::newRow("inside a word") << u"ootb"_s << QStringList{u"Football Live"_s};
        QTest::newRow("accented capitals") << u"école"_s << QStringList{u"ÉCOLE Kids"_s};
        // The ß stays as it is while the letters around it ignore case; the query does not have to
        // spell it "ss".
        QTest::newRow("sharp s as typed") << u"STRAßE"_s << QStringList{u"Straße TV"_s};
        QTest::newRow("nothing") << u"zzz"_s << QStringList{};
    }

    void streamsPassTheQueryInListOrder() {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        StreamListModel model;
        QAbstractItemModelTester tester(&model);
        model.setList(listOf(kChannels));
        // Created after setList, so it counts only what setQuery causes. A new model's query is
        // already empty, so setting an empty one is no change and gives 0 signals.
        QSignalSpy queryChanged(&model, &StreamListModel::queryChanged);
        model.setQuery(query);
        QCOMPARE(shownNames(model), shown);
        // Read as a property, the way QML sees it, and it has to agree with the rows.
        QCOMPARE(model.property("count").toInt(), shown.size());
        QCOMPARE(model.query(), query);
        QCOMPARE(queryChanged.size(), query.isEmpty() ? 0 : 1);
    }

    void countFollowsEveryKeystroke() {
        StreamListModel model;
        QAbstractItemModelTester tester(&model);
        model.setList(listOf(kChannels));
        QSignalSpy countChanged(&model, &StreamListModel::countChanged);
        const QList<std::pair<QString, int>> keystrokes{
            {u"n"_s, 3},     {u"ne"_s, 3},   {u"new"_s, 3},  {u"news"_s, 3},
            {u"news "_s, 1}, {u"news"_s, 3}, {QString(), 8},
        };
        // The row count goes 8, 3, 3, 3, 3, 1, 3, 8. It differs from the one before at the first
        // "n", at "news ", at "news" again and at the empty query, which makes the four signals
        // expected below.
        for (const auto& [query, count] : keystrokes) {
            model.setQuery(query);
            QCOMPARE(model.rowCount(), count);
        }
        // "n" to "news" kept three rows: no signal for an unchanged count.
        QCOMPARE(countChanged.size(), 4);
    }

    // The query belongs to the model and not to the list: it can be set before there is a list and
    // stays in force when the list is replaced.
    void aNewListIsShownThroughTheQuery() {
        StreamListModel model;
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.rowCount(), 0);
        // Asking an empty model for a row gives an invalid value, so callers can test isValid()
        // instead of checking the range first.
        QCOMPARE(model.item(0).isValid(), false);
        model.setQuery(u"tv"_s);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setList(listOf(kChannels));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(shownNames(model), (QStringList{u"Straße TV"_s}));
        model.setList(listOf({u"TV5"_s, u"Radio"_s, u"Arte TV"_s}));
        QCOMPARE(reset.size(), 2);
        QCOMPARE(shownNames(model), (QStringList{u"TV5"_s, u"Arte TV"_s}));
        // No list at all is accepted too and gives no rows, with the query "tv" still set.
        model.setList({});
        QCOMPARE(model.rowCount(), 0);
    }

    // Row numbers count what is shown, not the list. With "news" the rows 0, 1 and 2 stand for the
    // items 2, 5 and 6, and the model has to translate.
    void aRowHandsOnItsWholeItem() {
        StreamListModel model;
        const StreamList list = listOf(kChannels);
        model.setList(list);
        model.setQuery(u"news"_s);
        // The second shown row is the sixth item of the list.
        const StreamItemValue value = model.item(1);
        QVERIFY(value.isValid());
        QVERIFY(value.item() == (*list)[5]);
        QCOMPARE(value.id(), 105);
        QCOMPARE(value.name(), u"news 24"_s);
        QCOMPARE(value.type(), u"live"_s);
        QCOMPARE(model.index(1, 0).data(StreamListModel::IconRole).toString(),
                 u"http://logos.example/105.png"_s);
        // An item without an icon shows an empty one.
        QCOMPARE(model.index(0, 0).data(StreamListModel::IconRole).toString(), QString());
        // Three rows are shown, so 3 is just past the end; -1 is what Qt views use for "no current
        // row".
        QVERIFY(!model.item(3).isValid());
        QVERIFY(!model.item(-1).isValid());
        // QML delegates bind to roles by these names, so a renamed role would leave them without
        // data.
        QCOMPARE(model.roleNames().value(StreamListModel::NameRole), "name");
        QCOMPARE(model.roleNames().value(StreamListModel::IconRole), "icon");
    }

    void categoriesStartWithTheFixedEntries() {
        CategoryListModel model;
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.rowCount(), 0);
        // The ids are out of order on purpose of the check: rows follow the order given, neither
        // sorted by id nor by name. Labels are shown in capitals.
        model.setCategories(
            {{"7", "Sports"}, {"3", "Football"}, {"12", "Favourite Films"}, {"1", "news"}});
        QCOMPARE(shownLabels(model), (QStringList{u"ALL"_s, u"FAVOURITE"_s, u"SPORTS"_s,
                                                  u"FOOTBALL"_s, u"FAVOURITE FILMS"_s, u"NEWS"_s}));
        // A server without categories still gives the fixed entries.
        model.setCategories({});
        // Setting the categories replaces the earlier ones, so the four from above are gone.
        QCOMPARE(shownLabels(model), (QStringList{u"ALL"_s, u"FAVOURITE"_s}));
    }

    void categoriesPassTheQuery_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("fav") << u"fav"_s << QStringList{u"FAVOURITE"_s, u"FAVOURITE FILMS"_s};
        QTest::newRow("FAV") << u"FAV"_s << QStringList{u"FAVOURITE"_s, u"FAVOURITE FILMS"_s};
        // The fixed entries are searched like the rest, and "all" also matches inside "FOOTBALL".
        QTest::newRow("all") << u"all"_s << QStringList{u"ALL"_s, u"FOOTBALL"_s};
        QTest::newRow("All") << u"All"_s << QStringList{u"ALL"_s, u"FOOTBALL"_s};
        // The fixed "FAVOURITE" has nothing after its last letter, so the space rules it out and
        // leaves only "FAVOURITE FILMS".
        QTest::newRow("trailing space") << u"favourite "_s << QStringList{u"FAVOURITE FILMS"_s};
        QTest::newRow("leading space") << u" films"_s << QStringList{u"FAVOURITE FILMS"_s};
        QTest::newRow("nothing") << u"zzz"_s << QStringList{};
    }

    void categoriesPassTheQuery() {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        CategoryListModel model;
        QAbstractItemModelTester tester(&model);
        model.setCategories({{"7", "Sports"}, {"3", "Football"}, {"12", "Favourite Films"}});
        model.setQuery(query);
        QCOMPARE(shownLabels(model), shown);
        QCOMPARE(model.property("count").toInt(), shown.size());
    }

    // The label is in capitals for display, but the title handed to the next screen keeps the
    // server's spelling.
    void anEntryOpensWithItsNameAsReceived() {
        CategoryListModel model;
        model.setCategories({{"7", "Sports"}, {"12", "Films & Séries"}});
        const QVariantMap all = model.entry(0);
        QCOMPARE(all.value(u"title"_s).toString(), u"ALL"_s);
        QCOMPARE(all.value(u"favoritesOnly"_s).toBool(), false);
        // The key is absent for the fixed entries rather than empty, so its presence alone tells a
        // category from a whole section.
        QVERIFY(!all.contains(u"categoryId"_s));
        const QVariantMap favorite = model.entry(1);
        QCOMPARE(favorite.value(u"title"_s).toString(), u"FAVOURITE"_s);
        QCOMPARE(favorite.value(u"favoritesOnly"_s).toBool(), true);
        QVERIFY(!favorite.contains(u"categoryId"_s));

        // Entries are counted among the shown rows: entry(0) was "ALL" above and is the matching
        // category from here on. The accented capital has to match the small letter in "Séries".
        model.setQuery(u"SÉR"_s);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 0).data(CategoryListModel::LabelRole).toString(),
                 u"FILMS & SÉRIES"_s);
        const QVariantMap category = model.entry(0);
        QCOMPARE(category.value(u"title"_s).toString(), u"Films & Séries"_s);
        QCOMPARE(category.value(u"categoryId"_s).toString(), u"12"_s);
        QCOMPARE(category.value(u"favoritesOnly"_s).toBool(), false);
        // Row 1 existed before the query; now it is past the end and gives an empty map.
        QVERIFY(model.entry(1).isEmpty());
    }
};

} // namespace
} // namespace kevora::test

// Models need no window, so a plain core application is enough and no display is required.
QTEST_GUILESS_MAIN(kevora::test::ListModelsTest)
#include "list_models_test.moc"
