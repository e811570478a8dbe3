/*
 * Parses one stored JSON object in the constructor and hands out its members with type checks.
 * Lookups go through member, which folds a missing key and null into none; the required readers
 * text and integer build on the optional ones and turn none into an error. Returned views point
 * into m_parser's memory, so they must not outlive the reader.
 */
#include "core/personal/stored_json_reader.h"

#include "core/errors/format_error.h"

#include <string>

namespace kevora {

StoredJsonReader::StoredJsonReader(QByteArrayView text, const char* what)
    : m_what(what) {
    simdjson::dom::element root;
    // An empty text may have no buffer at all, which the parser must never be given.
    if (text.isEmpty() ||
        m_parser.parse(text.data(), static_cast<std::size_t>(text.size())).get(root))
        throw FormatError(std::string("a stored ") + what + " is not JSON");
    if (root.get_object().get(m_object))
        throw FormatError(std::string("a stored ") + what + " is not a JSON object");
}

std::optional<simdjson::dom::element> StoredJsonReader::member(std::string_view key) const {
    simdjson::dom::element value;
    if (m_object.at_key(key).get(value) || value.is_null())
        return std::nullopt;
    return value;
}

// Must never return: text and integer would then dereference an empty optional.
void StoredJsonReader::fail(std::string_view key, const char* expected) const {
    throw FormatError(std::string("the member \"").append(key) + "\" of a stored " + m_what +
                      " is not " + expected);
}

std::string_view StoredJsonReader::text(std::string_view key) const {
    const std::optional<std::string_view> value = optionalText(key);
    if (!value)
        fail(key, "a string");
    return *value;
}

// Absence gives none, but a present value of another type throws, so a number under "icon" is an
// error and not a missing icon.
std::optional<std::string_view> StoredJsonReader::optionalText(std::string_view key) const {
    const std::optional<simdjson::dom::element> value = member(key);
    if (!value)
        return std::nullopt;
    std::string_view text;
    if (value->get_string().get(text))
        fail(key, "a string");
    return text;
}

std::int64_t StoredJsonReader::integer(std::string_view key) const {
    const std::optional<std::int64_t> value = optionalInteger(key);
    if (!value)
        fail(key, "an integer");
    return *value;
}

std::optional<std::int64_t> StoredJsonReader::optionalInteger(std::string_view key) const {
    const std::optional<simdjson::dom::element> value = member(key);
    if (!value)
        return std::nullopt;
    // A real such as 1.0 is not an integer, and neither is one beyond signed 64 bits.
    if (value->type() != simdjson::dom::element_type::INT64)
        fail(key, "an integer");
    // The type check above guarantees success, which value_unsafe needs since it skips the error
    // check.
    return value->get_int64().value_unsafe();
}

} // namespace kevora
