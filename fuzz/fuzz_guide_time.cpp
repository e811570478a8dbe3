// Guide times, time stamps and decimal integers read from any text, and the clock text shown for
// them, which is always empty or "HH:MM".
#include "core/guide/guide_time.h"
#include "core/json/json_text_form.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto time : {kevora::readGuideTime(text), kevora::readGuideTimestamp(text)}) {
        const QString clock = kevora::guideClockText(time);
        if (time)
            time->toDateTime();
        if (!clock.isEmpty() && (clock.size() != 5 || clock[2] != u':'))
            __builtin_trap();
    }
    kevora::parseDecimalInteger(text);
    return 0;
}
