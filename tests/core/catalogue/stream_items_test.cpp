/*
 * Checks that a StreamItems list gives back the items put into it and that searching it finds the
 * rows a plain Qt lower-case comparison finds. Lists come from a Builder fed by hand or from
 * decoding recorded answers. The expected side is kept simple on purpose: a vector of StreamItem
 * for the fields, QString::toLower() and contains() for the search. A query must go through
 * searchKeyOf before matchingRows, so both sides are folded alike. The tests share no mutable
 * state, and each builds its own lists.
 */
#include "core/catalogue/catalogue_decoder.h"
#include "core/catalogue/stream_items.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using kevora::StreamItem;
using kevora::StreamItems;

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The builder is given up by the rvalue call to finish(), so it must not be used again afterwards.
// Rows come out in the order of the vector.
StreamItems listOf(const std::vector<StreamItem>& items) {
    StreamItems::Builder builder;
    builder.reserve(items.size());
    for (const StreamItem& item : items)
        builder.add(item);
    return std::move(builder).finish();
}

// The id is taken from the size before the push, so it equals the row: the first name gets 0, the
// second 1. The other fields are the same for all names, which leaves the name as the one thing
// that differs.
StreamItems listOfNames(const QStringList& names) {
    std::vector<StreamItem> items;
    for (const QString& name : names)
        items.push_back({std::int64_t(items.size()), utf8(name), {}, "1", "live", {}});
    return listOf(items);
}

// The rule the screens must show: the name in lower case contains the query in lower case.
QList<int> rowsByThePlainRule(const StreamItems& items, const QString& query) {
    QList<int> rows;
    for (std::size_t row = 0; row < items.size(); ++row) {
        const std::string_view name = items.name(row);
        // A string_view need not end in a zero byte, so the length is passed along. An empty query
        // is contained in any name, even an empty one, and so selects all rows.
        if (QString::fromUtf8(name.data(), qsizetype(name.size()))
                .toLower()
                .contains(query.toLower()))
            rows << int(row);
    }
    return rows;
}

QList<int> rowsMatching(const StreamItems& items, const QString& query) {
    QList<int> rows;
    for (const std::uint32_t row : kevora::matchingRows(items, kevora::searchKeyOf(utf8(query))))
        rows << int(row);
    return rows;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // qFatal ends the run, so a missing recording cannot pass for an empty answer.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// The item lists of the recorded answers, and the type each holds.
QList<std::pair<QString, std::string>> recordedLists() {
    // Each provider directory must hold all three files. The paths are not checked here; a missing
    // one stops the run once readFile opens it.
    QList<std::pair<QString, std::string>> lists;
    const QDir data(QStringLiteral(KEVORA_TEST_DATA) + u"/recorded"_s);
    for (const QString& provider : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        lists.append({data.filePath(provider + u"/get_live_streams.json"_s), "live"});
        lists.append({data.filePath(provider + u"/get_vod_streams.json"_s), "movie"});
        lists.append({data.filePath(provider + u"/get_series.json"_s), "series"});
    }
    return lists;
}

// matchingRows_data names these by position, 0 to 18, so a new name belongs at the end, and the
// expected rows of the queries it matches must grow with it. "ab" and "cd" must stay neighbours
// for the "bc" query to mean anything.
const QStringList trickyNames = {
    u"Sky Sports News HD"_s,
    u"sky sports news hd"_s,
    u" Leading blank"_s,
    u"Trailing blank "_s,
    u"ÄRGER IM PARADIES"_s,
    u"ärger im paradies"_s,
    u"ΟΔΟΣ ΣΟΦΙΑΣ"_s,
    u"İSTANBUL"_s,
    u"istanbul"_s,
    u"НОВОСТИ 24"_s,
    u"Новости Спорта"_s,
    u"電影台 HD"_s,
    u"ニュース ２４"_s,
    u"K̲elvin: \u212A"_s,
    u"Straße"_s,
    u"ǅemal"_s,
    u""_s,
    u"ab"_s,
    u"cd"_s,
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestStreamItems : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchKeyOfEveryCharacter();
    void searchKeyOfMalformedText_data();
    void searchKeyOfMalformedText();
    void searchKeyKeepsLeadingByteOrderMark_data();
    void searchKeyKeepsLeadingByteOrderMark();
    void matchingRows_data();
    void matchingRows();
    void matchingRowsOfRecordedLists();
    void rowsKeepEveryField();
    void decodedListsKeepEveryField();
    void appendedListsMakeOneList();
};

// Lower-casing each character alone gives what QString::toLower() gives it; the key of a text
// is the keys of its characters one after another (Qt knows no mapping that looks at context).
void TestStreamItems::searchKeyOfEveryCharacter() {
    int compared = 0;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        // Surrogates are not characters and have no valid UTF-8 form, so these 0x800 values are
        // left out.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString text = QString::fromUcs4(&c, 1);
        const std::string key = kevora::searchKeyOf(utf8(text));
        if (key != utf8(text.toLower()))
            QFAIL(qPrintable(u"U+%1"_s.arg(uint(c), 4, 16, QChar(u'0'))));
        ++compared;
    }
    // The loop starts at 1, so it sees 0x10FFFF values less the 0x800 surrogates, 1112063 in all.
    QCOMPARE(compared, 0x10FFFF - 0x800);
    // Mixes ASCII runs with characters whose key has another length: İ grows from two bytes to
    // three (i and U+0307), while the Kelvin sign shrinks from three bytes to one (k).
    const QString mixed = u"Ab İÇ ΣΣ Ωmega \u212A ǅ x 電影 ÄÖÜ long ASCII TAIL OF TEXT"_s;
    QCOMPARE(QString::fromStdString(kevora::searchKeyOf(utf8(mixed))), mixed.toLower());
}

