/*
 * Feeds JSON bytes to the decoder behind categories, stream items and series details, and compares
 * what comes out. Most tests come in pairs: a slot ending in _data fills a table, and the slot of
 * the same name runs once per row, wrapping the row's JSON where needed, passing it through body()
 * and decoding it. Rows that must fail are gathered in failures(), which compares the kind of
 * failure instead of a value. The last tests decode recorded answers from disk, and the very last
 * skips itself when its folder is not there. The tests share no state, so a row can be added or
 * run alone.
 */
#include "core/catalogue/catalogue_decoder.h"
#include "core/json/json_text_form.h"
#include "support/decoding_failure.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using kevora::Category;
using kevora::Episode;
using kevora::JsonBody;
using kevora::SeriesInfo;
using kevora::StreamItem;

namespace kevora {

// Qt Test finds this overload through the argument's namespace when a QCOMPARE fails, so it has to
// stay in the namespace of StreamItem. Without it a failed row would not show the two items.
char* toString(const StreamItem& item) {
    // The id goes in first and takes %1; the five texts then fill %2 to %6 in one call. Filling
    // them together keeps a name that itself contains "%4" from being taken as a place marker. The
    // icon is quoted so that an empty one prints as "" and an absent one as none.
    const QString text =
        u"{id %1, name \"%2\", icon %3, categoryId \"%4\", type %5, extension %6}"_s.arg(item.id)
            .arg(QString::fromStdString(item.name),
                 item.icon ? u'"' + QString::fromStdString(*item.icon) + u'"' : u"none"_s,
                 QString::fromStdString(item.categoryId), QString::fromStdString(item.type),
                 item.containerExtension ? QString::fromStdString(*item.containerExtension)
                                         : u"none"_s);
    // Qt Test frees the returned text with delete[], which matches the new[] in qstrdup. The copy
    // is also needed because the UTF-8 temporary dies at the end of this statement.
    return qstrdup(text.toUtf8().constData());
}

// Season and number are turned into text first so that all five values can go into one arg() call,
// which leaves any percent signs in a title alone.
char* toString(const Episode& episode) {
    const QString text = u"{id \"%1\", title \"%2\", S%3 E%4, extension %5}"_s.arg(
        QString::fromStdString(episode.id), QString::fromStdString(episode.title),
        QString::number(episode.season), QString::number(episode.episodeNum),
        episode.containerExtension ? QString::fromStdString(*episode.containerExtension)
                                   : u"none"_s);
    return qstrdup(text.toUtf8().constData());
}

} // namespace kevora

// These declarations must stand outside every namespace and before the first addColumn or QFETCH
// that uses the type, because those need the meta type.
Q_DECLARE_METATYPE(kevora::StreamItem)
Q_DECLARE_METATYPE(std::vector<kevora::Episode>)

namespace {

// Reads the bytes as UTF-8, so decoded names outside ASCII can be compared with the u""_s texts in
// the tables.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Bytes that are not UTF-8 do not fail here: failures() calls this outside the checked call and
// still expects the "text" failure from the decoding that follows.
JsonBody body(const QByteArray& json) {
    return JsonBody::fromUtf8(json);
}

// Builds the expected item for a row. Leaving out the icon, or passing {}, means no icon at all,
// while "" means an icon that is present but empty; the comparison tells the two apart.
StreamItem live(std::int64_t id, std::string name, std::optional<std::string> icon = {},
                std::string categoryId = {}, std::optional<std::string> extension = {}) {
    // The order has to follow StreamItem: id, name, icon, category, type, extension. Category and
    // type are both plain strings, so swapping them would still compile.
    return {id,     std::move(name),     std::move(icon), std::move(categoryId),
            "live", std::move(extension)};
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // An unreadable recording ends the whole program here. Returning no bytes instead would show
    // up later as a misleading syntax failure of the decoder.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

} // namespace

// Qt Test runs these private slots in the order they are declared. A slot ending in _data is not a
// test itself but is called to fill the table for its partner, so the two names must match
// exactly.
class TestCatalogueDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decimalIntegers_data();
    void decimalIntegers();
    void realTextForms_data();
    void realTextForms();
    void category_data();
    void category();
    void streamItem_data();
    void streamItem();
    void keepsOrderAndType();
    void episodes_data();
    void episodes();
    void seriesDetails_data();
    void seriesDetails();
    void failures_data();
    void failures();
    void bodyEncodings();
    void recordedAnswers_data();
    void recordedAnswers();
    void fullRecordings();
};

