#include "core/search/substring_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kevora {

namespace {

const char* findByte(const char* first, const char* last, char byte) {
    return static_cast<const char*>(std::memchr(first, byte, std::size_t(last - first)));
}

} // namespace

const char* findSubstring(const char* first, const char* last, std::string_view needle) {
    const std::size_t length = needle.size();
    if (std::size_t(last - first) < length)
        return nullptr;
    if (length == 1)
        return findByte(first, last, needle.front());
    // Two bytes of the needle sift the places. The last byte and, in front, the first one; but a
    // needle that starts with the lead byte of a character (0xC0 and up) sifts by the byte after
    // it, since a lead byte names a whole script and follows in almost every letter of it.
    const std::size_t front = static_cast<unsigned char>(needle[0]) >= 0xC0 && length > 2 ? 1 : 0;
    const std::size_t back = length - 1;
    const char frontByte = needle[front];
    const char backByte = needle[back];
    const auto matchesAt = [&](const char* place) {
        return std::memcmp(place, needle.data(), length) == 0;
    };
    // Places from `first` up to, not including, `stop` leave room for the whole needle.
    const char* const stop = last - length + 1;
    const char* place = first;
#if defined(__SSE2__)
    const __m128i fronts = _mm_set1_epi8(frontByte);
    const __m128i backs = _mm_set1_epi8(backByte);
    for (; stop - place >= 16; place += 16) {
        const __m128i atFront = _mm_loadu_si128(reinterpret_cast<const __m128i*>(place + front));
        const __m128i atBack = _mm_loadu_si128(reinterpret_cast<const __m128i*>(place + back));
        unsigned candidates = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(atFront, fronts), _mm_cmpeq_epi8(atBack, backs))));
        while (candidates != 0) {
            const char* candidate = place + __builtin_ctz(candidates);
            if (matchesAt(candidate))
                return candidate;
            candidates &= candidates - 1;
        }
    }
#endif
    for (; place < stop; ++place) {
        place = findByte(place + front, stop + front, frontByte);
        if (!place)
            return nullptr;
        place -= front;
        if (place[back] == backByte && matchesAt(place))
            return place;
    }
    return nullptr;
}

} // namespace kevora