void TestStreamItems::searchKeyOfMalformedText_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The literal is split because C and D are hex digits: written together, they would be read as
    // part of the \x80 escape.
    QTest::newRow("lone continuation") << "AB\x80"
                                          "CD"_ba;
    QTest::newRow("cut sequence") << "ABC\xD0"_ba;
    // C0 AF would spell 0x2F in two bytes where one is enough, which UTF-8 forbids.
    QTest::newRow("overlong slash") << "A\xC0\xAFZ"_ba;
    QTest::newRow("surrogate") << "\xED\xA0\x80X"_ba;
    // These four bytes would give 0x110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF") << "\xF4\x90\x80\x80Y"_ba;
    QTest::newRow("byte FF") << "Q\xFFQ"_ba;
}

// Names from a checked answer are always UTF-8; any other bytes are read as Qt reads them.
void TestStreamItems::searchKeyOfMalformedText() {
    QFETCH(QByteArray, bytes);
    const std::string key = kevora::searchKeyOf({bytes.constData(), std::size_t(bytes.size())});
    QCOMPARE(QByteArray::fromStdString(key), QString::fromUtf8(bytes).toLower().toUtf8());
}

// A name that starts with a byte order mark keeps it in its key, whatever follows: the key must
// not depend on whether the rest of the name is well-formed.
void TestStreamItems::searchKeyKeepsLeadingByteOrderMark_data() {
    // The expected keys are written out as bytes because QString::fromUtf8 drops a leading byte
    // order mark, so it cannot supply them. In the last row the stray F9 becomes U+FFFD, which is
    // EF BF BD.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("alone") << "\xEF\xBB\xBF"_ba
                           << "\xEF\xBB\xBF"_ba;
    QTest::newRow("then text") << "\xEF\xBB\xBFSky"_ba
                               << "\xEF\xBB\xBFsky"_ba;
    QTest::newRow("then a stray byte") << "\xEF\xBB\xBFSky\xF9"_ba
                                       << "\xEF\xBB\xBFsky\xEF\xBF\xBD"_ba;
}

void TestStreamItems::searchKeyKeepsLeadingByteOrderMark() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, key);
    QCOMPARE(QByteArray::fromStdString(
                 kevora::searchKeyOf({bytes.constData(), std::size_t(bytes.size())})),
             key);
}

