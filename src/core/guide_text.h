#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kevora {

/// Decodes strict Base64 (standard alphabet, "-" and "_" also accepted for "+" and "/", padded
/// with "=" to a multiple of four, nothing else) into bytes; none if `text` is not such Base64.
std::optional<std::string> decodeBase64(std::string_view text);

/// A guide text as shown: the Base64 decoding of `text` when that succeeds and gives valid UTF-8,
/// otherwise `text` unchanged. Servers send titles and descriptions either way.
std::string decodeGuideText(std::string_view text);

} // namespace kevora
