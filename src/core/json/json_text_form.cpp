/*
 * Converts between numbers and their text forms. Reading strips white space from both ends, takes
 * one sign, parses the digits as an unsigned magnitude and then checks it against the signed
 * range. Writing takes the shortest decimal and adds a decimal point where there is none.
 */
#include "core/json/json_text_form.h"

#include <array>
#include <charconv>

namespace kevora {

namespace {

bool isAsciiSpace(char c) {
    // The range covers tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Length of the Unicode white space character that `text` starts with, 0 if none. Besides ASCII
// white space, servers pad numbers with no-break spaces and byte-order marks.
std::size_t leadingSpaceLength(std::string_view text) {
    if (text.empty())
        return 0;
    if (isAsciiSpace(text[0]))
        return 1;
    static constexpr std::array<std::string_view, 19> wideSpaces = {
        "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
        "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
        "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
    if (text.starts_with("\uFEFF"))
        return 3;
    for (const std::string_view space : wideSpaces) {
        if (text.starts_with(space))
            return space.size();
    }
    return 0;
}

std::size_t trailingSpaceLength(std::string_view text) {
    if (text.empty())
        return 0;
    if (isAsciiSpace(text.back()))
        return 1;
    // Every wide space ends in a continuation byte; find where its sequence starts.
    for (std::size_t length = 2; length <= 3 && length <= text.size(); ++length) {
        const std::string_view tail = text.substr(text.size() - length);
        // The match must fill the whole tail. In "1 5" the two-byte tail " 5" starts with a space
        // of length 1, so it is not taken for trailing space.
        if (leadingSpaceLength(tail) == length)
            return length;
    }
    return 0;
}

// Each pass removes one character. Empty text has length 0 in both helpers, so text made only of
// spaces ends the loops as empty.
std::string_view trimmed(std::string_view text) {
    while (const std::size_t length = leadingSpaceLength(text))
        text.remove_prefix(length);
    while (const std::size_t length = trailingSpaceLength(text))
        text.remove_suffix(length);
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<std::int64_t> parseDecimalInteger(std::string_view text) {
    // The common case, plain digits, needs no trimming.
    if (text.empty() || !isDigit(text.front()) || !isDigit(text.back()))
        text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit must follow the sign directly, which refuses "+-5", "- 5" and a sign on its own.
    if (text.empty() || !isDigit(text.front()))
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The first condition catches magnitudes beyond 64 bits, the second leftovers: "1.5" stops at
    // the point and is refused.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr std::uint64_t largest = std::uint64_t(INT64_MAX);
    if (negative) {
        if (magnitude > largest + 1)
            return std::nullopt;
        // Subtracting as unsigned wraps around, so the lowest value works too: magnitude 2^63
        // stays 2^63 and converts to INT64_MIN, whose positive counterpart no int64_t holds.
        return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude > largest)
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::string realTextForm(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    const std::size_t exponent = text.find('e');
    // Without an exponent, find gives npos and the mantissa is the whole text.
    const std::string_view mantissa = std::string_view(text).substr(0, exponent);
    // The point goes before the exponent: "1" becomes "1.0" and "1e+21" becomes "1.0e+21". The
    // letters i and n mark "inf" and "nan", which stay as they are.
    if (mantissa.find('.') == std::string_view::npos &&
        mantissa.find_first_of("in") == std::string_view::npos)
        text.insert(mantissa.size(), ".0");
    return text;
}

} // namespace kevora