// Rows that must not parse expect 0, because the test replaces a missing value by 0 before
// comparing.
void TestCatalogueDecoder::decimalIntegers_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<bool>("parses");
    QTest::newRow("digits") << "1234"_ba << qint64(1234) << true;
    QTest::newRow("blanks and plus") << " +12\t"_ba << qint64(12) << true;
    QTest::newRow("minus") << "-5"_ba << qint64(-5) << true;
    // The bytes are U+00A0 before the digit and U+3000 after it, so blanks beyond ASCII are
    // trimmed too. The literal is split before the 7 because a hexadecimal escape would otherwise
    // swallow that digit.
    QTest::newRow("no-break spaces") << "\xC2\xA0"
                                        "7\xE3\x80\x80"_ba
                                     << qint64(7) << true;
    QTest::newRow("largest") << "9223372036854775807"_ba << std::numeric_limits<qint64>::max()
                             << true;
    // Without its sign this number is one more than the largest 64-bit value, so a parser that
    // reads the digits first and negates afterwards would reject or overflow it.
    QTest::newRow("smallest") << "-9223372036854775808"_ba << std::numeric_limits<qint64>::min()
                              << true;
    // One past the largest value gives no value at all; it is neither wrapped round nor cut down
    // to the limit.
    QTest::newRow("beyond 64 bits") << "9223372036854775808"_ba << qint64(0) << false;
    QTest::newRow("letters") << "abc"_ba << qint64(0) << false;
    // A fraction is refused even when it is zero. The "real id" row of streamItem_data, where
    // 1234.0 becomes id 0, shows the same rule.
    QTest::newRow("real") << "1234.0"_ba << qint64(0) << false;
    QTest::newRow("hexadecimal") << "0x1A"_ba << qint64(0) << false;
    QTest::newRow("two signs") << "+-1"_ba << qint64(0) << false;
    QTest::newRow("sign alone") << "-"_ba << qint64(0) << false;
    QTest::newRow("inner blank") << "12 3"_ba << qint64(0) << false;
    QTest::newRow("empty") << ""_ba << qint64(0) << false;
}

void TestCatalogueDecoder::decimalIntegers() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, expected);
    QFETCH(bool, parses);
    const auto value = kevora::parseDecimalInteger(text.toStdString());
    // Presence is checked apart from the value, since value_or(0) alone could not tell a parsed 0
    // from a failure.
    QCOMPARE(value.has_value(), parses);
    QCOMPARE(qint64(value.value_or(0)), expected);
}

// The text of a real always has a decimal point, and an exponent has a sign and at least two
// digits: 1e21 becomes 1.0e+21 and 1.5e-7 becomes 1.5e-07. Category ids sent as reals are kept in
// this form, so a change here changes ids.
void TestCatalogueDecoder::realTextForms_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 1.0 << u"1.0"_s;
    QTest::newRow("half") << 0.5 << u"0.5"_s;
    // Negative zero equals zero as a number, so only the text can show that the sign is kept.
    QTest::newRow("negative zero") << -0.0 << u"-0.0"_s;
    // 0.1 has no exact double. The shortest digits that read back as the same double are wanted,
    // not the long expansion of the stored value.
    QTest::newRow("shortest round trip") << 0.1 << u"0.1"_s;
    QTest::newRow("hundred") << 100.0 << u"100.0"_s;
    QTest::newRow("large") << 1e21 << u"1.0e+21"_s;
    QTest::newRow("small") << 1.5e-7 << u"1.5e-07"_s;
}

void TestCatalogueDecoder::realTextForms() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(kevora::realTextForm(value)), expected);
}

