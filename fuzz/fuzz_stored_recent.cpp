// A stored recent entry, read from any bytes: only FormatError may stop the read, and an entry
// read comes back the same after being written again.
#include "core/errors/format_error.h"
#include "core/personal/history_item.h"
#include "fuzz_stored.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const kevora::HistoryItem item =
            kevora::HistoryItem::fromJson(kevora::fuzz::bytesOf(data, size));
        kevora::fuzz::expectSame(kevora::HistoryItem::fromJson(item.toJson()) == item);
    } catch (const kevora::FormatError&) {
    }
    return 0;
}
