// Guide texts: the lines of the input are the titles and descriptions of one answer. Decoding
// never fails, and gives either every text as it came or every one as its strict Base64 decoding.
#include "core/guide/base64_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> texts;
    for (std::size_t from = 0; from <= input.size();) {
        const std::size_t end = std::min(input.find('\n', from), input.size());
        texts.emplace_back(input.substr(from, end - from));
        from = end + 1;
    }
    const std::vector<std::string> shown = kevora::decodeGuideTexts(texts);
    if (shown.size() != texts.size())
        __builtin_trap();
    if (shown == texts)
        return 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto decoded = kevora::decodeBase64Text(texts[i]);
        if (texts[i].empty() ? !shown[i].empty() : (!decoded || shown[i] != *decoded))
            __builtin_trap();
        if (shown[i].size() > texts[i].size())
            __builtin_trap();
    }
    return 0;
}
