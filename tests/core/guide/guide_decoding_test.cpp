/*
 * Checks how programme-guide answers are read, from single texts up to whole listings. The table
 * tests come in pairs: a _data slot fills the rows and its partner runs once per row. JSON bytes
 * go through decode(), which parses them and builds the EpgEntry list, and the checks compare its
 * titles, its instants in microseconds since 1970 and the clock texts made from them. The tests
 * hand nothing to one another, but they share the time zone of the process, which initTestCase
 * looks at before the rest run.
 */
#include "core/guide/base64_text.h"
#include "core/guide/guide_time.h"
#include "core/guide/short_epg_decoder.h"
#include "support/decoding_failure.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using kevora::EpgEntry;
using kevora::GuideTime;
using kevora::JsonBody;

namespace {

// fromStdString takes the bytes as UTF-8, so a decoded title with accents compares equal to its
// UTF-16 literal and stays legible in a failure message.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Expected instant for a wall-clock reading in the zone of the process. Qt counts milliseconds,
// hence the factor 1000. Under New York time, 2024-03-01 20:15 is the instant 2024-03-02 01:15
// UTC. Parts below a second cannot be passed in; rows that need them add microseconds to the
// result.
qint64 localMicros(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime)
               .toMSecsSinceEpoch() *
           1000;
}

// The same for a reading in UTC, so the result does not depend on the process zone. Rows with an
// offset convert by hand: 20:15 at +01:00 is passed as 19:15.
qint64 utcMicros(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC)
               .toMSecsSinceEpoch() *
           1000;
}

// Covers both steps, reading the bytes as JSON and decoding the listing, so an exception from
// either one reaches the caller. listingFailures depends on that.
std::vector<EpgEntry> decode(const QByteArray& json) {
    return kevora::decodeShortEpg(JsonBody::fromUtf8(json));
}

} // namespace

// Qt Test finds the slots by name: X_data runs first and X then runs once for each row. Renaming
// one half of a pair cuts the test off from its table, and QFETCH names must match the column
// names.
class TestGuideDecoding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void base64_data();
    void base64();
    void base64DecidedPerAnswer_data();
    void base64DecidedPerAnswer();
    void guideTime_data();
    void guideTime();
    void shownHourFollowsTheZone();
    void serverInAnotherZone_data();
    void serverInAnotherZone();
    void clockText_data();
    void clockText();
    void isNow_data();
    void isNow();
    void listings_data();
    void listings();
    void entryMembers();
    void listingFailures_data();
    void listingFailures();
};

// A failure here keeps the other tests from running. The check only asks for some offset from UTC;
// the fixed hours in serverInAnotherZone_data and clockText_data need New York itself, five hours
// behind UTC in March and four in July.
void TestGuideDecoding::initTestCase() {
    // Local and UTC readings differ only away from UTC; the test runs under a fixed zone.
    QVERIFY2(QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::LocalTime).offsetFromUtc() != 0,
             "set TZ to a zone away from UTC");
}

// Rows with valid set to false leave bytes empty, because base64() compares the bytes only when a
// value is expected.
void TestGuideDecoding::base64_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("two padding") << "SGk="_ba
                                 << "Hi"_ba << true;
    QTest::newRow("one padding") << "SGVsbG8="_ba
                                 << "Hello"_ba << true;
    QTest::newRow("no padding needed") << "SGVsbG8h"_ba
                                       << "Hello!"_ba << true;
    // Both alphabets are accepted. '-' or '+' is 62, '_' or '/' is 63 and '8' is 60, so the bits
    // 111110 111111 111100 give FB FF and two spare zero bits.
    QTest::newRow("URL alphabet") << "-_8="_ba
                                  << "\xFB\xFF"_ba << true;
    QTest::newRow("standard alphabet") << "+/8="_ba
                                       << "\xFB\xFF"_ba << true;
    // The three characters carry all the bits of "Hi", yet the text is refused: padding up to a
    // multiple of four is required.
    QTest::newRow("missing padding") << "SGk"_ba
                                     << ""_ba << false;
    QTest::newRow("blank inside") << "SG k="_ba
                                  << ""_ba << false;
    QTest::newRow("line break") << "SGVs\nbG8="_ba
                                << ""_ba << false;
    // A single character holds six bits, too few for one byte, so no padding can complete it.
    QTest::newRow("three padding") << "S==="_ba
                                   << ""_ba << false;
    // Two complete encodings joined together. The length of eight is a multiple of four, so a
    // check of the length alone would let this through.
    QTest::newRow("padding inside") << "SG==SGk="_ba
                                    << ""_ba << false;
    QTest::newRow("padding first") << "=SGk"_ba
                                   << ""_ba << false;
    QTest::newRow("other character") << "SGk*"_ba
                                     << ""_ba << false;
}

