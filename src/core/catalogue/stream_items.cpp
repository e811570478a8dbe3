/*
 * Builds, reads and searches a list of items kept as parallel columns, where row i of each column
 * belongs to the same item. Texts lie in byte buffers cut by end offsets, and each row points to a
 * record of fields that other rows may share. The builder extends every per-row column by one
 * entry per item, or joins a finished list by shifting its offsets and mapping its indices;
 * finish() then trims the buffers and moves the list out. matchingRows() scans the key buffer as a
 * whole and turns match positions back into rows.
 */
#include "core/catalogue/stream_items.h"

#include "core/search/substring_search.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace kevora {

namespace {

/// Ends the search key of each row; UTF-8 never holds this byte.
constexpr char keySeparator = char(0xFF);

/// Offsets are 32 bits: a list's texts of each kind stay under 4 GiB.
std::uint32_t checkedOffset(std::size_t offset) {
    if (offset > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("The list's texts exceed 4 GiB.");
    return std::uint32_t(offset);
}

std::uint32_t hashOf(std::string_view text) {
    // FNV-1a: short texts, few of them.
    std::uint32_t hash = 2166136261u;
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed.
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

std::optional<std::string> ownedText(std::optional<std::string_view> text) {
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

std::optional<std::string_view> viewOf(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

} // namespace

// --- StreamItems ---

StreamItem StreamItems::operator[](std::size_t index) const {
    const StreamItemView item = view(index);
    return {item.id,
            std::string(item.name),
            ownedText(item.icon),
            std::string(item.categoryId),
            std::string(item.type),
            ownedText(item.containerExtension)};
}

std::optional<std::string_view> StreamItems::icon(std::size_t index) const {
    // A missing icon and an empty one both take no bytes, so only the flag tells them apart.
    if (!sharedFields(index).hasIcon)
        return std::nullopt;
    return slice(m_icons, m_iconEnds, index);
}

std::optional<std::string_view> StreamItems::containerExtension(std::size_t index) const {
    const std::uint32_t extension = sharedFields(index).containerExtension;
    if (extension == noText)
        return std::nullopt;
    return m_texts.text(extension);
}

std::string_view StreamItems::searchKey(std::size_t index) const {
    // The 1 steps over the separator. Keys "ab" and "c" are stored as a, b, separator, c,
    // separator with ends 2 and 4, so the second key begins at 3 and is 1 byte long.
    const std::uint32_t begin = index == 0 ? 0 : m_keyEnds[index - 1] + 1;
    return {m_keys.data() + begin, m_keyEnds[index] - begin};
}

StreamItemView StreamItems::view(std::size_t index) const {
    return {id(index),         name(index), icon(index),
            categoryId(index), type(index), containerExtension(index)};
}

std::size_t StreamItems::heapBytes() const {
    return m_ids.heapBytes() + m_names.heapBytes() + m_nameEnds.heapBytes() + m_icons.heapBytes() +
           m_iconEnds.heapBytes() + m_sharedFieldsOf.heapBytes() + m_sharedFields.heapBytes() +
           m_texts.heapBytes() + searchKeyHeapBytes();
}

std::size_t StreamItems::searchKeyHeapBytes() const {
    return m_keys.heapBytes() + m_keyEnds.heapBytes();
}

// --- StreamItems::Builder ---

void StreamItems::Builder::reserve(std::size_t count) {
    StreamItems& items = m_items;
    // Only the per-row columns can be sized from the count; the text buffers grow as texts arrive.
    items.m_ids.reserve(count);
    items.m_nameEnds.reserve(count);
    items.m_iconEnds.reserve(count);
    items.m_sharedFieldsOf.reserve(count);
    items.m_keyEnds.reserve(count);
}

std::uint32_t StreamItems::Builder::internText(std::string_view text) {
    SharedTexts& texts = m_items.m_texts;
    // The hash only narrows the search: the texts themselves are compared, so two texts with the
    // same hash still get separate indices.
    return m_textIndex.intern(
        hashOf(text), [&](std::uint32_t index) { return texts.text(index) == text; },
        [&] { return texts.add(text); });
}

std::uint32_t StreamItems::Builder::internSharedFields(const SharedFields& fields) {
    PodBuffer<SharedFields>& shared = m_items.m_sharedFields;
    // Doubling leaves the lowest bit to hasIcon, so records that differ only there get different
    // hashes. The odd multiplier below keeps them different while mixing the bits, of which the
    // index uses the low ones to pick a slot.
    const std::uint32_t hash =
        (((fields.categoryId * 31u) ^ fields.type) * 31u ^ fields.containerExtension) * 2u +
        fields.hasIcon;
    return m_sharedFieldsIndex.intern(
        hash * 2654435761u, [&](std::uint32_t index) { return shared[index] == fields; },
        [&] {
            shared.push_back(fields);
            return std::uint32_t(shared.size() - 1);
        });
}

void StreamItems::Builder::addKey(std::string_view name) {
    PodBuffer<char>& keys = m_items.m_keys;
    const std::size_t begin = keys.size();
    // Room for the longest possible key and its separator is taken first, the key is written in
    // place, and truncate() gives back the rest. With 10 bytes held and a key of 4, the separator
    // lands at 14, the buffer ends up with 15 bytes and 14 is recorded as the key's end.
    char* room = keys.extend(largestSearchKeySize(name.size()) + 1);
    const std::size_t length = writeSearchKey(name, room);
    room[length] = keySeparator;
    keys.truncate(begin + length + 1);
    m_items.m_keyEnds.push_back(checkedOffset(begin + length));
}

void StreamItems::Builder::add(const StreamItem& item) {
    addView({item.id, item.name, viewOf(item.icon), item.categoryId, item.type,
             viewOf(item.containerExtension)});
}

void StreamItems::Builder::addView(const StreamItemView& item) {
    StreamItems& items = m_items;
    // Neighbours mostly share their category, type and extension: each is compared with the
    // last item's before it is looked up.
    const SharedFields* last =
        m_lastSharedFields ? &items.m_sharedFields[*m_lastSharedFields] : nullptr;
    // noText is not an index, so it has to be ruled out before the last item's text is looked up.
    const auto textIndex = [&](std::uint32_t SharedFields::*field, std::string_view text) {
        if (last && last->*field != noText && items.m_texts.text(last->*field) == text)
            return last->*field;
        return internText(text);
    };
    SharedFields fields;
    fields.categoryId = textIndex(&SharedFields::categoryId, item.categoryId);
    fields.type = textIndex(&SharedFields::type, item.type);
    fields.containerExtension =
        item.containerExtension
            ? textIndex(&SharedFields::containerExtension, *item.containerExtension)
            : noText;
    fields.hasIcon = item.icon.has_value();
    // `last` points into the buffer that internSharedFields() may grow, so it must not be used
    // after this. The builder remembers an index between items for the same reason.
    const std::uint32_t shared =
        last && *last == fields ? *m_lastSharedFields : internSharedFields(fields);

    const auto appendText = [](PodBuffer<char>& bytes, PodBuffer<std::uint32_t>& ends,
                               std::string_view text) {
        bytes.append(text.data(), text.size());
        ends.push_back(checkedOffset(bytes.size()));
    };
    appendText(items.m_names, items.m_nameEnds, item.name);
    // A missing icon still records an end, equal to the previous one, so that the column stays in
    // step with the rows.
    appendText(items.m_icons, items.m_iconEnds, item.icon.value_or(std::string_view()));
    addKey(item.name);
    items.m_sharedFieldsOf.push_back(shared);
    items.m_ids.push_back(item.id);
    m_lastSharedFields = shared;
}

namespace {

// Appends `from`'s offsets moved past the `base` bytes already in this list.
void appendShifted(PodBuffer<std::uint32_t>& to, const PodBuffer<std::uint32_t>& from,
                   std::size_t base) {
    // Offsets never decrease, so checking the last covers them all; the extra 1 counts the
    // separator that follows the last key. With a base of 100, ends 5 and 9 become 105 and 109.
    checkedOffset(base + (from.empty() ? 0 : from.back()) + 1);
    std::uint32_t* out = to.extend(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        out[i] = std::uint32_t(from[i] + base);
}

} // namespace

void StreamItems::Builder::append(const StreamItems& other) {
    // The last line reads the final appended row, so there must be at least one.
    if (other.empty())
        return;
    StreamItems& items = m_items;
    // The other list's shared fields get indices of this one.
    std::vector<std::uint32_t> textIndex(other.m_texts.size());
    // A text this list already holds keeps its index here, so the same text may be 0 in the other
    // list and 3 in this one.
    for (std::uint32_t i = 0; i < textIndex.size(); ++i)
        textIndex[i] = internText(other.m_texts.text(i));
    // noText passes through unchanged, as it would index far outside `textIndex`.
    const auto mapped = [&](std::uint32_t text) {
        return text == noText ? noText : textIndex[text];
    };
    // Lookups are made per distinct record, not per row: 10,000 rows sharing 5 records need 5 of
    // them, and the rows are then mapped by plain indexing.
    std::vector<std::uint32_t> sharedIndex(other.m_sharedFields.size());
    for (std::size_t i = 0; i < sharedIndex.size(); ++i) {
        const SharedFields& fields = other.m_sharedFields[i];
        sharedIndex[i] = internSharedFields({mapped(fields.categoryId), mapped(fields.type),
                                             mapped(fields.containerExtension), fields.hasIcon});
    }

    items.m_ids.append(other.m_ids.data(), other.m_ids.size());
    // Each set of offsets is shifted before its bytes are appended, because the shift is the size
    // the buffer had until then.
    appendShifted(items.m_nameEnds, other.m_nameEnds, items.m_names.size());
    items.m_names.append(other.m_names.data(), other.m_names.size());
    appendShifted(items.m_iconEnds, other.m_iconEnds, items.m_icons.size());
    items.m_icons.append(other.m_icons.data(), other.m_icons.size());
    std::uint32_t* shared = items.m_sharedFieldsOf.extend(other.size());
    for (std::size_t i = 0; i < other.size(); ++i)
        shared[i] = sharedIndex[other.m_sharedFieldsOf[i]];
    // The copied keys bring their separators along, so the two lists' keys stay apart without
    // another byte between them.
    appendShifted(items.m_keyEnds, other.m_keyEnds, items.m_keys.size());
    items.m_keys.append(other.m_keys.data(), other.m_keys.size());
    // The next addView() compares with the last row appended. `shared` is still valid, as its
    // buffer has not grown since extend().
    m_lastSharedFields = shared[other.size() - 1];
}

// Uses the builder up: the list is moved out, while the two intern indexes, needed only for
// building, stay behind.
StreamItems StreamItems::Builder::finish() && {
    StreamItems& items = m_items;
    items.m_ids.shrinkToFit();
    items.m_names.shrinkToFit();
    items.m_nameEnds.shrinkToFit();
    items.m_icons.shrinkToFit();
    items.m_iconEnds.shrinkToFit();
    items.m_sharedFieldsOf.shrinkToFit();
    items.m_sharedFields.shrinkToFit();
    items.m_texts.shrinkToFit();
    items.m_keys.shrinkToFit();
    items.m_keyEnds.shrinkToFit();
    return std::move(m_items);
}

// --- the filter ---

std::vector<std::uint32_t> matchingRows(const StreamItems& items, std::string_view queryKey) {
    std::vector<std::uint32_t> rows;
    // An empty key selects every row, so the row numbers are filled in without a scan.
    if (queryKey.empty()) {
        rows.resize(items.size());
        std::iota(rows.begin(), rows.end(), 0u);
        return rows;
    }
    // No key holds the separator, so a query that does would match nothing; ruling it out lets
    // the scan run over the whole buffer without ever matching across two keys.
    if (queryKey.find(keySeparator) != std::string_view::npos)
        return rows;
    const char* const keys = items.m_keys.data();
    const char* const end = keys + items.m_keys.size();
    const std::uint32_t* const keyEnds = items.m_keyEnds.data();
    std::size_t row = 0;
    const char* from = keys;
    while (const char* found = findSubstring(from, end, queryKey)) {
        const std::size_t at = std::size_t(found - keys);
        // Matches come in rising order, so `row` only moves forward and the offsets are walked
        // once for the whole scan. With keys "ab" and "cde" the ends are 2 and 6: "de" is found at
        // 4, past the end of row 0 but not of row 1. The loop stops in time because a match always
        // lies before the last separator.
        while (keyEnds[row] < at)
            ++row;
        rows.push_back(std::uint32_t(row));
        // On with the next key: one match is enough for a row.
        from = keys + keyEnds[row] + 1;
        ++row;
    }
    return rows;
}

} // namespace kevora
