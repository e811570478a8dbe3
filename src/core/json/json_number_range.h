#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kevora::json {

/// The JSON text with every number the strict reader refuses brought within its reach: an
/// integer that no 64-bit integer holds becomes the same number written as a real ("…0.0"), a
/// real beyond the largest double becomes the largest double of its sign. None when the text
/// holds no such number. Servers send such absurd ids now and then; one must not cost a whole
/// list, and as a real it reads as no id, like any other id that is not a 64-bit integer.
std::optional<std::string> withNumbersInRange(std::string_view text);

} // namespace kevora::json
