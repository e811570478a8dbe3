/*
 * Builds lists of stream items with a lower-case search key beside each name, and searches them.
 * The builder's last step makes the keys, so that item and key share an index; matching then scans
 * only the keys and returns row numbers.
 */
#include "core/stream_items.h"

#include <QString>
#include <numeric>

namespace kevora {
namespace {

// A capacity of 15 counts as 0, and one of 20 as 21 with the terminator.
std::size_t textHeapBytes(const std::string& text) {
    // Short texts live inside the string itself.
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

} // namespace

std::optional<std::string_view> StreamItems::icon(std::size_t index) const {
    const std::optional<std::string>& icon = m_items[index].icon;
    // The view points into the list's own string, so it must not outlive the list.
    return icon ? std::optional<std::string_view>(*icon) : std::nullopt;
}

std::optional<std::string_view> StreamItems::containerExtension(std::size_t index) const {
    const std::optional<std::string>& extension = m_items[index].containerExtension;
    return extension ? std::optional<std::string_view>(*extension) : std::nullopt;
}

std::size_t StreamItems::heapBytes() const {
    // Capacity is counted rather than size, since reserved but unused slots take memory too.
    std::size_t bytes =
        m_items.capacity() * sizeof(StreamItem) + m_keys.capacity() * sizeof(std::string);
    for (const StreamItem& item : m_items) {
        bytes +=
            textHeapBytes(item.name) + textHeapBytes(item.categoryId) + textHeapBytes(item.type);
        if (item.icon)
            bytes += textHeapBytes(*item.icon);
        if (item.containerExtension)
            bytes += textHeapBytes(*item.containerExtension);
    }
    for (const std::string& key : m_keys)
        bytes += textHeapBytes(key);
    return bytes;
}

// Uses up the builder: the items move out with the keys, in the same order.
StreamItems StreamItems::Builder::finish() && {
    m_items.m_keys.reserve(m_items.m_items.size());
    for (const StreamItem& item : m_items.m_items)
        m_items.m_keys.push_back(searchKeyOf(item.name));
    return std::move(m_items);
}

std::string searchKeyOf(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toLower().toStdString();
}

// The query must already have gone through searchKeyOf: "News" would never match the key "news".
std::vector<std::uint32_t> matchingRows(const StreamItems& items, std::string_view queryKey) {
    std::vector<std::uint32_t> rows;
    if (queryKey.empty()) {
        rows.resize(items.size());
        // Three items give rows 0, 1, 2.
        std::iota(rows.begin(), rows.end(), 0u);
        return rows;
    }
    for (std::size_t row = 0; row < items.size(); ++row) {
        if (items.searchKey(row).find(queryKey) != std::string_view::npos)
            rows.push_back(std::uint32_t(row));
    }
    return rows;
}

} // namespace kevora