// Each element is one category without the list around it. QString() stands for an empty name,
// since Qt compares a null text equal to an empty one.
void TestCatalogueDecoder::category_data() {
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("categoryId");
    QTest::addColumn<QString>("categoryName");
    QTest::newRow("strings") << R"({"category_id":"5","category_name":"News","parent_id":0})"_ba
                             << u"5"_s << u"News"_s;
    QTest::newRow("integer id") << R"({"category_id":5})"_ba << u"5"_s << QString();
    QTest::newRow("real id") << R"({"category_id":1.0})"_ba << u"1.0"_s << QString();
    QTest::newRow("boolean id") << R"({"category_id":true})"_ba << u"true"_s << QString();
    // This is 2^53 + 1, the first whole number a double cannot hold. Going through a double would
    // turn it into 9007199254740992 and so into another category's id.
    QTest::newRow("64-bit id") << R"({"category_id":9007199254740993})"_ba << u"9007199254740993"_s
                               << QString();
    QTest::newRow("unsigned 64-bit id")
        << R"({"category_id":18446744073709551615})"_ba << u"18446744073709551615"_s << QString();
    // Integers no 64-bit integer holds are read as reals rather than fail the whole list.
    QTest::newRow("id beyond 64 bits")
        << R"({"category_id":18446744073709551616})"_ba << u"18446744073709551616.0"_s << QString();
    // The 30 digits are rounded to the nearest double, and 17 significant digits are enough to
    // write it back.
    QTest::newRow("id of 30 digits") << R"({"category_id":123456789012345678901234567890})"_ba
                                     << u"1.2345678901234568e+29"_s << QString();
    // A value past the range of doubles becomes the finite double furthest out on its side, so the
    // id is still a number rather than an infinity.
    QTest::newRow("id beyond doubles")
        << R"({"category_id":-1e400})"_ba << u"-1.7976931348623157e+308"_s << QString();
    // A missing id becomes the text "null", while a missing name becomes empty. Stream items
    // differ: their null category is empty.
    QTest::newRow("missing id") << R"({"category_name":"A"})"_ba << u"null"_s << u"A"_s;
    QTest::newRow("null id and name")
        << R"({"category_id":null,"category_name":null})"_ba << u"null"_s << QString();
    // The last two escapes are a surrogate pair and have to be joined into one character before
    // the name is stored as UTF-8.
    QTest::newRow("escapes") << R"({"category_name":"Sport \/ \u00e9t\u00e9 \ud83d\ude00"})"_ba
                             << u"null"_s << u"Sport / été 😀"_s;
    QTest::newRow("UTF-8") << "{\"category_name\":\"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE\"}"_ba
                           << u"null"_s << u"Кино"_s;
    QTest::newRow("escaped key") << R"({"category\u005fname":"X"})"_ba << u"null"_s << u"X"_s;
    // When a member is repeated, the last value wins.
    QTest::newRow("repeated member")
        << R"({"category_id":"1","category_id":"2"})"_ba << u"2"_s << QString();
}

void TestCatalogueDecoder::category() {
    QFETCH(QByteArray, element);
    QFETCH(QString, categoryId);
    QFETCH(QString, categoryName);
    const std::vector<Category> categories = kevora::decodeCategories(body('[' + element + ']'));
    // A failed QCOMPARE leaves the function, which keeps the [0] below from reading an empty list.
    QCOMPARE(categories.size(), std::size_t(1));
    QCOMPARE(q(categories[0].categoryId), categoryId);
    QCOMPARE(q(categories[0].categoryName), categoryName);
}

