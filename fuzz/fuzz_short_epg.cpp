// Short guide answers, read from any bytes.
#include "core/guide/short_epg_decoder.h"
#include "fuzz_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kevora::fuzz::decodeExpectingOnlyKnownFailures([&] {
        // The result of isNow() is dropped: each decoded entry only has to get through the call
        // without crashing or throwing anything unexpected.
        for (const kevora::EpgEntry& entry :
             kevora::decodeShortEpg(kevora::fuzz::bodyOf(data, size)))
            entry.isNow();
    });
    return 0;
}
