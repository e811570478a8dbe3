#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kevora {

/// Decodes strict Base64 (standard alphabet, "-" and "_" also accepted for "+" and "/", padded
/// with "=" to a multiple of four, nothing else) into bytes; none if `text` is not such Base64.
std::optional<std::string> decodeBase64(std::string_view text);

/// The text that `text` is the Base64 of; none when it is not Base64, or its bytes are not UTF-8
/// or hold control characters other than tab and line breaks.
std::optional<std::string> decodeBase64Text(std::string_view text);

/// The titles and descriptions of one guide answer as they are shown. A panel sends all of them
/// in Base64 or all as plain text, and a plain word may happen to be valid Base64 ("Kids",
/// "Film"), so the answer is judged as a whole: when every text that is not empty is the Base64
/// of UTF-8, all are decoded; otherwise all are shown as sent.
std::vector<std::string> decodeGuideTexts(std::vector<std::string> texts);

} // namespace kevora
