#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kevora {

/// The search key of a text: UTF-8 in lower case by the full Unicode mapping, whatever the
/// locale, exactly as QString::toLower() gives it (U+0130 becomes "i" and U+0307; a capital
/// sigma is always σ). A name matches a query when the name's key contains the query's key.
/// Bytes that are not UTF-8 read as U+FFFD, as QString::fromUtf8() reads them; a leading byte
/// order mark is kept as a character (fromUtf8() would drop it).
std::string searchKeyOf(std::string_view utf8);

/// The most bytes the key of a text of `size` bytes can take.
constexpr std::size_t largestSearchKeySize(std::size_t size) {
    // Each byte that is not UTF-8 becomes a three-byte U+FFFD; lower-casing lengthens a
    // character by at most half (U+0130, two bytes, becomes three).
    return size * 3;
}

/// Writes the search key of `utf8` to `out`, which has room for largestSearchKeySize() bytes,
/// and gives its length.
std::size_t writeSearchKey(std::string_view utf8, char* out);

} // namespace kevora
