#pragma once

#include <string>

namespace kevora::stand_in {

/// Records one event built like printf.
void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The value of an environment variable of the process, empty when unset.
[[nodiscard]] std::string Setting(const char* name);
[[nodiscard]] int IntegerSetting(const char* name, int fallback);

/// UTF-8 of a wide string, for the recording; "(null)" for null.
[[nodiscard]] std::string Narrow(const wchar_t* text);
/// Lower-case hex of the bytes of `text`, so that any argument can be compared exactly.
[[nodiscard]] std::string Hex(const std::string& text);

} // namespace kevora::stand_in
