/*
 * Keeps the favourites as a list of JSON texts under one preference key. all() reads and parses
 * that list; toggle() reads it through all(), removes or appends one item and writes the whole
 * list back.
 */
#include "core/favorites.h"

#include "core/favourite_json.h"
#include "core/library_change_queue.h"
#include "core/preference_store.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

const QString listKey = u"favorites_v1"_s;

// Every toggle has to take its turn from the same queue, hence one static object, built on first
// use.
LibraryChangeQueue& changes() {
    static LibraryChangeQueue queue;
    return queue;
}

} // namespace

// The id alone does not tell items apart: "movie:7" and "series:7" are two favourites.
QString Favorites::_itemKey(const StreamItem& item) {
    return QString::fromStdString(item.type) + u':' + QString::number(item.id);
}

QByteArray Favorites::_itemToJson(const StreamItem& item) {
    return favouriteToJson(item);
}

StreamItem Favorites::_itemFromJson(QByteArrayView json) {
    return favouriteFromJson(json);
}

QCoro::Task<std::vector<StreamItem>> Favorites::all() {
    const PreferenceStore store = PreferenceStore::shared();
    const std::optional<QStringList> stored = co_await store.textList(listKey);
    std::vector<StreamItem> items;
    if (!stored)
        co_return items;
    items.reserve(static_cast<std::size_t>(stored->size()));
    // One text that cannot be read throws out of all(), and so out of toggle() before it writes
    // anything.
    for (const QString& text : *stored)
        items.push_back(_itemFromJson(text.toUtf8()));
    co_return items;
}

QCoro::Task<bool> Favorites::toggle(StreamItem item) {
    // Held until the end, across both read and write: a change made between them would be
    // overwritten.
    const LibraryChangeQueue::Turn turn = co_await changes().begin();
    std::vector<StreamItem> items = co_await all();

    const QString key = _itemKey(item);
    // Removes all entries with this key, so a stored duplicate goes in the same call.
    const auto removed =
        std::erase_if(items, [&key](const StreamItem& entry) { return _itemKey(entry) == key; });
    if (removed == 0)
        items.push_back(std::move(item));

    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const StreamItem& entry : items)
        texts.append(QString::fromUtf8(_itemToJson(entry)));
    const PreferenceStore store = PreferenceStore::shared();
    co_await store.setTextList(listKey, texts);
    co_return removed == 0;
}

} // namespace kevora
