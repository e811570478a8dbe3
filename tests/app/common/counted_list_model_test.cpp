// The base of the screens' list models: `count` follows the rows, its change is told only when
// the number of rows changes, and rows outside the list give nothing.
#include "app/common/vector_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {
namespace {

// Fills a list model with strings and checks what the base class reports: its row count, its
// signals and its answers for rows that do not exist. Names forwards each new list to setRows and
// answers only the display role, so the tests read rows back through the ordinary model interface.
// The rows from namesOf carry their own index in their text, which shows which row came back.
class Names : public VectorListModel<QString> {
public:
    void setNames(std::vector<QString> names) { setRows(std::move(names)); }

protected:
    QVariant rowData(int row, int role) const override {
        return role == Qt::DisplayRole ? QVariant(rowAt(row)) : QVariant();
    }
};

std::vector<QString> namesOf(int count) {
    std::vector<QString> names;
    for (int i = 0; i < count; ++i)
        names.push_back(u"name %1"_s.arg(i));
    return names;
}

class CountedListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countChangesAreToldOnlyWhenTheNumberChanges_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("empty to some") << 0 << 3;
        QTest::newRow("as many again") << 3 << 3;
        QTest::newRow("fewer") << 3 << 1;
        QTest::newRow("to empty") << 2 << 0;
        QTest::newRow("empty again") << 0 << 0;
    }

    void countChangesAreToldOnlyWhenTheNumberChanges() {
        QFETCH(int, before);
        QFETCH(int, after);
        Names model;
        // Watches the model through both fills and fails the test if its signals and its rows
        // contradict each other.
        QAbstractItemModelTester tester(&model);
        model.setNames(namesOf(before));
        // Attached after the first fill, so only the second is counted: 3 to 1 gives one reset and
        // one countChanged, 3 to 3 the reset alone.
        QSignalSpy counted(&model, &CountedListModel::countChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setNames(namesOf(after));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(counted.size(), before == after ? 0 : 1);
        QCOMPARE(model.property("count").toInt(), after);
        QCOMPARE(model.rowCount(), after);
    }

    void rowsOutsideTheListGiveNothing() {
        Names model;
        model.setNames(namesOf(2));
        QCOMPARE(model.index(1, 0).data().toString(), u"name 1"_s);
        QVERIFY(!model.index(2, 0).data().isValid());
        // Asks the model directly, because an invalid index holds no model and its own data()
        // would never get there.
        QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(*model.at(0), u"name 0"_s);
        QVERIFY(!model.at(-1));
        QVERIFY(!model.at(2));
        QVERIFY(model.isRow(1));
        QVERIFY(!model.isRow(2));
    }
};

} // namespace
} // namespace kevora::test

QTEST_GUILESS_MAIN(kevora::test::CountedListModelTest)
#include "counted_list_model_test.moc"
