/*
 * Checks how an account turns a typed server address into a base address, how it is written as
 * JSON text and read back, and how the JSON writer lays out nested values and numbers. The _data
 * methods fill tables of inputs and expected results, and Qt Test runs the method of the same name
 * once for each row. JSON is compared byte for byte, so member order, spacing and the form of the
 * escapes are part of what is fixed here.
 */
#include "core/errors/format_error.h"
#include "core/json/json_writer.h"
#include "core/xtream/xtream_account.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using kevora::FormatError;
using kevora::JsonWriter;
using kevora::XtreamAccount;

class TestXtreamAccount : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void base_data();
    void base();
    void toJsonKeepsOrderAndEscapes_data();
    void toJsonKeepsOrderAndEscapes();
    void fromJsonReadsWhatToJsonWrote();
    void fromJsonRefuses_data();
    void fromJsonRefuses();
    void writerNestsAndWritesNumbers();
};

void TestXtreamAccount::base_data() {
    QTest::addColumn<QString>("serverUrl");
    QTest::addColumn<QString>("base");
    QTest::newRow("blanks, port, trailing slash") << u"  host:8080/ \t"_s << u"http://host:8080"_s;
    QTest::newRow("https in capitals kept")
        << u"HTTPS://Host.example"_s << u"HTTPS://Host.example"_s;
    QTest::newRow("several trailing slashes") << u"http://host///"_s << u"http://host"_s;
    QTest::newRow("path kept") << u"http://host/iptv/"_s << u"http://host/iptv"_s;
    QTest::newRow("inner slashes kept") << u"host//a//"_s << u"http://host//a"_s;
    QTest::newRow("other scheme gets http too") << u"ftp://host"_s << u"http://ftp://host"_s;
    QTest::newRow("mixed-case http") << u"hTtP://host"_s << u"hTtP://host"_s;
    QTest::newRow("empty") << u"  "_s << u"http://"_s;
}

void TestXtreamAccount::base() {
    QFETCH(QString, serverUrl);
    QFETCH(QString, base);
    QCOMPARE(XtreamAccount(serverUrl, u"u"_s, u"p"_s).base(), base);
}

void TestXtreamAccount::toJsonKeepsOrderAndEscapes_data() {
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("json");
    // The address is written as typed, blanks and slash included, not in the form base() gives.
    QTest::newRow("plain") << u"zed"_s << u"abc"_s
                           << QByteArray(
                                  R"({"serverUrl":" host/ ","username":"zed","password":"abc"})");
    QTest::newRow("quote, backslash, slash")
        << u"a\"b"_s << u"c\\d/e"_s
        << QByteArray(R"({"serverUrl":" host/ ","username":"a\"b","password":"c\\d/e"})");
    // Five control characters have short escapes; the others take a backslash, a u and four hex
    // digits in lower case, as 0x1f shows.
    QTest::newRow("control characters")
        << u"\n\t\r\b\f"_s << QString(QChar(0x01)) + QChar(0x1f)
        << QByteArray(
               R"({"serverUrl":" host/ ","username":"\n\t\r\b\f","password":"\u0001\u001f"})");
    QTest::newRow("non-ASCII as UTF-8")
        << u"Jürgen"_s << u"пароль😀"_s
        << QByteArray(R"({"serverUrl":" host/ ","username":")") + u"Jürgen"_s.toUtf8() +
               R"(","password":")" + u"пароль😀"_s.toUtf8() + R"("})";
}

void TestXtreamAccount::toJsonKeepsOrderAndEscapes() {
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QByteArray, json);
    QCOMPARE(XtreamAccount(u" host/ "_s, username, password).toJson(), json);
}

void TestXtreamAccount::fromJsonReadsWhatToJsonWrote() {
    const XtreamAccount account(u" http://h:1/ "_s, u" Jü\"rgen "_s, u"p\\&#+ é\n"_s);
    QCOMPARE(XtreamAccount::fromJson(account.toJson()), account);
    // Members are found by name, so another order is accepted, and an unknown member is skipped.
    const QByteArray extra = R"({"password":"p","extra":1,"serverUrl":"s","username":"u"})";
    QCOMPARE(XtreamAccount::fromJson(extra), XtreamAccount(u"s"_s, u"u"_s, u"p"_s));
    // A lone surrogate (only a damaged or foreign entry holds one) is read, and written as the
    // "?" that every UTF-8 form of the text has in its place, requests included.
    const XtreamAccount lone = XtreamAccount::fromJson(
        QByteArrayView(R"({"serverUrl":"s","username":"a\ud800b","password":"p"})"));
    QCOMPARE(lone.username(), u"a"_s + QChar(0xD800) + u"b"_s);
    QCOMPARE(lone.username().toUtf8(), QByteArray("a?b"));
    QCOMPARE(XtreamAccount::fromJson(lone.toJson()).username(), u"a?b"_s);
}

void TestXtreamAccount::fromJsonRefuses_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("{serverUrl:");
    QTest::newRow("an array") << QByteArray(R"(["s","u","p"])");
    QTest::newRow("password missing") << QByteArray(R"({"serverUrl":"s","username":"u"})");
    // No value is converted: the number 1 is not read as the text 1, nor null as an empty text.
    QTest::newRow("username a number")
        << QByteArray(R"({"serverUrl":"s","username":1,"password":"p"})");
    QTest::newRow("serverUrl null")
        << QByteArray(R"({"serverUrl":null,"username":"u","password":"p"})");
}

void TestXtreamAccount::fromJsonRefuses() {
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(FormatError, XtreamAccount::fromJson(json));
}

void TestXtreamAccount::writerNestsAndWritesNumbers() {
    JsonWriter writer;
    // The writer sets commas and colons itself. The largest 64-bit integer must keep all its
    // digits, which a double could not hold; the double -3.0 loses its fraction, and NaN becomes
    // null because JSON has no such number.
    writer.beginArray()
        .beginObject()
        .key(u"a")
        .number(std::numeric_limits<std::int64_t>::max())
        .key(u"b")
        .beginArray()
        .endArray()
        .key(u"c")
        .number(1.5)
        .endObject()
        .number(-3.0)
        .number(std::numeric_limits<double>::quiet_NaN())
        .boolean(true)
        .null()
        .string(std::string_view("utf8 \xc3\xa9"))
        .beginObject()
        .endObject()
        .endArray();
    const QByteArray expected =
        R"([{"a":9223372036854775807,"b":[],"c":1.5},-3,null,true,null,"utf8 )" + u"é"_s.toUtf8() +
        R"(",{}])";
    QCOMPARE(writer.text(), expected);
    // A second parser confirms that the text is JSON and not merely equal to the string above.
    QVERIFY(!QJsonDocument::fromJson(writer.text()).isNull());
}

QTEST_GUILESS_MAIN(TestXtreamAccount)
#include "xtream_account_test.moc"
