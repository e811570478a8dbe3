#include "command_line.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <windows.h>
// shellapi.h needs the declarations of windows.h before it.
#include <shellapi.h>

namespace kevora {
namespace {

// The longest command line Windows accepts; nothing longer can come from the process.
constexpr std::size_t kMaxConvertedLength = 32767;

struct LocalMemoryDeleter {
    void operator()(LPWSTR* memory) const noexcept { LocalFree(memory); }
};
using ArgumentVector = std::unique_ptr<LPWSTR, LocalMemoryDeleter>;

} // namespace

std::string ToUtf8(const wchar_t* utf16) noexcept {
    if (utf16 == nullptr) {
        return {};
    }
    const int length = static_cast<int>(std::min(std::wcslen(utf16), kMaxConvertedLength));
    // WC_ERR_INVALID_CHARS makes an unpaired surrogate fail the conversion instead of turning
    // into U+FFFD, so a broken argument arrives as an empty string rather than a different one.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, length, nullptr, 0,
                                         nullptr, nullptr);
    if (size == 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, length, utf8.data(), size,
                            nullptr, nullptr) == 0) {
        return {};
    }
    return utf8;
}

std::vector<std::string> CommandLineArguments() noexcept {
    int count = 0;
    const ArgumentVector arguments{CommandLineToArgvW(GetCommandLineW(), &count)};
    if (!arguments) {
        return {};
    }
    std::vector<std::string> utf8Arguments;
    utf8Arguments.reserve(count > 1 ? static_cast<std::size_t>(count - 1) : 0);
    for (int index = 1; index < count; ++index) {
        utf8Arguments.push_back(ToUtf8(arguments.get()[index]));
    }
    return utf8Arguments;
}

} // namespace kevora