void TestGuideDecoding::base64() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    const auto decoded = kevora::decodeBase64(text.toStdString());
    // QCOMPARE leaves the function on a mismatch, so the dereference below is reached only when
    // there is a value.
    QCOMPARE(decoded.has_value(), valid);
    if (valid)
        QCOMPARE(QByteArray::fromStdString(*decoded), bytes);
}

// The choice is made once for the whole answer, over titles and descriptions together: they are
// decoded only if all the non-empty ones turn out to be Base64 of readable text. Judged alone, a
// plain "Kids" would pass as Base64 and be shown as "*'l"; a neighbour that cannot be Base64 saves
// it.
void TestGuideDecoding::base64DecidedPerAnswer_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("all Base64")
        << R"([{"title":"TmV3cyDDoCBsYSB1bmU=","description":"QSBkYXkgaW4gdGhlIGxpZmU="},)"
           R"({"title":"S2lkcw==","description":""},{"title":"RmlsbQ=="}])"_ba
        << QStringList{u"News à la une"_s, u"Kids"_s, u"Film"_s}
        << QStringList{u"A day in the life"_s, QString(), QString()};
    // The blanks in the descriptions rule out Base64, which keeps the four-letter titles as they
    // are.
    QTest::newRow("plain, with four-letter titles")
        << R"([{"title":"Kids","description":"Cartoons all morning"},)"
           R"({"title":"Film","description":"Late movie"}])"_ba
        << QStringList{u"Kids"_s, u"Film"_s}
        << QStringList{u"Cartoons all morning"_s, u"Late movie"_s};
    QTest::newRow("plain titles only")
        << R"([{"title":"Kids"},{"title":"Film"},{"title":"News at six"}])"_ba
        << QStringList{u"Kids"_s, u"Film"_s, u"News at six"_s}
        << QStringList{QString(), QString(), QString()};
    // Alone, "Film" is valid Base64 of valid UTF-8, but of a control character and ")f".
    QTest::newRow("one plain four-letter title alone")
        << R"([{"title":"Film"}])"_ba << QStringList{u"Film"_s} << QStringList{QString()};
    // Line feed and tab are control characters too, but ones that occur in real text, so they do
    // not count against Base64. "QQlC" is the bytes 41 09 42.
    QTest::newRow("Base64 of text with line breaks")
        << R"([{"title":"T25lCnR3bw==","description":"QQlC"}])"_ba << QStringList{u"One\ntwo"_s}
        << QStringList{u"A\tB"_s};
    // One description with blanks is enough to leave the other three texts encoded, in both
    // entries.
    QTest::newRow("one plain description among Base64")
        << R"([{"title":"TmV3cw==","description":"QSBkYXk="},)"
           R"({"title":"U3BvcnQ=","description":"Live from the stadium"}])"_ba
        << QStringList{u"TmV3cw=="_s, u"U3BvcnQ="_s}
        << QStringList{u"QSBkYXk="_s, u"Live from the stadium"_s};
    // "wK8=" decodes to C0 AF, and C0 cannot occur in UTF-8. The first title would decode well but
    // stays as sent.
    QTest::newRow("Base64 of bytes that are not UTF-8")
        << R"([{"title":"TmV3cw=="},{"title":"wK8="}])"_ba << QStringList{u"TmV3cw=="_s, u"wK8="_s}
        << QStringList{QString(), QString()};
    // The number is taken as the text "1234" and takes part in the decision. As Base64 it gives D7
    // 6D F8, where D7 lacks its continuation byte, so nothing in the answer is decoded.
    QTest::newRow("a number that is Base64 of no text")
        << R"([{"title":"TmV3cw=="},{"title":1234}])"_ba << QStringList{u"TmV3cw=="_s, u"1234"_s}
        << QStringList{QString(), QString()};
    // Null and absent members both become empty texts, and an object without members still yields
    // an entry.
    QTest::newRow("empty and missing texts")
        << R"([{"title":"","description":null},{}])"_ba << QStringList{QString(), QString()}
        << QStringList{QString(), QString()};
}

