#include "core/favorites.h"

#include "core/format_error.h"
#include "core/json_writer.h"
#include "core/library_change_queue.h"
#include "core/library_json_reader.h"
#include "core/preference_store.h"

#include <QStringList>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

const QString listKey = u"favorites_v1"_s;

LibraryChangeQueue& changes() {
    static LibraryChangeQueue queue;
    return queue;
}

void writeOptional(JsonWriter& writer, const std::optional<std::string>& text) {
    if (text)
        writer.string(*text);
    else
        writer.null();
}

std::optional<std::string> toOptional(std::optional<std::string_view> text) {
    if (!text)
        return std::nullopt;
    return std::string(*text);
}

bool isKnownType(std::string_view type) {
    static constexpr std::array<std::string_view, 3> types{"live", "movie", "series"};
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

QString Favorites::_itemKey(const StreamItem& item) {
    return QString::fromStdString(item.type) + u':' + QString::number(item.id);
}

QByteArray Favorites::_itemToJson(const StreamItem& item) {
    JsonWriter writer;
    writer.beginObject().key(u"id").number(item.id).key(u"name").string(item.name).key(u"icon");
    writeOptional(writer, item.icon);
    writer.key(u"categoryId").string(item.categoryId).key(u"type").string(item.type);
    writer.key(u"containerExtension");
    writeOptional(writer, item.containerExtension);
    writer.endObject();
    return writer.text();
}

StreamItem Favorites::_itemFromJson(QByteArrayView json) {
    const LibraryJsonReader reader(json, "favourite");
    StreamItem item;
    item.id = reader.integer("id");
    item.name = reader.text("name");
    item.icon = toOptional(reader.optionalText("icon"));
    item.categoryId = reader.optionalText("categoryId").value_or(std::string_view());
    item.type = reader.text("type");
    if (!isKnownType(item.type))
        throw FormatError("a stored favourite has an unknown type");
    item.containerExtension = toOptional(reader.optionalText("containerExtension"));
    return item;
}

QCoro::Task<std::vector<StreamItem>> Favorites::all() {
    const PreferenceStore store = PreferenceStore::shared();
    const std::optional<QStringList> stored = co_await store.textList(listKey);
    std::vector<StreamItem> items;
    if (!stored)
        co_return items;
    items.reserve(static_cast<std::size_t>(stored->size()));
    for (const QString& text : *stored)
        items.push_back(_itemFromJson(text.toUtf8()));
    co_return items;
}

QCoro::Task<bool> Favorites::toggle(StreamItem item) {
    const LibraryChangeQueue::Turn turn = co_await changes().begin();
    std::vector<StreamItem> items = co_await all();

    const QString key = _itemKey(item);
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
