#pragma once

#include "core/json/pod_buffer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kevora {

/// Distinct short texts (category ids, types, extensions) one after another, each stored once.
class SharedTexts {
public:
    std::size_t size() const { return m_ends.size(); }
    std::string_view text(std::uint32_t index) const {
        const std::uint32_t begin = index == 0 ? 0 : m_ends[index - 1];
        return {m_bytes.data() + begin, m_ends[index] - begin};
    }
    /// Adds `text` at the end and gives its index.
    std::uint32_t add(std::string_view text);
    void shrinkToFit();
    std::size_t heapBytes() const { return m_bytes.heapBytes() + m_ends.heapBytes(); }

private:
    PodBuffer<char> m_bytes;
    PodBuffer<std::uint32_t> m_ends;
};

} // namespace kevora
