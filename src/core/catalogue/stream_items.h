#pragma once

#include "core/catalogue/catalogue_values.h"
#include "core/catalogue/intern_index.h"
#include "core/catalogue/shared_texts.h"
#include "core/json/pod_buffer.h"
#include "core/search/search_key.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kevora {

/// One item's fields as views of texts that live elsewhere: how a decoder hands an item to
/// StreamItems::Builder without making a string per field.
struct StreamItemView {
    std::int64_t id = 0;
    std::string_view name;
    std::optional<std::string_view> icon;
    std::string_view categoryId;
    std::string_view type;
    std::optional<std::string_view> containerExtension;
};

/// The items of one list, in the order given, with the search key of every name made once when
/// the list is made (so that it can be made off the UI thread and a keystroke only scans). Never
/// changed after it is made: screens share it read-only.
///
/// Compact: the names, the icons and the search keys each lie in one buffer, read through
/// offsets; category ids, types and extensions, which few items differ in, are stored once per
/// list.
class StreamItems {
public:
    class Builder;
    class const_iterator;

    StreamItems() = default;

    std::size_t size() const { return m_ids.size(); }
    bool empty() const { return m_ids.empty(); }

    /// The whole item, its texts copied out: for handing one item on (play, favorite).
    StreamItem operator[](std::size_t index) const;
    StreamItem front() const { return (*this)[0]; }
    StreamItem back() const { return (*this)[size() - 1]; }
    const_iterator begin() const;
    const_iterator end() const;

    // What list rows show, without copying.
    std::int64_t id(std::size_t index) const { return m_ids[index]; }
    std::string_view name(std::size_t index) const { return slice(m_names, m_nameEnds, index); }
    std::optional<std::string_view> icon(std::size_t index) const;
    std::string_view categoryId(std::size_t index) const {
        return m_texts.text(sharedFields(index).categoryId);
    }
    std::string_view type(std::size_t index) const {
        return m_texts.text(sharedFields(index).type);
    }
    std::optional<std::string_view> containerExtension(std::size_t index) const;
    /// The name in lower case (see searchKeyOf).
    std::string_view searchKey(std::size_t index) const;
    /// All fields of one item as views into the list.
    StreamItemView view(std::size_t index) const;

    /// Bytes the list holds on the heap, itself excluded.
    std::size_t heapBytes() const;
    /// The part of heapBytes() that the search keys take.
    std::size_t searchKeyHeapBytes() const;

private:
    friend std::vector<std::uint32_t> matchingRows(const StreamItems& items,
                                                   std::string_view queryKey);

    static std::string_view slice(const PodBuffer<char>& bytes,
                                  const PodBuffer<std::uint32_t>& ends, std::size_t index) {
        const std::uint32_t begin = index == 0 ? 0 : ends[index - 1];
        return {bytes.data() + begin, ends[index] - begin};
    }

    /// What few items differ in, stored once per list for all items that share it.
    struct SharedFields {
        std::uint32_t categoryId = 0;         ///< index into m_texts
        std::uint32_t type = 0;               ///< index into m_texts
        std::uint32_t containerExtension = 0; ///< index into m_texts, or noText
        std::uint32_t hasIcon = 0;

        friend bool operator==(const SharedFields&, const SharedFields&) = default;
    };
    static constexpr std::uint32_t noText = 0xFFFFFFFF;

    const SharedFields& sharedFields(std::size_t index) const {
        return m_sharedFields[m_sharedFieldsOf[index]];
    }

    PodBuffer<std::int64_t> m_ids;
    PodBuffer<char> m_names;
    PodBuffer<std::uint32_t> m_nameEnds;
    /// Icons one after another; an absent icon takes no bytes.
    PodBuffer<char> m_icons;
    PodBuffer<std::uint32_t> m_iconEnds;
    /// Per item, an index into m_sharedFields.
    PodBuffer<std::uint32_t> m_sharedFieldsOf;
    PodBuffer<SharedFields> m_sharedFields;
    SharedTexts m_texts;
    /// Every key followed by keySeparator, a byte that UTF-8 never holds, so that a scan of the
    /// whole buffer never matches across two keys. m_keyEnds holds where each separator is.
    PodBuffer<char> m_keys;
    PodBuffer<std::uint32_t> m_keyEnds;
};

/// Collects items in order and makes the list; each name's search key is made as it is added.
class StreamItems::Builder {
public:
    /// Makes room for `count` items.
    void reserve(std::size_t count);
    void add(const StreamItem& item);
    /// As add(), from views: the texts are copied into the list.
    void addView(const StreamItemView& item);
    /// Adds every item of a finished list, in its order, with the keys it already has.
    void append(const StreamItems& items);
    StreamItems finish() &&;

private:
    std::uint32_t internText(std::string_view text);
    std::uint32_t internSharedFields(const SharedFields& fields);
    void addKey(std::string_view name);

    StreamItems m_items;
    InternIndex m_textIndex;
    InternIndex m_sharedFieldsIndex;
    /// The item added last, whose shared texts the next item most often repeats.
    std::optional<std::uint32_t> m_lastSharedFields;
};

/// Walks the items by value, as operator[] gives them.
class StreamItems::const_iterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = StreamItem;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = StreamItem;

    const_iterator() = default;
    const_iterator(const StreamItems* items, std::size_t index)
        : m_items(items)
        , m_index(index) {}

    StreamItem operator*() const { return (*m_items)[m_index]; }
    const_iterator& operator++() {
        ++m_index;
        return *this;
    }
    const_iterator operator++(int) {
        const_iterator before = *this;
        ++m_index;
        return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
        return a.m_index == b.m_index;
    }

private:
    const StreamItems* m_items = nullptr;
    std::size_t m_index = 0;
};

inline StreamItems::const_iterator StreamItems::begin() const {
    return {this, 0};
}
inline StreamItems::const_iterator StreamItems::end() const {
    return {this, size()};
}

/// A decoded list of items, shared read-only between the screens that show it.
using StreamList = std::shared_ptr<const StreamItems>;

/// The rows of `items` whose search key contains `queryKey` (a searchKeyOf() result), in list
/// order; every row for an empty key.
std::vector<std::uint32_t> matchingRows(const StreamItems& items, std::string_view queryKey);

} // namespace kevora
