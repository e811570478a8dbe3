// A stored favorite, read from any bytes: only FormatError may stop the read, and a favorite
// read comes back the same after being written again.
#include "core/errors/format_error.h"
#include "core/personal/favorite_json.h"
#include "fuzz_stored.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const kevora::StreamItem item = kevora::favoriteFromJson(kevora::fuzz::bytesOf(data, size));
        kevora::fuzz::expectSame(kevora::favoriteFromJson(kevora::favoriteToJson(item)) == item);
    } catch (const kevora::FormatError&) {
    }
    return 0;
}
