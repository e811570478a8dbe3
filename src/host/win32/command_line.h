#pragma once

#include <string>
#include <vector>

namespace kevora {

/// The UTF-8 form of `utf16` (at most 32767 code units); empty for null or invalid UTF-16.
[[nodiscard]] std::string ToUtf8(const wchar_t* utf16) noexcept;

/// The process's command-line arguments after the program name, each in UTF-8.
[[nodiscard]] std::vector<std::string> CommandLineArguments() noexcept;

} // namespace kevora
