// Guide texts: Base64 and UTF-8 decoding of any text never fails, and what it gives is either the
// text itself or its strict Base64 decoding.
#include "core/guide_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string shown = kevora::decodeGuideText(text);
    const auto bytes = kevora::decodeBase64(text);
    if (shown != text && (!bytes || shown != *bytes))
        __builtin_trap();
    if (bytes && bytes->size() > text.size())
        __builtin_trap();
    return 0;
}