void TestGuideDecoding::base64DecidedPerAnswer() {
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, descriptions);
    QStringList shownTitles;
    QStringList shownDescriptions;
    // Collecting the texts in list order lets the two comparisons below also catch a missing,
    // extra or misplaced entry.
    for (const EpgEntry& entry : decode(answer)) {
        shownTitles << q(entry.title);
        shownDescriptions << q(entry.description);
    }
    QCOMPARE(shownTitles, titles);
    QCOMPARE(shownDescriptions, descriptions);
}

// A text without a zone is a local reading with isUtc false; one with Z or an offset is turned
// into UTC with isUtc true. Bare integers are seconds since 1970 and also carry isUtc false.
// Unreadable rows hold placeholders in the last two columns, which guideTime() does not compare.
void TestGuideDecoding::guideTime_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("micros");
    QTest::addColumn<bool>("isUtc");
    QTest::newRow("blank, no zone")
        << "2024-03-01 20:15:00"_ba << true << localMicros(2024, 3, 1, 20, 15) << false;
    QTest::newRow("blank, Z") << "2024-03-01 20:15:00Z"_ba << true << utcMicros(2024, 3, 1, 20, 15)
                              << true;
    QTest::newRow("T and offset") << "2024-03-01T20:15:00+01:00"_ba << true
                                  << utcMicros(2024, 3, 1, 19, 15) << true;
    // An offset behind UTC is added to reach UTC: 20:15 plus 1:30 is 21:45.
    QTest::newRow("offset without colon")
        << "2024-03-01T20:15:00-0130"_ba << true << utcMicros(2024, 3, 1, 21, 45) << true;
    QTest::newRow("offset of hours")
        << "2024-03-01T20:15+02"_ba << true << utcMicros(2024, 3, 1, 18, 15) << true;
    QTest::newRow("blank before zone")
        << "2024-03-01 20:15:00 +0000"_ba << true << utcMicros(2024, 3, 1, 20, 15) << true;
    // Digits past the sixth are cut off, not rounded: .123456789 becomes 123456 microseconds,
    // where rounding would give 123457.
    QTest::newRow("fraction") << "2024-03-01T20:15:00.123456789Z"_ba << true
                              << utcMicros(2024, 3, 1, 20, 15) + 123456 << true;
    QTest::newRow("comma fraction")
        << "2024-03-01T20:15:00,5Z"_ba << true << utcMicros(2024, 3, 1, 20, 15) + 500000 << true;
    QTest::newRow("hours only") << "2024-03-01T20"_ba << true << localMicros(2024, 3, 1, 20, 0)
                                << false;
    QTest::newRow("date only") << "2024-03-01"_ba << true << localMicros(2024, 3, 1, 0, 0) << false;
    // 24:00 means midnight at the end of the day; with the leap day of 2024 it rolls over to 1
    // March.
    QTest::newRow("end of day") << "2024-02-29T24:00:00Z"_ba << true << utcMicros(2024, 3, 1, 0, 0)
                                << true;
    QTest::newRow("epoch seconds") << "86400"_ba << true << qint64(86400) * 1000000 << false;
    QTest::newRow("epoch seconds, blanks and sign")
        << " -60 "_ba << true << qint64(-60) * 1000000 << false;
    QTest::newRow("epoch seconds of today")
        << "1535227200"_ba << true << qint64(1535227200) * 1000000 << false;
    QTest::newRow("month 13") << "2024-13-01 10:00:00"_ba << false << qint64(0) << false;
    // The date is 29 February of 2023, which is not a leap year, so the day must be checked
    // against the year as well as the month.
    QTest::newRow("30 February") << "2023-02-29 10:00:00"_ba << false << qint64(0) << false;
    QTest::newRow("hour 25") << "2024-03-01 25:00:00"_ba << false << qint64(0) << false;
    QTest::newRow("second 60") << "2024-03-01 23:59:60"_ba << false << qint64(0) << false;
    QTest::newRow("two blanks") << "2024-03-01  20:15"_ba << false << qint64(0) << false;
    QTest::newRow("trailing text") << "2024-03-01 20:15:00 UTC"_ba << false << qint64(0) << false;
    // Only whole seconds count as an epoch value; a fraction is read only as part of a clock time.
    QTest::newRow("real seconds") << "86400.5"_ba << false << qint64(0) << false;
    QTest::newRow("words") << "tomorrow"_ba << false << qint64(0) << false;
    QTest::newRow("empty") << ""_ba << false << qint64(0) << false;
    // The number itself fits into 64 bits, but multiplying it by 1000000 for microseconds would
    // overflow, so it has to be refused before that step.
    QTest::newRow("seconds beyond any date")
        << "9223372036854775807"_ba << false << qint64(0) << false;
}

