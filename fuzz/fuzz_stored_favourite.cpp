// A stored favourite, read from any bytes: only FormatError may stop the read, and a favourite
// read comes back the same after being written again.
#include "core/favourite_json.h"
#include "core/format_error.h"
#include "fuzz_stored.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const kevora::StreamItem item =
            kevora::favouriteFromJson(kevora::fuzz::bytesOf(data, size));
        kevora::fuzz::expectSame(kevora::favouriteFromJson(kevora::favouriteToJson(item)) == item);
    } catch (const kevora::FormatError&) {
    }
    return 0;
}