// The id comes from stream_id, or from series_id when stream_id is missing or null. An id that is
// present but is no 64-bit integer gives 0 rather than a failure, so one odd entry does not cost
// the whole list.
void TestCatalogueDecoder::streamItem_data() {
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<StreamItem>("expected");
    QTest::newRow("numeric id") << R"({"stream_id":1234,"name":"A"})"_ba << live(1234, "A");
    QTest::newRow("id as text") << R"({"stream_id":"1234","name":"A"})"_ba << live(1234, "A");
    // The text "abc" is present, so series_id 9 is not consulted and the id is 0.
    QTest::newRow("id of letters, no fallback")
        << R"({"stream_id":"abc","series_id":9,"name":"A"})"_ba << live(0, "A");
    QTest::newRow("null id falls back")
        << R"({"stream_id":null,"series_id":"77"})"_ba << live(77, "");
    QTest::newRow("no id") << R"({"name":"A"})"_ba << live(0, "A");
    QTest::newRow("real id") << R"({"stream_id":1234.0})"_ba << live(0, "");
    QTest::newRow("largest id") << R"({"stream_id":9223372036854775807})"_ba
                                << live(std::numeric_limits<qint64>::max(), "");
    QTest::newRow("smallest id") << R"({"stream_id":-9223372036854775808})"_ba
                                 << live(std::numeric_limits<qint64>::min(), "");
    QTest::newRow("id beyond signed 64 bits")
        << R"({"stream_id":9223372036854775808})"_ba << live(0, "");
    QTest::newRow("id beyond unsigned 64 bits")
        << R"({"stream_id":18446744073709551616,"name":"A"})"_ba << live(0, "A");
    QTest::newRow("id far beyond 64 bits, negative")
        << R"({"stream_id":-123456789012345678901234567890,"name":"A"})"_ba << live(0, "A");
    // Over-wide numbers are tolerated in members that are not read, but the same digits inside a
    // text must come through unchanged. The first text ends in an escaped backslash: taking the
    // quote after it as escaped would misplace the end of the text.
    QTest::newRow("wide integers elsewhere, digits in texts untouched")
        << R"({"num":[1e400,-99999999999999999999,"18446744073709551616\\"],)"
           R"("name":"18446744073709551616","stream_id":"-99999999999999999999"})"_ba
        << live(0, "18446744073709551616");
    QTest::newRow("id with blanks") << R"({"stream_id":" 42 "})"_ba << live(42, "");
    QTest::newRow("series with cover")
        << R"({"series_id":3,"name":"Criminal Minds","cover":"http:\/\/x\/c.jpg"})"_ba
        << live(3, "Criminal Minds", "http://x/c.jpg");
    QTest::newRow("title when no name") << R"({"title":"T"})"_ba << live(0, "T");
    QTest::newRow("title when name null") << R"({"name":null,"title":"T"})"_ba << live(0, "T");
    // The title is looked at only when there is no name, so its wrong type does no harm here. In
    // failures_data the same title 5 beside a null name is a shape failure.
    QTest::newRow("unused title of another type") << R"({"title":5,"name":"A"})"_ba << live(0, "A");
    // An empty icon counts as given and keeps the cover from being used; only a null or missing
    // one falls back to it, as the next row shows.
    QTest::newRow("empty icon stays") << R"({"stream_icon":"","cover":"c"})"_ba << live(0, "", "");
    QTest::newRow("null icon takes cover")
        << R"({"stream_icon":null,"cover":"c"})"_ba << live(0, "", "c");
    QTest::newRow("no icon") << R"({"stream_icon":null})"_ba << live(0, "");
    QTest::newRow("category text") << R"({"category_id":"7"})"_ba << live(0, "", {}, "7");
    QTest::newRow("category number") << R"({"category_id":7})"_ba << live(0, "", {}, "7");
    QTest::newRow("null category") << R"({"category_id":null})"_ba << live(0, "");
    QTest::newRow("extension") << R"({"container_extension":"mkv"})"_ba
                               << live(0, "", {}, {}, "mkv");
    QTest::newRow("unread members of every kind")
        << R"({"num":1,"name":"A","rating":"n/A","rating_5based":3.5,"tv_archive":false,)"
           R"("epg_channel_id":null,"backdrop_path":["a",{"b":[]}],"extra":{"x":1e3}})"_ba
        << live(0, "A");
}

void TestCatalogueDecoder::streamItem() {
    QFETCH(QByteArray, element);
    QFETCH(StreamItem, expected);
    const std::vector<StreamItem> items = kevora::decodeStreams(body('[' + element + ']'), "live");
    QCOMPARE(items.size(), std::size_t(1));
    QCOMPARE(items[0], expected);
}

void TestCatalogueDecoder::keepsOrderAndType() {
    const auto items = kevora::decodeStreams(
        body(R"([{"stream_id":3,"name":"C"},{"stream_id":1,"name":"A"},{"stream_id":2}])"),
        "movie");
    QCOMPARE(items.size(), std::size_t(3));
    QCOMPARE(qint64(items[0].id), 3);
    QCOMPARE(qint64(items[1].id), 1);
    QCOMPARE(qint64(items[2].id), 2);
    // The type is the caller's argument, as the JSON here has no such member.
    for (const StreamItem& item : items)
        QCOMPARE(q(item.type), u"movie"_s);
    QVERIFY(kevora::decodeStreams(body("[]"), "live").empty());
    QVERIFY(kevora::decodeCategories(body(" [ ] ")).empty());
}