void TestGuideDecoding::guideTime() {
    QFETCH(QByteArray, text);
    QFETCH(bool, readable);
    QFETCH(qint64, micros);
    QFETCH(bool, isUtc);
    const std::optional<GuideTime> time = kevora::readGuideTime(text.toStdString());
    QCOMPARE(time.has_value(), readable);
    if (!readable)
        return;
    QCOMPARE(qint64(time->microsecondsSinceEpoch), micros);
    QCOMPARE(time->isUtc, isUtc);
}

// isUtc decides in which zone toDateTime presents the instant. The hour written in the text
// therefore comes back as 20 in both of the first two cases, although the instants differ.
void TestGuideDecoding::shownHourFollowsTheZone() {
    const QDateTime utc = kevora::readGuideTime("2024-03-01 20:15:00Z")->toDateTime();
    QCOMPARE(utc.time().hour(), 20);
    QCOMPARE(utc.timeSpec(), Qt::UTC);
    const QDateTime local = kevora::readGuideTime("2024-03-01 20:15:00")->toDateTime();
    QCOMPARE(local.time().hour(), 20);
    QCOMPARE(local.timeSpec(), Qt::LocalTime);
    // 86400 seconds: midnight of 2 January 1970 UTC, shown in local time.
    const QDateTime epoch = kevora::readGuideTime("86400")->toDateTime();
    QCOMPARE(epoch.timeSpec(), Qt::LocalTime);
    QCOMPARE(epoch.toUTC(), QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC));
}

// A panel in Berlin writes its wall-clock times in its own zone beside the absolute time
// stamps; the viewer here is in New York (the test runs under TZ=America/New_York).
void TestGuideDecoding::serverInAnotherZone_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // 1709323200 is 20:00 UTC on 1 March 2024: 21:00 in Berlin and 15:00 in New York. Reading the
    // text instead of the stamp would show 21:00. The two stamps also cover both accepted forms,
    // digits in a text and a JSON number.
    QTest::newRow("stamps as text and number")
        << R"({"start":"2024-03-01 21:00:00","end":"2024-03-01 22:30:00",)"
           R"("start_timestamp":"1709323200","stop_timestamp":1709328600})"_ba
        << u"15:00"_s << u"16:30"_s;
    // In July both cities are an hour ahead of their winter time, so 19:00 UTC is 21:00 in Berlin
    // and still 15:00 in New York.
    QTest::newRow("summer time on both sides")
        << R"({"start":"2024-07-01 21:00:00","end":"2024-07-02 00:59:00",)"
           R"("start_timestamp":1719860400,"stop_timestamp":"1719874740"})"_ba
        << u"15:00"_s << u"18:59"_s;
    QTest::newRow("stamps alone")
        << R"({"start_timestamp":"1709323200","stop_timestamp":"1709328600"})"_ba << u"15:00"_s
        << u"16:30"_s;
    // Start and end are chosen separately. Here the start comes from its local text and the end
    // from its stamp, which puts the end before the start; the on-air checks in the test body skip
    // such a row.
    QTest::newRow("only the end stamped")
        << R"({"start":"2024-03-01 21:00:00","end":"2024-03-01 22:30:00",)"
           R"("stop_timestamp":"1709328600"})"_ba
        << u"21:00"_s << u"16:30"_s;
    QTest::newRow("no stamps: the texts as local time")
        << R"({"start":"2024-03-01 21:00:00","end":"2024-03-01 22:30:00"})"_ba << u"21:00"_s
        << u"22:30"_s;
    // An unusable stamp counts as absent and the text takes over, without an error for the
    // listing.
    QTest::newRow("stamps that are no integers")
        << R"({"start":"2024-03-01 21:00:00","end":"2024-03-01 22:30:00",)"
           R"("start_timestamp":"","stop_timestamp":"soon"})"_ba
        << u"21:00"_s << u"22:30"_s;
    // This row also names the end "stop", which is read because "end" is absent.
    QTest::newRow("stamps as a real and a list")
        << R"({"start":"2024-03-01 21:00:00","stop":"2024-03-01 22:30:00",)"
           R"("start_timestamp":1709323200.5,"stop_timestamp":[1709328600]})"_ba
        << u"21:00"_s << u"22:30"_s;
    QTest::newRow("null stamps, no texts")
        << R"({"start_timestamp":null,"stop_timestamp":null})"_ba << QString() << QString();
}

