/*
 * Appends texts to one byte buffer and records where each ends; a text begins where the one before
 * it ended.
 */
#include "core/catalogue/shared_texts.h"

#include <limits>
#include <stdexcept>

namespace kevora {

std::uint32_t SharedTexts::add(std::string_view text) {
    // Indices and offsets are 32 bits.
    constexpr std::size_t largest = std::numeric_limits<std::uint32_t>::max() - 1;
    // Subtracting on the right avoids an overflowing sum, and checking first leaves both buffers
    // unchanged on failure.
    if (size() >= largest || text.size() > largest - m_bytes.size())
        throw std::length_error("Too many distinct texts in one list.");
    m_bytes.append(text.data(), text.size());
    m_ends.push_back(std::uint32_t(m_bytes.size()));
    return std::uint32_t(size() - 1);
}

void SharedTexts::shrinkToFit() {
    m_bytes.shrinkToFit();
    m_ends.shrinkToFit();
}

} // namespace kevora
