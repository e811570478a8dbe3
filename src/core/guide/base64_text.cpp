/*
 * Decodes Base64 and decides whether guide texts were sent in it. decodeBase64 turns digits into
 * bytes through a table built at compile time, decodeBase64Text also refuses bytes that cannot be
 * shown as text, and decodeGuideTexts applies that to a whole answer and gives up at the first
 * refusal.
 */
#include "core/guide/base64_text.h"

#include <array>
#include <cstdint>
#include <simdjson.h>

namespace kevora {

namespace {

constexpr std::uint8_t invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> makeSextets() {
    std::array<std::uint8_t, 256> sextets{};
    // Whatever is not set below stays invalid, "=" included, so padding inside the digits is
    // refused.
    sextets.fill(invalid);
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        sextets[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    sextets['-'] = 62;
    sextets['_'] = 63;
    return sextets;
}

constexpr std::array<std::uint8_t, 256> sextets = makeSextets();

/// Whether decoded UTF-8 holds a control character other than tab and line breaks. Text a panel
/// encodes never does, while a plain word read as Base64 often does ("Film" gives 0x16).
bool holdsControlCharacters(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F)
            return true;
        // U+0080 to U+009F, the C1 controls, are 0xC2 0x80 to 0xC2 0x9F.
        if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    // At most two signs count as padding. In "A===" the third stays among the digits and fails the
    // lookup.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    const std::string_view digits = text.substr(0, text.size() - padding);
    std::string bytes;
    bytes.reserve(digits.size() * 3 / 4);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char digit : digits) {
        const std::uint8_t sextet = sextets[static_cast<unsigned char>(digit)];
        if (sextet == invalid)
            return std::nullopt;
        bits = (bits << 6) | sextet;
        bitCount += 6;
        // At most 6 bits wait between digits, so one digit completes at most one byte. "TWE="
        // gives "M" after two digits (12 bits, 4 left) and "a" after the third (10 bits, 2 left);
        // the last 2 are dropped.
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    return bytes;
}

std::optional<std::string> decodeBase64Text(std::string_view text) {
    std::optional<std::string> bytes = decodeBase64(text);
    // The control character check reads bytes in pairs and relies on the UTF-8 check before it.
    if (!bytes || !simdjson::validate_utf8(bytes->data(), bytes->size()) ||
        holdsControlCharacters(*bytes))
        return std::nullopt;
    return bytes;
}

std::vector<std::string> decodeGuideTexts(std::vector<std::string> texts) {
    std::vector<std::string> decoded;
    decoded.reserve(texts.size());
    for (const std::string& text : texts) {
        if (text.empty()) {
            decoded.emplace_back();
            continue;
        }
        std::optional<std::string> plain = decodeBase64Text(text);
        // The loop only reads the texts, so they can still be returned whole. With "Kids" and
        // "News at 9", the first decodes to "*'l", but the second has nine characters and is
        // refused, so both stay as sent.
        if (!plain)
            return texts;
        decoded.push_back(std::move(*plain));
    }
    return decoded;
}

} // namespace kevora