void TestGuideDecoding::serverInAnotherZone() {
    QFETCH(QByteArray, entry);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // The entry is wrapped as a bare array, a form the decoder accepts beside the object with
    // "epg_listings".
    const std::vector<EpgEntry> entries = decode("[" + entry + "]");
    QCOMPARE(entries.size(), std::size_t(1));
    QCOMPARE(kevora::guideClockText(entries[0].start), start);
    QCOMPARE(kevora::guideClockText(entries[0].end), end);
    // On air by the same instants that are shown.
    if (entries[0].start && entries[0].end && *entries[0].start < *entries[0].end) {
        // Both limits are exclusive, so the start itself is not yet on air and one microsecond
        // later is. Using the entry's own instants ties the on-air answer to the times shown.
        const std::int64_t startsAt = entries[0].start->microsecondsSinceEpoch;
        QVERIFY(!entries[0].isNowAt(startsAt));
        QVERIFY(entries[0].isNowAt(startsAt + 1));
        QVERIFY(!entries[0].isNowAt(entries[0].end->microsecondsSinceEpoch));
    }
}

// The clock text is in the viewer's zone even when the time was written in UTC or with an offset:
// 20:15 UTC shows as 15:15. Hours run from 00 to 23 with two digits.
void TestGuideDecoding::clockText_data() {
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << QByteArray() << QString();
    QTest::newRow("UTC text, shown here") << "2024-03-01T20:15:00Z"_ba << u"15:15"_s;
    QTest::newRow("offset text, shown here") << "2024-03-01T21:15:00+01:00"_ba << u"15:15"_s;
    QTest::newRow("local text") << "2024-03-01 20:15:00"_ba << u"20:15"_s;
    QTest::newRow("late evening") << "2024-03-01 21:30:00"_ba << u"21:30"_s;
    QTest::newRow("after midnight") << "2024-03-02 00:15:00"_ba << u"00:15"_s;
    QTest::newRow("seconds since 1970") << "86400"_ba << u"19:00"_s;
    // The instant is -500000 microseconds. Cutting it towards zero to whole seconds would give
    // 1970 exactly and show 19:00, so negative times must round down.
    QTest::newRow("half a second before 1970") << "1969-12-31T23:59:59.5Z"_ba << u"18:59"_s;
}

void TestGuideDecoding::clockText() {
    QFETCH(QByteArray, time);
    QFETCH(QString, shown);
    const std::optional<GuideTime> read =
        time.isEmpty() ? std::nullopt : kevora::readGuideTime(time.toStdString());
    // Without this check an unreadable row text would look like an absent time and could pass for
    // the wrong reason.
    QVERIFY(time.isEmpty() || read);
    QCOMPARE(kevora::guideClockText(read), shown);
}