// The expected values are id, title, season, number and extension. The season is taken from the
// key of the episodes object, and a missing title is made from the number.
void TestCatalogueDecoder::episodes_data() {
    QTest::addColumn<QByteArray>("episodesJson");
    QTest::addColumn<std::vector<Episode>>("expected");
    QTest::newRow("sorted by season, then number")
        << R"({"2":[{"id":"23","episode_num":3},{"id":"21","episode_num":1}],)"
           R"("1":[{"id":"12","episode_num":2},{"id":"11","episode_num":1}]})"_ba
        << std::vector<Episode>{{"11", "Episode 1", 1, 1, {}},
                                {"12", "Episode 2", 1, 2, {}},
                                {"21", "Episode 1", 2, 1, {}},
                                {"23", "Episode 3", 2, 3, {}}};
    // A key that is no number becomes season 0, which sorts before season 1.
    QTest::newRow("season of letters comes first")
        << R"({"1":[{"id":"a","episode_num":1}],"specials":[{"id":"s","episode_num":1}]})"_ba
        << std::vector<Episode>{{"s", "Episode 1", 0, 1, {}}, {"a", "Episode 1", 1, 1, {}}};
    // Both are season 1, number 1, once as a number and once as text, so the sort has to be stable
    // to keep x before y.
    QTest::newRow("equal episodes keep their order")
        << R"({"1":[{"id":"x","episode_num":1},{"id":"y","episode_num":"1"}]})"_ba
        << std::vector<Episode>{{"x", "Episode 1", 1, 1, {}}, {"y", "Episode 1", 1, 1, {}}};
    // The season 9 inside the episode is ignored in favour of the key "1". The numeric id becomes
    // text, and the number sent as text becomes 7.
    QTest::newRow("members read")
        << R"({"1":[{"id":123,"title":"Pilot","episode_num":"7","container_extension":"mkv",)"
           R"("season":9,"info":{"duration":"00:42:00"}}]})"_ba
        << std::vector<Episode>{{"123", "Pilot", 1, 7, "mkv"}};
    QTest::newRow("missing members")
        << R"({"1":[{}]})"_ba << std::vector<Episode>{{"null", "Episode null", 1, 0, {}}};
    // The made-up title uses the number's text as it was sent, while the number itself falls back
    // to 0.
    QTest::newRow("number not an integer")
        << R"({"1":[{"id":"e","episode_num":"seven"}]})"_ba
        << std::vector<Episode>{{"e", "Episode seven", 1, 0, {}}};
    QTest::newRow("empty object") << "{}"_ba << std::vector<Episode>{};
    // Only an empty list may stand in for the object; a list with anything in it is a shape
    // failure in failures_data.
    QTest::newRow("empty list, as PHP sends an empty map") << "[]"_ba << std::vector<Episode>{};
    QTest::newRow("null") << "null"_ba << std::vector<Episode>{};
}

void TestCatalogueDecoder::episodes() {
    QFETCH(QByteArray, episodesJson);
    QFETCH(std::vector<Episode>, expected);
    const SeriesInfo series =
        kevora::decodeSeriesInfo(body(R"({"info":{"name":"S"},"episodes":)" + episodesJson + '}'));
    QCOMPARE(series.episodes, expected);
}

void TestCatalogueDecoder::seriesDetails_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QString>("plot");
    QTest::addColumn<int>("episodeCount");
    // Marks an absent cover or plot in the table, so that an absent text cannot pass for an empty
    // one. The name has no such state and is simply empty when missing.
    const QString none = u"<none>"_s;
    QTest::newRow("full")
        << R"({"seasons":[],"info":{"name":"Power","cover":"c.jpg","plot":"P","genre":"Drama"},)"
           R"("episodes":{"1":[{"id":"1"}]}})"_ba
        << u"Power"_s << u"c.jpg"_s << u"P"_s << 1;
    QTest::newRow("no info") << R"({"episodes":{"1":[{"id":"1"}]}})"_ba << QString() << none << none
                             << 1;
    QTest::newRow("null info") << R"({"info":null})"_ba << QString() << none << none << 0;
    QTest::newRow("info as empty list")
        << R"({"info":[],"episodes":[]})"_ba << QString() << none << none << 0;
    QTest::newRow("null members") << R"({"info":{"name":null,"cover":null,"plot":null}})"_ba
                                  << QString() << none << none << 0;
    QTest::newRow("answer as empty list") << "[]"_ba << QString() << none << none << 0;
    QTest::newRow("episodes after info")
        << R"({"episodes":{},"info":{"name":"N"}})"_ba << u"N"_s << none << none << 0;
}

void TestCatalogueDecoder::seriesDetails() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, name);
    QFETCH(QString, cover);
    QFETCH(QString, plot);
    QFETCH(int, episodeCount);
    const SeriesInfo series = kevora::decodeSeriesInfo(body(answer));
    const auto orNone = [](const std::optional<std::string>& text) {
        return text ? QString::fromStdString(*text) : u"<none>"_s;
    };
    QCOMPARE(q(series.name), name);
    QCOMPARE(orNone(series.cover), cover);
    QCOMPARE(orNone(series.plot), plot);
    QCOMPARE(int(series.episodes.size()), episodeCount);
}

