/*
 * Writes a started stream's record as JSON text and reads it back through StoredJsonReader, whose
 * FormatError passes straight to the caller.
 */
#include "core/personal/history_item.h"

#include "core/json/json_writer.h"
#include "core/personal/stored_json_reader.h"

namespace kevora {
namespace {

// Makes a QString copy, since the view points into the reader's parser, which ends with fromJson.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QByteArray HistoryItem::toJson() const {
    JsonWriter writer;
    writer.beginObject().key(u"title").string(title).key(u"url").string(url).key(u"icon");
    if (icon)
        writer.string(*icon);
    else
        writer.null();
    writer.key(u"at").number(at).endObject();
    return writer.text();
}

HistoryItem HistoryItem::fromJson(QByteArrayView json) {
    const StoredJsonReader reader(json, "recent entry");
    HistoryItem item;
    item.title = fromUtf8(reader.text("title"));
    item.url = fromUtf8(reader.text("url"));
    // A null or missing icon leaves the optional empty, not holding an empty string.
    if (const std::optional<std::string_view> icon = reader.optionalText("icon"))
        item.icon = fromUtf8(*icon);
    item.at = reader.optionalInteger("at").value_or(0);
    return item;
}

} // namespace kevora
