#pragma once

#include "core/json/pod_buffer.h"

#include <cstddef>
#include <cstdint>

namespace kevora {

/// Finds values that are kept elsewhere by their hash and an equality test: open addressing
/// over (hash, index) pairs. Only needed while a list is built.
class InternIndex {
public:
    /// The index of the value with `hash` for which `isHeld(index)` is true; when there is none,
    /// `add()` stores the value and gives its index, which is recorded.
    template <typename IsHeld, typename Add>
    std::uint32_t intern(std::uint32_t hash, IsHeld&& isHeld, Add&& add) {
        if (m_slots.size() < 2 * (m_count + 1))
            rehash(m_slots.empty() ? 64 : m_slots.size() * 2);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = m_slots[at];
            if (slot.indexPlusOne == 0) {
                const std::uint32_t index = add();
                slot = {hash, index + 1};
                ++m_count;
                return index;
            }
            if (slot.hash == hash && isHeld(slot.indexPlusOne - 1))
                return slot.indexPlusOne - 1;
        }
    }

private:
    struct Slot {
        std::uint32_t hash;
        std::uint32_t indexPlusOne; ///< 0: a free slot
    };
    void rehash(std::size_t slotCount);

    PodBuffer<Slot> m_slots;
    std::size_t m_count = 0;
};

} // namespace kevora