// The first column picks the decoder. The last is the kind of failure: "shape" for valid JSON of
// the wrong structure, "syntax" for what is not JSON, "text" for bytes in the wrong encoding.
void TestCatalogueDecoder::failures_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("failure");
    // Wrong shapes.
    QTest::newRow("categories: object") << u"categories"_s << "{}"_ba << u"shape"_s;
    QTest::newRow("categories: number element") << u"categories"_s << "[{},1]"_ba << u"shape"_s;
    QTest::newRow("categories: numeric name")
        << u"categories"_s << R"([{"category_name":5}])"_ba << u"shape"_s;
    QTest::newRow("categories: object id")
        << u"categories"_s << R"([{"category_id":{}}])"_ba << u"shape"_s;
    QTest::newRow("streams: object") << u"streams"_s << R"({"stream_id":1})"_ba << u"shape"_s;
    QTest::newRow("streams: text") << u"streams"_s << R"("abc")"_ba << u"shape"_s;
    QTest::newRow("streams: null") << u"streams"_s << "null"_ba << u"shape"_s;
    QTest::newRow("streams: list element") << u"streams"_s << "[[]]"_ba << u"shape"_s;
    QTest::newRow("streams: numeric name") << u"streams"_s << R"([{"name":5}])"_ba << u"shape"_s;
    QTest::newRow("streams: numeric title")
        << u"streams"_s << R"([{"name":null,"title":5}])"_ba << u"shape"_s;
    QTest::newRow("streams: numeric icon")
        << u"streams"_s << R"([{"stream_icon":1}])"_ba << u"shape"_s;
    QTest::newRow("streams: numeric cover")
        << u"streams"_s << R"([{"cover":true}])"_ba << u"shape"_s;
    QTest::newRow("streams: numeric extension")
        << u"streams"_s << R"([{"container_extension":4}])"_ba << u"shape"_s;
    // One bad element fails the whole answer; the two good items before it are not returned.
    QTest::newRow("streams: bad element after good ones")
        << u"streams"_s << R"([{"stream_id":1},{"stream_id":2},"x"])"_ba << u"shape"_s;
    QTest::newRow("series: list answer") << u"series"_s << R"([{"info":{}}])"_ba << u"shape"_s;
    QTest::newRow("series: text answer") << u"series"_s << R"("x")"_ba << u"shape"_s;
    QTest::newRow("series: non-empty list of episodes")
        << u"series"_s << R"({"episodes":[[{"id":1}]]})"_ba << u"shape"_s;
    QTest::newRow("series: info text") << u"series"_s << R"({"info":"x"})"_ba << u"shape"_s;
    QTest::newRow("series: season not a list")
        << u"series"_s << R"({"episodes":{"1":{"id":1}}})"_ba << u"shape"_s;
    // A null season fails, although null in place of the whole episodes object gives an empty
    // list.
    QTest::newRow("series: null season")
        << u"series"_s << R"({"episodes":{"1":null}})"_ba << u"shape"_s;
    QTest::newRow("series: episode not an object")
        << u"series"_s << R"({"episodes":{"1":[1]}})"_ba << u"shape"_s;
    QTest::newRow("series: numeric title")
        << u"series"_s << R"({"episodes":{"1":[{"title":1}]}})"_ba << u"shape"_s;
    QTest::newRow("series: numeric name")
        << u"series"_s << R"({"info":{"name":1}})"_ba << u"shape"_s;
    QTest::newRow("series: list plot") << u"series"_s << R"({"info":{"plot":[]}})"_ba << u"shape"_s;
    // Not JSON, also where a wrong shape is met first.
    QTest::newRow("empty body") << u"streams"_s << ""_ba << u"syntax"_s;
    QTest::newRow("blank body") << u"categories"_s << " \n"_ba << u"syntax"_s;
    QTest::newRow("HTML page") << u"streams"_s << "<html><body>Error</body></html>"_ba
                               << u"syntax"_s;
    QTest::newRow("trailing comma") << u"streams"_s << R"([{"stream_id":1},])"_ba << u"syntax"_s;
    QTest::newRow("trailing text") << u"streams"_s << "[] []"_ba << u"syntax"_s;
    QTest::newRow("trailing bracket") << u"categories"_s << "[]]"_ba << u"syntax"_s;
    QTest::newRow("cut short") << u"streams"_s << R"([{"stream_id":1},{"stream)"_ba << u"syntax"_s;
    // Members the decoder has no use for must still be valid JSON; skipping them unchecked would
    // let this row pass.
    QTest::newRow("bad literal in an unread member")
        << u"streams"_s << R"([{"stream_id":1,"tv_archive":tru}])"_ba << u"syntax"_s;
    QTest::newRow("bad number in an unread member")
        << u"streams"_s << R"([{"num":01}])"_ba << u"syntax"_s;
    QTest::newRow("bad escape in an unread member")
        << u"streams"_s << R"([{"plot":"\x"}])"_ba << u"syntax"_s;
    QTest::newRow("bad nesting in an unread member")
        << u"streams"_s << R"([{"backdrop_path":[1}}])"_ba << u"syntax"_s;
    // The object is already the wrong shape for a list, yet the broken literal further on decides
    // the result. A wrong shape can therefore be reported only after the rest of the body has been
    // checked.
    QTest::newRow("shape error before a syntax error")
        << u"streams"_s << R"({"a":1,"b":nul})"_ba << u"syntax"_s;
    QTest::newRow("series: syntax error after a bad info")
        << u"series"_s << R"({"info":"x","episodes":{"1":[}})"_ba << u"syntax"_s;
    QTest::newRow("unescaped control character")
        << u"categories"_s << "[{\"category_name\":\"a\x01\"}]"_ba << u"syntax"_s;
    // The 5000 nested lists are well formed, so it is the depth that is refused, and it is
    // reported as a syntax failure rather than a shape one.
    QTest::newRow("too deep") << u"streams"_s << QByteArray(5000, '[') + QByteArray(5000, ']')
                              << u"syntax"_s;
    // Bytes that are not UTF-8.
    QTest::newRow("Latin-1 byte") << u"categories"_s << "[{\"category_name\":\"caf\xE9\"}]"_ba
                                  << u"text"_s;
    // C0 AF is a two-byte spelling of the slash, which UTF-8 forbids because one byte is enough.
    QTest::newRow("overlong encoding")
        << u"streams"_s << "[{\"name\":\"\xC0\xAF\"}]"_ba << u"text"_s;
    // ED A0 80 would be U+D800, half of a surrogate pair, which UTF-8 may not encode.
    QTest::newRow("encoded surrogate")
        << u"streams"_s << "[{\"name\":\"\xED\xA0\x80\"}]"_ba << u"text"_s;
}