// A programme is on air only strictly between its limits, and a missing start or end gives false,
// not an open range.
void TestGuideDecoding::isNow_data() {
    QTest::addColumn<bool>("hasStart");
    QTest::addColumn<bool>("hasEnd");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<bool>("expected");
    // The programme runs from 1000 to 2000.
    QTest::newRow("inside") << true << true << qint64(1500) << true;
    QTest::newRow("just after start") << true << true << qint64(1001) << true;
    QTest::newRow("just before end") << true << true << qint64(1999) << true;
    QTest::newRow("at start") << true << true << qint64(1000) << false;
    QTest::newRow("at end") << true << true << qint64(2000) << false;
    QTest::newRow("before") << true << true << qint64(10) << false;
    QTest::newRow("after") << true << true << qint64(5000) << false;
    QTest::newRow("no end") << true << false << qint64(1500) << false;
    QTest::newRow("no start") << false << true << qint64(1500) << false;
}

void TestGuideDecoding::isNow() {
    QFETCH(bool, hasStart);
    QFETCH(bool, hasEnd);
    QFETCH(qint64, now);
    QFETCH(bool, expected);
    EpgEntry entry;
    // The two limits carry different isUtc values on purpose: only the instants may decide, not
    // the zone they are shown in.
    if (hasStart)
        entry.start = GuideTime{1000, true};
    if (hasEnd)
        entry.end = GuideTime{2000, false};
    QCOMPARE(entry.isNowAt(now), expected);
}

void TestGuideDecoding::listings_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("empty listing") << R"({"epg_listings":[]})"_ba << QStringList();
    // An object without "epg_listings", or with null there, means no programmes and is not an
    // error. Other types in that place fail, as listingFailures_data shows.
    QTest::newRow("no listing") << R"({"user_info":{}})"_ba << QStringList();
    QTest::newRow("null listing") << R"({"epg_listings":null})"_ba << QStringList();
    QTest::newRow("empty object") << "{}"_ba << QStringList();
    QTest::newRow("listing on its own")
        << R"([{"title":"A"},{"title":"B"}])"_ba << QStringList{u"A"_s, u"B"_s};
    // The titles are out of numeric order and more than ten, so sorting or a limit on the count
    // would show up.
    QTest::newRow("order kept, nothing cut")
        << R"({"epg_listings":[{"title":"3"},{"title":"1"},{"title":"2"},{"title":"4"},)"
           R"({"title":"5"},{"title":"6"},{"title":"7"},{"title":"8"},{"title":"9"},)"
           R"({"title":"10"},{"title":"11"}]})"_ba
        << QStringList{u"3"_s, u"1"_s, u"2"_s, u"4"_s,  u"5"_s, u"6"_s,
                       u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s};
    // "Late news" contains a blank, so "U3BvcnQ=" stays encoded; in the next row, where nothing
    // speaks against Base64, it becomes "Sport".
    QTest::newRow("Base64 and plain titles: all as sent")
        << R"({"epg_listings":[{"title":"U3BvcnQ="},{"title":"Late news"},{"title":123},)"
           R"({"title":null},{}]})"_ba
        << QStringList{u"U3BvcnQ="_s, u"Late news"_s, u"123"_s, QString(), QString()};
    QTest::newRow("Base64 titles") << R"({"epg_listings":[{"title":"U3BvcnQ="},{"title":null}]})"_ba
                                   << QStringList{u"Sport"_s, QString()};
    // A member of the wrong type is dropped without failing the listing, unlike an element that is
    // not an object.
    QTest::newRow("list title counts as missing")
        << R"([{"title":["x"]}])"_ba << QStringList{QString()};
}

void TestGuideDecoding::listings() {
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, titles);
    QStringList shown;
    for (const EpgEntry& entry : decode(answer))
        shown << q(entry.title);
    QCOMPARE(shown, titles);
}