void TestStreamItems::matchingRows_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("empty keeps all")
        << QString()
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    QTest::newRow("lower case") << u"sports"_s << QList<int>{0, 1};
    QTest::newRow("capitals") << u"SPORTS NEWS"_s << QList<int>{0, 1};
    QTest::newRow("mixed case") << u"sKy"_s << QList<int>{0, 1};
    QTest::newRow("leading blank") << u" leading"_s << QList<int>{2};
    QTest::newRow("leading blank, not at the start") << u" blank"_s << QList<int>{2, 3};
    QTest::newRow("trailing blank") << u"blank "_s << QList<int>{3};
    QTest::newRow("blank alone") << u" "_s << QList<int>{0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13};
    QTest::newRow("umlaut capital") << u"ÄRGER"_s << QList<int>{4, 5};
    QTest::newRow("umlaut small") << u"ärger im"_s << QList<int>{4, 5};
    QTest::newRow("sigma, capital") << u"ΟΔΟΣ"_s << QList<int>{6};
    QTest::newRow("sigma, small") << u"οδοσ σοφ"_s << QList<int>{6};
    // The name's key is "οδοσ σοφιασ", with σ even at the end of a word. The query's ς is already
    // lower case and stays as it is, so the two differ.
    QTest::newRow("final sigma stays σ") << u"οδος"_s << QList<int>{};
    QTest::newRow("dotted capital I") << u"İstanbul"_s << QList<int>{7};
    // İ lower-cases to i followed by U+0307, so the key of row 7 starts with exactly this query.
    QTest::newRow("dotted i by its parts") << u"i\u0307s"_s << QList<int>{7};
    QTest::newRow("dotless of the capital") << u"STANBUL"_s << QList<int>{7, 8};
    // Row 7 is left out because U+0307 stands between its i and s.
    QTest::newRow("plain i") << u"istanbul"_s << QList<int>{8};
    QTest::newRow("Cyrillic capitals") << u"НОВОСТИ"_s << QList<int>{9, 10};
    QTest::newRow("Cyrillic, small") << u"новости с"_s << QList<int>{10};
    QTest::newRow("CJK") << u"電影"_s << QList<int>{11};
    QTest::newRow("full-width digits") << u"２４"_s << QList<int>{12};
    QTest::newRow("Kelvin sign is k") << u"k"_s << QList<int>{0, 1, 2, 3, 13};
    // ß is lower case already and is not expanded, so "strasse" does not occur in "straße".
    QTest::newRow("sharp s is not ss") << u"STRASSE"_s << QList<int>{};
    QTest::newRow("sharp s") << u"straße"_s << QList<int>{14};
    // The query's U+01C4 and the name's U+01C5 both lower-case to U+01C6.
    QTest::newRow("title-case digraph") << u"ǄEMAL"_s << QList<int>{15};
    // The query begins with the whole of row 0 in lower case, so a comparison that stopped at the
    // end of the name would wrongly match.
    QTest::newRow("query longer than every name")
        << u"sky sports news hd and much more"_s << QList<int>{};
    // Rows 17 and 18 read "abcd" when put end to end; a match that runs over the border between
    // two names must not count.
    QTest::newRow("never across two names") << u"bc"_s << QList<int>{};
    QTest::newRow("whole name") << u"AB"_s << QList<int>{17};
    QTest::newRow("nothing matches") << u"zzz"_s << QList<int>{};
}

void TestStreamItems::matchingRows() {
    QFETCH(QString, query);
    QFETCH(QList<int>, rows);
    const StreamItems items = listOfNames(trickyNames);
    // The table is held against the plain rule first, so a wrong expectation shows up here and not
    // as a failure of the search.
    QCOMPARE(rowsByThePlainRule(items, query), rows);
    QCOMPARE(rowsMatching(items, query), rows);
}

// Names of real providers, queries cut from their own names, in capitals and in pieces.
void TestStreamItems::matchingRowsOfRecordedLists() {
    int queries = 0;
    for (const auto& [file, type] : recordedLists()) {
        const StreamItems items =
            kevora::decodeStreamItems(kevora::JsonBody::fromUtf8(readFile(file)), type);
        // Every seventh row is sampled, as each query is compared over the whole list.
        for (std::size_t row = 0; row < items.size(); row += 7) {
            const QString name =
                QString::fromUtf8(items.name(row).data(), qsizetype(items.name(row).size()));
            // For "Sky News" the queries are "S", "Y N", "News" and the full name. With names of
            // one or two characters the second piece is empty and must select all rows.
            for (const QString& query :
                 {name.left(1), name.mid(2, 3).toUpper(), name.mid(name.size() / 2), name}) {
                QCOMPARE(rowsMatching(items, query), rowsByThePlainRule(items, query));
                ++queries;
            }
        }
    }
    // With four queries a row, this needs at least 101 sampled rows. Without it, an empty data
    // directory would pass with nothing compared.
    QVERIFY(queries > 400);
}