void TestCatalogueDecoder::failures() {
    QFETCH(QString, call);
    QFETCH(QByteArray, answer);
    QFETCH(QString, failure);
    const JsonBody json = body(answer);
    // Any text other than these two names leads to decodeSeriesInfo, so a new row has to spell the
    // call exactly as the rows above do.
    if (call == u"categories")
        QCOMPARE(kevora::test::decodingFailure([&] { kevora::decodeCategories(json); }), failure);
    else if (call == u"streams")
        QCOMPARE(kevora::test::decodingFailure([&] { kevora::decodeStreams(json, "live"); }),
                 failure);
    else
        QCOMPARE(kevora::test::decodingFailure([&] { kevora::decodeSeriesInfo(json); }), failure);
}

void TestCatalogueDecoder::bodyEncodings() {
    // A byte-order mark before UTF-8 JSON is skipped.
    const auto marked = kevora::decodeCategories(body("\xEF\xBB\xBF[{\"category_name\":\"A\"}]"));
    QCOMPARE(marked.size(), std::size_t(1));
    QCOMPARE(q(marked[0].categoryName), u"A"_s);

    // ISO-8859-1 becomes UTF-8; every byte is a character.
    const auto latin1 =
        kevora::decodeCategories(JsonBody::fromLatin1("[{\"category_name\":\"caf\xE9 \xFF\"}]"));
    QCOMPARE(q(latin1[0].categoryName), u"café ÿ"_s);

    // US-ASCII takes only bytes below 128.
    QCOMPARE(kevora::test::decodingFailure(
                 [] { JsonBody::fromAscii("[{\"category_name\":\"caf\xE9\"}]"); }),
             u"text"_s);
    // fromAscii checks its bytes when the body is made, as the failing case above shows without
    // decoding anything.
    QCOMPARE(q(kevora::decodeCategories(JsonBody::fromAscii("[{\"category_name\":\"B\"}]"))[0]
                   .categoryName),
             u"B"_s);

    // A body that shares its bytes and has no room left after them still decodes.
    QByteArray exact = "[{\"category_name\":\"C\"}]"_ba;
    // Drops the spare capacity, so that no unused bytes follow the closing bracket. The copy below
    // then shares this tight buffer.
    exact.squeeze();
    const QByteArray shared = exact;
    QCOMPARE(q(kevora::decodeCategories(JsonBody::fromUtf8(shared))[0].categoryName), u"C"_s);
    QCOMPARE(exact, shared);
}