// One answer with five entries, each with its own mix of time members. Descriptions with blanks
// keep the whole answer plain, so the titles need no Base64 here.
void TestGuideDecoding::entryMembers() {
    const std::vector<EpgEntry> entries = decode(
        R"({"epg_listings":[)"
        R"({"id":"1","title":"News","description":"A day in the life",)"
        R"("start":"2024-03-01 20:00:00","end":"2024-03-01 21:00:00","stop":"2024-03-01 22:00:00",)"
        R"("start_timestamp":"1709323200","stop_timestamp":"1709326800"},)"
        R"({"title":"x","description":"Not Base64 at all","start":86400,"stop":"172800"},)"
        R"({"title":"x","start":"soon","end":"later","stop":"2024-03-01 22:00:00"},)"
        R"({"title":"x","start":"2024-03-01T20:00:00Z","end":1709326800,"description":null},)"
        R"({"title":"x","start":"2024-03-01 20:00:00","end":"2024-03-01 21:00:00"}]})");
    // Has to come before the indexing below: on a wrong count QCOMPARE returns before an element
    // is touched.
    QCOMPARE(entries.size(), std::size_t(5));

    // The time stamps win over the texts.
    QCOMPARE(q(entries[0].title), u"News"_s);
    QCOMPARE(q(entries[0].description), u"A day in the life"_s);
    QCOMPARE(qint64(entries[0].start->microsecondsSinceEpoch), utcMicros(2024, 3, 1, 20, 0));
    QCOMPARE(qint64(entries[0].end->microsecondsSinceEpoch), utcMicros(2024, 3, 1, 21, 0));

    QCOMPARE(q(entries[1].description), u"Not Base64 at all"_s);
    // Start is a JSON number and "stop" is digits in a text, and both are read as seconds since
    // 1970. "stop" counts here because the entry has no "end".
    QCOMPARE(qint64(entries[1].start->microsecondsSinceEpoch), qint64(86400) * 1000000);
    QCOMPARE(qint64(entries[1].end->microsecondsSinceEpoch), qint64(172800) * 1000000);

    // An unreadable end does not fall back to "stop".
    QVERIFY(!entries[2].start);
    QVERIFY(!entries[2].end);
    QVERIFY(entries[2].description.empty());

    QVERIFY(entries[3].start->isUtc);
    // A number as "end" is an epoch value, so it carries isUtc false although the start of the
    // same entry is UTC. The instants stay comparable all the same.
    QCOMPARE(qint64(entries[3].end->microsecondsSinceEpoch), qint64(1709326800) * 1000000);
    QVERIFY(!entries[3].end->isUtc);
    QVERIFY(!entries[3].isNowAt(entries[3].start->microsecondsSinceEpoch));

    // Without time stamps the texts are read as local time.
    QCOMPARE(qint64(entries[4].start->microsecondsSinceEpoch), localMicros(2024, 3, 1, 20, 0));
    QCOMPARE(qint64(entries[4].end->microsecondsSinceEpoch), localMicros(2024, 3, 1, 21, 0));
}

// The expected names are those returned by decodingFailure: "shape" for JSON of the wrong form,
// "syntax" for text that is not JSON, "text" for bytes that are not UTF-8.
void TestGuideDecoding::listingFailures_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("failure");
    QTest::newRow("listing an object") << R"({"epg_listings":{}})"_ba << u"shape"_s;
    QTest::newRow("listing a text") << R"({"epg_listings":"none"})"_ba << u"shape"_s;
    // A valid element before the bad one does not help: the whole listing fails instead of
    // returning the part already read.
    QTest::newRow("element a number") << R"({"epg_listings":[{},1]})"_ba << u"shape"_s;
    QTest::newRow("top-level text") << R"("abc")"_ba << u"shape"_s;
    QTest::newRow("top-level number") << "5"_ba << u"shape"_s;
    QTest::newRow("not JSON") << "<html></html>"_ba << u"syntax"_s;
    // The listing itself is complete and empty, yet the fault behind it still counts, so the
    // answer has to be parsed to its end.
    QTest::newRow("malformed after listing") << R"({"epg_listings":[],"x":[1,]})"_ba << u"syntax"_s;
    QTest::newRow("not UTF-8") << "[{\"title\":\"\xFF\"}]"_ba << u"text"_s;
}

void TestGuideDecoding::listingFailures() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, failure);
    // The lambda contains the conversion from bytes as well as the decoding, so the error for
    // invalid UTF-8 is caught too. An exception of another type would pass through decodingFailure
    // and fail the test.
    QCOMPARE(kevora::test::decodingFailure([&] { decode(answer); }), failure);
}

// No application object is created; these tests call plain functions and wait for no events.
QTEST_APPLESS_MAIN(TestGuideDecoding)
#include "guide_decoding_test.moc"
