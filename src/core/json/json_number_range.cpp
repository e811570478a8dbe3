#include "core/json/json_number_range.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace kevora::json {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Whether the digits (no sign, no leading zero) are beyond what the reader takes as an
/// integer: above 2^64 - 1, or for a negative number above 2^63.
bool beyond64Bits(std::string_view digits, bool negative) {
    const std::string_view largest = negative ? "9223372036854775808" : "18446744073709551615";
    if (digits.size() != largest.size())
        return digits.size() > largest.size();
    return digits > largest;
}

/// Whether a real, written in JSON's form, is too large for a double.
bool beyondDoubles(const std::string& real) {
    errno = 0;
    const double value = std::strtod(real.c_str(), nullptr);
    return errno == ERANGE && std::isinf(value);
}

/// The length of the number that starts at `start`: sign, digits, fraction and exponent.
std::size_t numberLength(std::string_view text, std::size_t start) {
    std::size_t end = start;
    if (end < text.size() && text[end] == '-')
        ++end;
    while (end < text.size() &&
           (isDigit(text[end]) || text[end] == '.' || text[end] == 'e' || text[end] == 'E' ||
            ((text[end] == '+' || text[end] == '-') &&
             (text[end - 1] == 'e' || text[end - 1] == 'E'))))
        ++end;
    return end - start;
}

/// The number in a form the reader takes, or none when it takes it as it is.
std::optional<std::string> inRange(std::string_view number) {
    const bool negative = number.starts_with('-');
    const std::string_view digits = number.substr(negative ? 1 : 0);
    const bool integer = digits.find_first_not_of("0123456789") == std::string_view::npos;
    std::string real(number);
    if (integer) {
        if (digits.size() < 2 || digits.front() == '0' || !beyond64Bits(digits, negative))
            return std::nullopt;
        real += ".0";
    }
    if (beyondDoubles(real))
        return std::string(negative ? "-" : "") + "1.7976931348623157e308";
    if (integer)
        return real;
    return std::nullopt;
}

} // namespace

std::optional<std::string> withNumbersInRange(std::string_view text) {
    std::optional<std::string> mended;
    std::size_t copied = 0; // text before this is already in `mended`
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && !isDigit(c))
            continue;
        const std::size_t length = numberLength(text, i);
        if (const std::optional<std::string> replacement = inRange(text.substr(i, length))) {
            if (!mended)
                mended.emplace();
            mended->append(text.substr(copied, i - copied)).append(*replacement);
            copied = i + length;
        }
        i += length - 1;
    }
    if (mended)
        mended->append(text.substr(copied));
    return mended;
}

} // namespace kevora::json