// The folder comes from a macro that has to be a string literal, as QStringLiteral accepts nothing
// else. Each row fixes the number of items and the whole first item, so lost entries and misread
// members both show.
void TestCatalogueDecoder::recordedAnswers_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<StreamItem>("first");
    const QString data = QStringLiteral(KEVORA_TEST_DATA) + u"/recorded/"_s;
    QTest::newRow("eternal live") << data + u"eternal/get_live_streams.json"_s << 88
                                  << live(21467, "24/7 COPS (ETV)", "", "34");
    QTest::newRow("hellraiser live") << data + u"hellraiser/get_live_streams.json"_s << 146
                                     << live(112233, "UK: BBC Red Button 1 (SG)", "", "36");
    QTest::newRow("iris live") << data + u"iris/get_live_streams.json"_s << 221
                               << live(303879, "VIP Sky Sports News FHD",
                                       "http://picon.helixhosting.ninja/30950.png", "7723");
    QTest::newRow("tnt live") << data + u"tnt/get_live_streams.json"_s << 104
                              << live(22375,
                                      "EVENT 1: UFC FIGHT NIGHT 135 EARLY PRELIMS 8/25 6:30PM EST",
                                      "https://i.imgur.com/ZmsN1PN.jpg", "6");
}

void TestCatalogueDecoder::recordedAnswers() {
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(StreamItem, first);
    const std::vector<StreamItem> items = kevora::decodeStreams(body(readFile(file)), "live");
    // The count also guards front() below, which must not be called on an empty list.
    QCOMPARE(int(items.size()), count);
    QCOMPARE(items.front(), first);
}

// Every recorded answer of every provider decodes whole, when the full recordings are at hand.
void TestCatalogueDecoder::fullRecordings() {
    const QString folder = QStringLiteral(KEVORA_RECORDED_ANSWERS);
    // An empty path makes QDir stand for the working directory, which exists, so the test below
    // has to check the folder's name as well as exists().
    const QDir root(folder);
    if (folder.isEmpty() || !root.exists())
        QSKIP("The full recordings are not at hand.");
    // Only live and film counts are fixed. The series and category files just have to decode
    // without a failure.
    struct Expected {
        const char* provider;
        int liveCount;
        int vodCount;
    };
    for (const Expected& expected : {Expected{"eternal", 2607, 0}, Expected{"hellraiser", 4950, 1},
                                     Expected{"iris", 8623, 360}, Expected{"tnt", 3462, 1669}}) {
        const QDir dir(root.filePath(QString::fromLatin1(expected.provider)));
        // readFile ends the program when a file is missing, so once the root folder exists, each
        // provider's folder must hold all six files read in this loop.
        const auto read = [&](const char* name) {
            return body(readFile(dir.filePath(QString::fromLatin1(name))));
        };
        QCOMPARE(int(kevora::decodeStreams(read("get_live_streams.json"), "live").size()),
                 expected.liveCount);
        QCOMPARE(int(kevora::decodeStreams(read("get_vod_streams.json"), "movie").size()),
                 expected.vodCount);
        kevora::decodeStreams(read("get_series.json"), "series");
        for (const char* name :
             {"get_live_categories.json", "get_vod_categories.json", "get_series_categories.json"})
            kevora::decodeCategories(read(name));
    }
    // 288 channels of this provider have a null category.
    const auto hellraiser = kevora::decodeStreams(
        body(readFile(root.filePath(u"hellraiser/get_live_streams.json"_s))), "live");
    // A null category is decoded as an empty text, which is why counting empty ones finds these
    // channels.
    QCOMPARE(int(std::count_if(hellraiser.begin(), hellraiser.end(),
                               [](const StreamItem& item) { return item.categoryId.empty(); })),
             288);
}

// No application object is created, as nothing here needs an event loop. A test that does would
// need another main macro.
QTEST_APPLESS_MAIN(TestCatalogueDecoder)
#include "catalogue_decoder_test.moc"
