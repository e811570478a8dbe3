/*
 * Moves a hash table's entries into a new one of `slotCount` slots, which must be a power of two
 * for the mask and exceed the number of entries for probing to end.
 */
#include "core/catalogue/intern_index.h"

#include <algorithm>

namespace kevora {

void InternIndex::rehash(std::size_t slotCount) {
    PodBuffer<Slot> slots;
    std::fill_n(slots.extend(slotCount), slotCount, Slot{0, 0});
    const std::size_t mask = slotCount - 1;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const Slot slot = m_slots[i];
        if (slot.indexPlusOne == 0)
            continue;
        // The stored hash suffices to place an entry again; the values themselves are not
        // consulted.
        std::size_t at = slot.hash & mask;
        while (slots[at].indexPlusOne != 0)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
    m_slots = std::move(slots);
}

} // namespace kevora
