/*
 * Finds the first occurrence of a needle in a byte range by testing the needle's first and last
 * byte together and comparing the middle only where both match. With SSE2 it tests sixteen places
 * at once, and a memchr loop takes the places left over. Both go upwards, so the lowest match
 * wins; null means none.
 */
#include "core/substring_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kevora {

namespace {

const char* findByte(const char* first, const char* last, char byte) {
    return static_cast<const char*>(std::memchr(first, byte, std::size_t(last - first)));
}

// Tests one place whose first and last byte are known to match.
bool matchesAt(const char* place, std::string_view needle) {
    // The needle has at least two bytes here, so the count cannot wrap; with exactly two, nothing
    // is left to compare and the place matches.
    return std::memcmp(place + 1, needle.data() + 1, needle.size() - 2) == 0;
}

} // namespace

const char* findSubstring(const char* first, const char* last, std::string_view needle) {
    const std::size_t length = needle.size();
    if (std::size_t(last - first) < length)
        return nullptr;
    if (length == 1)
        return findByte(first, last, needle.front());
    const char head = needle.front();
    const char tail = needle.back();
    // Places from `first` up to, not including, `stop` leave room for the whole needle.
    const char* const stop = last - length + 1;
    const char* place = first;
#if defined(__SSE2__)
    const __m128i heads = _mm_set1_epi8(head);
    const __m128i tails = _mm_set1_epi8(tail);
    // With 20 bytes of text and a needle of 5 there are 16 places, and the load at `atTail` covers
    // bytes 4 to 19, ending exactly at `last`.
    for (; stop - place >= 16; place += 16) {
        const __m128i atHead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(place));
        const __m128i atTail =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(place + length - 1));
        unsigned candidates = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(atHead, heads), _mm_cmpeq_epi8(atTail, tails))));
        while (candidates != 0) {
            const char* candidate = place + __builtin_ctz(candidates);
            if (matchesAt(candidate, needle))
                return candidate;
            // Clears the lowest set bit, so candidates are tried in ascending order.
            candidates &= candidates - 1;
        }
    }
#endif
    while (place < stop) {
        place = findByte(place, stop, head);
        if (!place)
            return nullptr;
        if (place[length - 1] == tail && matchesAt(place, needle))
            return place;
        ++place;
    }
    return nullptr;
}

} // namespace kevora
