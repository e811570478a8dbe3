/*
 * Converts a catalogue item to its stored JSON text and back, with both directions agreeing on the
 * key names. Writing turns absent optionals into null; reading goes through StoredJsonReader,
 * which throws on a wrong shape, and then checks the type against a fixed set.
 */
#include "core/personal/favorite_json.h"

#include "core/errors/format_error.h"
#include "core/json/json_writer.h"
#include "core/personal/stored_json_reader.h"

#include <algorithm>
#include <array>

namespace kevora {
namespace {

// Called right after a key was written, so it must write a value even when there is no text.
void writeOptional(JsonWriter& writer, const std::optional<std::string>& text) {
    if (text)
        writer.string(*text);
    else
        writer.null();
}

// Copies the text: the view points into the reader's parser, which is gone once favoriteFromJson
// returns.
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

QByteArray favoriteToJson(const StreamItem& item) {
    JsonWriter writer;
    writer.beginObject().key(u"id").number(item.id).key(u"name").string(item.name).key(u"icon");
    writeOptional(writer, item.icon);
    writer.key(u"categoryId").string(item.categoryId).key(u"type").string(item.type);
    writer.key(u"containerExtension");
    writeOptional(writer, item.containerExtension);
    writer.endObject();
    return writer.text();
}

StreamItem favoriteFromJson(QByteArrayView json) {
    const StoredJsonReader reader(json, "favorite");
    StreamItem item;
    item.id = reader.integer("id");
    item.name = reader.text("name");
    item.icon = toOptional(reader.optionalText("icon"));
    // Missing and null both become an empty string, which favoriteToJson writes back as "" rather
    // than null.
    item.categoryId = reader.optionalText("categoryId").value_or(std::string_view());
    item.type = reader.text("type");
    if (!isKnownType(item.type))
        throw FormatError("a stored favorite has an unknown type");
    item.containerExtension = toOptional(reader.optionalText("containerExtension"));
    return item;
}

} // namespace kevora