void TestStreamItems::rowsKeepEveryField() {
    // Covers the edges of the fields: a negative and the largest id, an empty name, and optional
    // fields that are absent in one row and an empty string in another.
    std::vector<StreamItem> items = {
        {-5, "Alpha", std::nullopt, "", "live", std::nullopt},
        {7, "", "", "12", "movie", "mkv"},
        {std::numeric_limits<std::int64_t>::max(), "Ünïcödé", "http://x/1.png", "12", "movie", ""},
        {0, "Gamma", "http://x/2.png", "9", "series", std::nullopt},
    };
    // Many categories and extensions, so that what items share is looked up, not just repeated.
    for (int i = 0; i < 500; ++i)
        items.push_back(
            {i, "Item " + std::to_string(i), "http://x/" + std::to_string(i),
             std::to_string(i % 97), i % 3 ? "movie" : "live",
             i % 5 ? std::optional<std::string>("e" + std::to_string(i % 11)) : std::nullopt});
    // The generated items start at row 4. For i = 12 the category is "12", shared with rows 1 and
    // 2, the type "live" and the extension "e1"; for i = 10 there is no extension.
    const StreamItems list = listOf(items);
    QCOMPARE(list.size(), items.size());
    QVERIFY(!list.empty());
    for (std::size_t row = 0; row < items.size(); ++row) {
        QCOMPARE(list[row], items[row]);
        QCOMPARE(list.id(row), items[row].id);
        QCOMPARE(std::string(list.name(row)), items[row].name);
        // Presence is compared by itself because an absent icon and an empty one must stay
        // different.
        QCOMPARE(list.icon(row).has_value(), items[row].icon.has_value());
        QCOMPARE(std::string(list.categoryId(row)), items[row].categoryId);
        QCOMPARE(std::string(list.type(row)), items[row].type);
        QCOMPARE(list.containerExtension(row).has_value(),
                 items[row].containerExtension.has_value());
        QCOMPARE(std::string(list.searchKey(row)), kevora::searchKeyOf(items[row].name));
    }
    QCOMPARE(list.front(), items.front());
    QCOMPARE(list.back(), items.back());
    // Walking the iterators must give the same items in the same order as access by row.
    std::vector<StreamItem> walked(list.begin(), list.end());
    QVERIFY(walked == items);

    const StreamItems copy = list;
    QCOMPARE(copy[2], items[2]);
    // A list made without a builder, and one from a builder that got no items, must both be empty,
    // and searching an empty list must find nothing.
    QVERIFY(StreamItems().empty());
    QVERIFY(kevora::matchingRows(StreamItems(), "a").empty());
    QVERIFY(listOf({}).empty());
}

// A decoded list holds exactly what the answer's items are.
void TestStreamItems::decodedListsKeepEveryField() {
    for (const auto& [file, type] : recordedLists()) {
        const kevora::JsonBody body = kevora::JsonBody::fromUtf8(readFile(file));
        const std::vector<StreamItem> expected = kevora::decodeStreams(body, type);
        const StreamItems list = kevora::decodeStreamItems(body, type);
        // A failed QCOMPARE leaves the test, so the loop below does not read rows that the list
        // lacks.
        QCOMPARE(list.size(), expected.size());
        for (std::size_t row = 0; row < expected.size(); ++row)
            QCOMPARE(list[row], expected[row]);
    }
}

// A section fetched category by category becomes one list in the categories' order.
void TestStreamItems::appendedListsMakeOneList() {
    std::vector<StreamItem> all;
    StreamItems::Builder merged;
    // One item goes in ahead of the first append, so the appended rows land at other positions
    // than they had in their own lists.
    merged.add({1, "Before", std::nullopt, "0", "live", std::nullopt});
    all.push_back({1, "Before", std::nullopt, "0", "live", std::nullopt});
    for (const auto& [file, type] : recordedLists()) {
        const kevora::JsonBody body = kevora::JsonBody::fromUtf8(readFile(file));
        const std::vector<StreamItem> items = kevora::decodeStreams(body, type);
        all.insert(all.end(), items.begin(), items.end());
        // The appended list is a temporary that is gone after this statement, while its rows are
        // read back later from the merged list.
        merged.append(kevora::decodeStreamItems(body, type));
    }
    // Appending an empty list must add no row and leave the builder fit for the add that follows.
    merged.append(StreamItems());
    merged.add({2, "After İ", "", "0", "live", "ts"});
    all.push_back({2, "After İ", "", "0", "live", "ts"});
    const StreamItems list = std::move(merged).finish();

    QCOMPARE(list.size(), all.size());
    // Built by adding the items singly, so the loop compares search keys that went through append
    // with keys made by add.
    const StreamItems expected = listOf(all);
    for (std::size_t row = 0; row < all.size(); ++row) {
        QCOMPARE(list[row], all[row]);
        QCOMPARE(list.searchKey(row), expected.searchKey(row));
    }
    // The last query is the lower-case form of "After İ", so it looks for the row added after all
    // the appends.
    for (const QString& query : {u"a"_s, u"SPORT"_s, u"uk: "_s, u"after i\u0307"_s})
        QCOMPARE(rowsMatching(list, query), rowsByThePlainRule(list, query));
}

// The tests need no application object, so this main creates none. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestStreamItems)
#include "stream_items_test.moc"
