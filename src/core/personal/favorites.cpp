/*
 * Keeps the favorites as a list of JSON texts and flips items in and out of it. Both public calls
 * capture the store and hand a closure to the store worker, where _readAll parses the entries;
 * _toggleNow then edits the vector and writes the whole list back. Reading comes before writing,
 * so a parse failure leaves the stored list untouched.
 */
#include "core/personal/favorites.h"

#include "core/personal/favorite_json.h"
#include "core/store/preference_store.h"
#include "core/store/store_worker.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

const QString listKey = u"favorites_v1"_s;

} // namespace

// Name, icon and category play no part, so an item whose name has changed since still matches;
// "movie:17" and "series:17" stay apart.
QString Favorites::_itemKey(const StreamItem& item) {
    return QString::fromStdString(item.type) + u':' + QString::number(item.id);
}

QByteArray Favorites::_itemToJson(const StreamItem& item) {
    return favoriteToJson(item);
}

StreamItem Favorites::_itemFromJson(QByteArrayView json) {
    return favoriteFromJson(json);
}

std::vector<StreamItem> Favorites::_readAll(const PreferenceStore& store) {
    const std::optional<QStringList> stored = store.textListNow(listKey);
    std::vector<StreamItem> items;
    if (!stored)
        return items;
    items.reserve(static_cast<std::size_t>(stored->size()));
    for (const QString& text : *stored)
        items.push_back(_itemFromJson(text.toUtf8()));
    return items;
}

bool Favorites::_toggleNow(const PreferenceStore& store, StreamItem item) {
    std::vector<StreamItem> items = _readAll(store);

    const QString key = _itemKey(item);
    // With live:5 and movie:17 stored, toggling movie:17 erases one entry and gives false;
    // toggling it again erases none, appends it and gives true.
    const auto removed =
        std::erase_if(items, [&key](const StreamItem& entry) { return _itemKey(entry) == key; });
    if (removed == 0)
        items.push_back(std::move(item));

    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const StreamItem& entry : items)
        texts.append(QString::fromUtf8(_itemToJson(entry)));
    store.setTextListNow(listKey, texts);
    return removed == 0;
}

// Each operation is one piece of work on the store worker: a change reads, changes and writes the
// list there, so changes run whole and in the order they were asked for.

QCoro::Task<std::vector<StreamItem>> Favorites::all() {
    return StoreWorker::run([store = PreferenceStore::shared()] { return _readAll(store); });
}

QCoro::Task<bool> Favorites::toggle(StreamItem item) {
    return StoreWorker::run([store = PreferenceStore::shared(), item = std::move(item)] {
        return _toggleNow(store, item);
    });
}

} // namespace kevora
