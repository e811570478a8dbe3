#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kevora {

/// Reads a decimal integer as ids and numbers sent as text are read: white space around it and
/// one leading sign are allowed, nothing else; none when the text is not such an integer or
/// does not fit 64 bits.
std::optional<std::int64_t> parseDecimalInteger(std::string_view text);

/// The text form of a JSON real: the shortest decimal that reads back as the same number, always
/// with a decimal point ("1.0", "0.5", "1.0e+21").
std::string realTextForm(double value);

} // namespace kevora
