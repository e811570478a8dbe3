/*
 * Chooses a character set from the Content-Type header and decodes an answer body with it. The
 * charset parameter is extracted and normalised first, then matched against the name tables; the
 * media type matters only when no charset was given. UTF-8 and US-ASCII bodies are checked and can
 * fail, while Latin-1 accepts any bytes.
 */
#include "core/net/answer_charset.h"

#include "core/errors/format_error.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace kevora {
namespace {

// The IANA character set registry's names and aliases of the three sets we read.
constexpr std::array<QByteArrayView, 2> utf8Names{"utf-8", "csutf8"};
// Names in these tables must be lower case, because the charset is lowered before an exact
// comparison.
constexpr std::array<QByteArrayView, 9> latin1Names{"iso-8859-1", "iso_8859-1:1987", "iso-ir-100",
                                                    "iso_8859-1", "latin1",          "l1",
                                                    "ibm819",     "cp819",           "csisolatin1"};
constexpr std::array<QByteArrayView, 10> asciiNames{
    "us-ascii",  "iso-ir-6", "ansi_x3.4-1968", "ansi_x3.4-1986", "iso_646.irv:1991",
    "iso646-us", "us",       "ibm367",         "cp367",          "csascii"};

template <std::size_t N>
bool isOneOf(const QByteArray& name, const std::array<QByteArrayView, N>& names) {
    return std::any_of(names.begin(), names.end(),
                       [&name](QByteArrayView known) { return name == known; });
}

/// The charset parameter of a Content-Type value, lower case and unquoted, or empty.
QByteArray charsetParameter(QByteArrayView contentType) {
    // Part 0 is the media type, so the search starts at 1. For example, text/html; Charset="UTF-8"
    // gives utf-8.
    const QList<QByteArray> parts = contentType.toByteArray().split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        // The size check keeps a single quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        // The first charset parameter decides, even when its value is empty; later ones are not
        // looked at.
        return value.toLower();
    }
    return {};
}

} // namespace

AnswerCharset answerCharset(QByteArrayView contentType) {
    const QByteArray charset = charsetParameter(contentType);
    if (isOneOf(charset, utf8Names))
        return AnswerCharset::utf8;
    if (isOneOf(charset, latin1Names))
        return AnswerCharset::latin1;
    if (isOneOf(charset, asciiNames))
        return AnswerCharset::ascii;
    // A charset outside the tables is read as Latin-1 whatever the media type, so application/json
    // with charset=koi8-r does not become UTF-8.
    if (!charset.isEmpty())
        return AnswerCharset::latin1;
    // Parameters are cut off before comparing, so "application/json; version=1" still counts as
    // JSON.
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArrayView mediaType =
        (semicolon < 0 ? contentType : contentType.first(semicolon)).trimmed();
    return mediaType.compare("application/json", Qt::CaseInsensitive) == 0 ? AnswerCharset::utf8
                                                                           : AnswerCharset::latin1;
}

QString decodeAnswerText(const HttpAnswer& answer) {
    const QByteArray& body = answer.body;
    switch (answerCharset(answer.header("Content-Type"))) {
    case AnswerCharset::utf8: {
        // Stateless: an incomplete sequence at the end is an error, not a rest kept for later.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(body);
        if (decoder.hasError())
            throw FormatError("the answer is not valid UTF-8");
        return text;
    }
    case AnswerCharset::ascii:
        // Testing the top bit works whether char is signed or not.
        if (std::any_of(body.begin(), body.end(), [](char c) { return (c & 0x80) != 0; }))
            throw FormatError("the answer is not valid US-ASCII");
        // The first 128 codes of Latin-1 are those of US-ASCII, so this conversion is exact.
        return QString::fromLatin1(body);
    case AnswerCharset::latin1:
        break;
    }
    // Each byte maps to the character of the same code, so nothing can fail here.
    return QString::fromLatin1(body);
}

} // namespace kevora
