/*
 * Turns the body of an answer into UTF-8 JSON text with room after it for the reader. The charset
 * of the answer picks one of three conversions, and each ends in the private constructor, which
 * alone secures the spare bytes. UTF-8 and ASCII bytes go through as they are, while Latin-1 is
 * rewritten into a new buffer.
 */
#include "core/json/json_body.h"

#include "core/errors/answer_errors.h"
#include "core/net/answer_charset.h"
#include "core/net/http_answer.h"

#include <algorithm>

namespace kevora {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Does not detach: data_ptr() is non-const only because it hands out the pointer.
std::size_t spareBytesAfterEnd(QByteArray& bytes) {
    return std::size_t(bytes.data_ptr().freeSpaceAtEnd());
}

} // namespace

JsonBody::JsonBody(QByteArray bytes, qsizetype offset)
    : m_bytes(std::move(bytes))
    , m_offset(offset) {
    // Reading the spare bytes needs no write access, so a body shared with its reply is not
    // copied when the network buffer already left room.
    if (spareBytesAfterEnd(m_bytes) < padding)
        m_bytes.reserve(m_bytes.size() + qsizetype(padding));
    // Measured again because reserve may have changed it. A skipped mark does not matter here: 10
    // bytes with offset 3 give size() 7, and the end stays where it was.
    m_spare = spareBytesAfterEnd(m_bytes);
}

JsonBody JsonBody::fromAnswer(const HttpAnswer& answer) {
    switch (answerCharset(answer.header("Content-Type"))) {
    case AnswerCharset::utf8:
        return fromUtf8(answer.body);
    case AnswerCharset::ascii:
        return fromAscii(answer.body);
    case AnswerCharset::latin1:
        break;
    }
    return fromLatin1(answer.body);
}

JsonBody JsonBody::fromUtf8(QByteArray bytes) {
    // Must be worked out before the move below empties `bytes`.
    const bool hasMark =
        std::string_view(bytes.constData(), std::size_t(bytes.size())).starts_with(byteOrderMark);
    return JsonBody(std::move(bytes), hasMark ? qsizetype(byteOrderMark.size()) : 0);
}

JsonBody JsonBody::fromLatin1(const QByteArray& bytes) {
    // Each byte from 0x80 up takes two bytes in UTF-8, so this count gives the exact final size.
    const auto wide = std::count_if(bytes.begin(), bytes.end(), [](char byte) {
        return static_cast<unsigned char>(byte) >= 0x80;
    });
    QByteArray utf8;
    // Reserving the padding here spares the constructor a second allocation.
    utf8.reserve(bytes.size() + wide + qsizetype(padding));
    utf8.resize(bytes.size() + wide);
    char* out = utf8.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            *out++ = byte;
        } else {
            *out++ = static_cast<char>(0xC0 | (code >> 6));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return JsonBody(std::move(utf8), 0);
}

JsonBody JsonBody::fromAscii(QByteArray bytes) {
    const bool allAscii = std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80;
    });
    if (!allAscii)
        throw TextDecodingError("The answer holds a byte that is not US-ASCII.");
    return JsonBody(std::move(bytes), 0);
}

} // namespace kevora
