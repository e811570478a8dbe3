#include "core/search/search_key.h"

#include <QChar>
#include <QString>
#include <QStringDecoder>
#include <array>
#include <cstdint>
#include <cstring>

namespace kevora {

namespace {

// The one character whose full lower-case mapping is longer than its simple one.
constexpr char32_t capitalIWithDotAbove = 0x130;
constexpr char32_t combiningDotAbove = 0x307;

char lowerAscii(unsigned char c) {
    return char(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
}

// Lower-cases eight ASCII bytes at once: the high bit of each byte of `inRange` is set exactly
// for A to Z (no byte is above 0x7F, so the additions never carry into the next byte).
std::uint64_t lowerAsciiWord(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    const std::uint64_t atLeastA = word + ones * (0x80 - 'A');
    const std::uint64_t aboveZ = word + ones * (0x80 - 'Z' - 1);
    const std::uint64_t inRange = (atLeastA ^ aboveZ) & (ones * 0x80);
    return word | (inRange >> 2);
}

// Two-byte characters (Latin, Greek, Cyrillic, …) are the most common letters beyond ASCII.
const std::array<char32_t, 0x800>& twoByteLowerCase() {
    static const std::array<char32_t, 0x800> table = [] {
        std::array<char32_t, 0x800> lower{};
        for (char32_t c = 0; c < lower.size(); ++c)
            lower[c] = QChar::toLower(c);
        return lower;
    }();
    return table;
}

char* writeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Reads one character of two to four bytes at `p`; 0 when the bytes are not well-formed UTF-8
// (overlong forms, surrogates and values beyond U+10FFFF included).
int readMultiByte(const unsigned char* p, const unsigned char* end, char32_t& c) {
    const unsigned char lead = p[0];
    const std::ptrdiff_t left = end - p;
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (left < 2 || !isContinuation(p[1]))
            return 0;
        c = char32_t(lead & 0x1F) << 6 | (p[1] & 0x3F);
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return 0;
        c = char32_t(lead & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
            return 0;
        c = char32_t(lead & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
            (p[3] & 0x3F);
        if (c < 0x10000 || c > 0x10FFFF)
            return 0;
        return 4;
    }
    return 0;
}

// Text that is not UTF-8 never comes from a checked answer; it is read as Qt reads it, except that
// a leading byte order mark stays a character, as it does when the rest is well-formed.
std::size_t writeSearchKeyOfMalformed(std::string_view text, char* out) {
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    const QByteArray key =
        QString(utf8(QByteArrayView(text.data(), qsizetype(text.size())))).toLower().toUtf8();
    std::memcpy(out, key.constData(), std::size_t(key.size()));
    return std::size_t(key.size());
}

} // namespace

std::size_t writeSearchKey(std::string_view text, char* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    char* o = out;
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080) == 0) {
                word = lowerAsciiWord(word);
                std::memcpy(o, &word, 8);
                p += 8;
                o += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            *o++ = lowerAscii(*p++);
            continue;
        }
        char32_t c = 0;
        const int length = readMultiByte(p, end, c);
        if (length == 0)
            return writeSearchKeyOfMalformed(text, out);
        p += length;
        if (c == capitalIWithDotAbove) {
            *o++ = 'i';
            o = writeUtf8(combiningDotAbove, o);
            continue;
        }
        o = writeUtf8(c < 0x800 ? twoByteLowerCase()[c] : QChar::toLower(c), o);
    }
    return std::size_t(o - out);
}

std::string searchKeyOf(std::string_view utf8) {
    std::string key(largestSearchKeySize(utf8.size()), '\0');
    key.resize(writeSearchKey(utf8, key.data()));
    return key;
}

} // namespace kevora
