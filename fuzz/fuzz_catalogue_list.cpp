// Lists of categories and of items, read from any bytes; the compact list of the screens holds
// exactly the items of the plain decoding.
#include "core/catalogue/catalogue_decoder.h"
#include "fuzz_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kevora::fuzz::decodeExpectingOnlyKnownFailures([&] {
        const kevora::JsonBody body = kevora::fuzz::bodyOf(data, size);
        kevora::fuzz::decodeExpectingOnlyKnownFailures([&] { kevora::decodeCategories(body); });
        const std::vector<kevora::StreamItem> items = kevora::decodeStreams(body, "movie");
        const kevora::StreamItems list = kevora::decodeStreamItems(body, "movie");
        if (list.size() != items.size())
            __builtin_trap();
        for (std::size_t row = 0; row < items.size(); ++row) {
            if (items[row].type != "movie" || list[row] != items[row] ||
                list.searchKey(row) != kevora::searchKeyOf(items[row].name))
                __builtin_trap();
        }
        if (!items.empty() && kevora::matchingRows(list, list.searchKey(0)).front() != 0)
            __builtin_trap();
    });
    return 0;
}
