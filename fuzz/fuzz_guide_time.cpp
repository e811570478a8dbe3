// Guide times and decimal integers read from any text.
#include "core/guide_time.h"
#include "core/json_text_form.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto time = kevora::readGuideTime(text))
        time->toDateTime();
    kevora::parseDecimalInteger(text);
    return 0;
}
