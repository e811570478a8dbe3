#pragma once

#include "core/models.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kevora {

/// The items of one list, in the order given, with the search key of every name made once when
/// the list is made (so that it can be made off the UI thread and a keystroke only scans). Never
/// changed after it is made: screens share it read-only.
class StreamItems {
public:
    class Builder;
    class const_iterator;

    StreamItems() = default;

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

    /// The whole item, its texts copied out: for handing one item on (play, favourite).
    StreamItem operator[](std::size_t index) const { return m_items[index]; }
    StreamItem front() const { return m_items.front(); }
    StreamItem back() const { return m_items.back(); }
    const_iterator begin() const;
    const_iterator end() const;

    // What list rows show, without copying.
    std::int64_t id(std::size_t index) const { return m_items[index].id; }
    std::string_view name(std::size_t index) const { return m_items[index].name; }
    std::optional<std::string_view> icon(std::size_t index) const;
    std::string_view categoryId(std::size_t index) const { return m_items[index].categoryId; }
    std::string_view type(std::size_t index) const { return m_items[index].type; }
    std::optional<std::string_view> containerExtension(std::size_t index) const;
    /// The name in lower case (see searchKeyOf).
    std::string_view searchKey(std::size_t index) const { return m_keys[index]; }

    /// Bytes the list holds on the heap, itself excluded.
    std::size_t heapBytes() const;

private:
    std::vector<StreamItem> m_items;
    std::vector<std::string> m_keys;
};

/// Collects items in order and makes the list; the search keys are made by finish().
class StreamItems::Builder {
public:
    void reserve(std::size_t count) { m_items.m_items.reserve(count); }
    void add(StreamItem item) { m_items.m_items.push_back(std::move(item)); }
    StreamItems finish() &&;

private:
    StreamItems m_items;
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

/// The search key of a text: UTF-8 in lower case by the full Unicode mapping, whatever the
/// locale. A name matches a query when the name's key contains the query's key.
std::string searchKeyOf(std::string_view utf8);

/// The rows of `items` whose search key contains `queryKey`, in list order; every row for an
/// empty key.
std::vector<std::uint32_t> matchingRows(const StreamItems& items, std::string_view queryKey);

} // namespace kevora
