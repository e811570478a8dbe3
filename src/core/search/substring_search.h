#pragma once

#include <string_view>

namespace kevora {

/// The first place in [first, last) where `needle` (not empty) starts, or nullptr. Made for
/// scanning megabytes of search keys per keystroke: sixteen places are tested at once for the
/// needle's first and last byte, and only those that pass are compared in full.
const char* findSubstring(const char* first, const char* last, std::string_view needle);

} // namespace kevora
