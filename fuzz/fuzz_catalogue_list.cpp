// Lists of categories and of items, read from any bytes.
#include "core/catalogue_decoder.h"
#include "fuzz_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kevora::fuzz::decodeExpectingOnlyKnownFailures([&] {
        const kevora::JsonBody body = kevora::fuzz::bodyOf(data, size);
        kevora::fuzz::decodeExpectingOnlyKnownFailures([&] { kevora::decodeCategories(body); });
        for (const kevora::StreamItem& item : kevora::decodeStreams(body, "movie")) {
            if (item.type != "movie")
                __builtin_trap();
        }
    });
    return 0;
}
