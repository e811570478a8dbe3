// Series details, read from any bytes; the episodes must come out sorted.
#include "core/catalogue/catalogue_decoder.h"
#include "fuzz_answer.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A known decoding failure skips the order check, but a trap is no exception, so the wrapper
    // cannot swallow it.
    kevora::fuzz::decodeExpectingOnlyKnownFailures([&] {
        const kevora::SeriesInfo series =
            kevora::decodeSeriesInfo(kevora::fuzz::bodyOf(data, size));
        const bool sorted = std::is_sorted(series.episodes.begin(), series.episodes.end(),
                                           [](const kevora::Episode& a, const kevora::Episode& b) {
                                               // Season decides first, episode number only within
                                               // one season: 1/9 before 2/1 passes, 2/1 before 1/9
                                               // traps, and two equal pairs pass.
                                               return a.season != b.season
                                                          ? a.season < b.season
                                                          : a.episodeNum < b.episodeNum;
                                           });
        if (!sorted)
            __builtin_trap();
    });
    return 0;
}
