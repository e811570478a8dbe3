/*
 * Turns parsed JSON values into the texts and integers that decoders ask for, and failures into
 * exceptions. The optional readers treat a missing or null member as none, while the text and
 * integer forms accept any scalar and expect a member that was found. Lists and objects end in
 * wrongShape in all of them.
 */
#include "core/json/json_reader.h"

#include "core/errors/friendly_error_message.h"
#include "core/errors/xtream_exception.h"
#include "core/json/json_text_form.h"

#include <array>
#include <charconv>
#include <limits>

namespace kevora::json {

namespace {

template <typename Integer>
std::string decimal(Integer value) {
    // The longest values, such as -9223372036854775808, take 20 characters, so to_chars always has
    // room.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

} // namespace

void wrongShape(const char* what, const char* expected) {
    throw AnswerShapeError(std::string(what) + " is not " + expected + ".");
}

// readDocument calls this after its second attempt, so a number error gets here only when mending
// the text did not help, and then counts as not JSON.
void throwIfFailed(simdjson::error_code error) {
    switch (error) {
    case simdjson::SUCCESS:
        return;
    case simdjson::UTF8_ERROR:
        throw TextDecodingError("The answer is not valid UTF-8.");
    default:
        throw XtreamException(defaultGenericMessage());
    }
}

// The view points into the parser's document. readDocument destroys its parser on returning, so a
// view must not leave the `read` callback; optionalText makes a copy that may.
std::optional<std::string_view> optionalView(const Member& member, const char* what) {
    if (!member.present())
        return std::nullopt;
    std::string_view text;
    if (member.value.get(text))
        wrongShape(what, "a text");
    return text;
}

std::optional<std::string> optionalText(const Member& member, const char* what) {
    const std::optional<std::string_view> text = optionalView(member, what);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// `storage` is written only for values that are not strings. It must outlive the view, and reusing
// it for another member invalidates the earlier view.
std::string_view textFormView(const Member& member, const char* what, std::string& storage) {
    if (member.value.is_string())
        return member.value.get_string().value_unsafe();
    storage = textForm(member, what);
    return storage;
}

std::string textForm(const Member& member, const char* what) {
    const dom::element& value = member.value;
    switch (value.type()) {
    case dom::element_type::STRING:
        return std::string(value.get_string().value_unsafe());
    case dom::element_type::INT64:
        return decimal(value.get_int64().value_unsafe());
    case dom::element_type::UINT64:
        return decimal(value.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE:
        return realTextForm(value.get_double().value_unsafe());
    case dom::element_type::BOOL:
        return value.get_bool().value_unsafe() ? "true" : "false";
    // Null is a word here, not an absence; callers that want none must test present() first.
    case dom::element_type::NULL_VALUE:
        return "null";
    case dom::element_type::ARRAY:
    case dom::element_type::OBJECT:
        break;
    }
    wrongShape(what, "a text or a number");
}

std::int64_t integerForm(const Member& member, const char* what) {
    const dom::element& value = member.value;
    switch (value.type()) {
    case dom::element_type::STRING:
        // "42" gives 42 and " +7 " gives 7, but "12a" gives 0, which the caller cannot tell from a
        // 0 that was sent.
        return parseDecimalInteger(value.get_string().value_unsafe()).value_or(0);
    case dom::element_type::INT64:
        return value.get_int64().value_unsafe();
    case dom::element_type::UINT64:
        // Only above the signed range does simdjson read an integer as unsigned.
        return 0;
    case dom::element_type::DOUBLE:
    case dom::element_type::BOOL:
    case dom::element_type::NULL_VALUE:
        // A real's text form always holds a decimal point, true and false are words: never an
        // integer.
        return 0;
    case dom::element_type::ARRAY:
    case dom::element_type::OBJECT:
        break;
    }
    wrongShape(what, "a text or a number");
}

} // namespace kevora::json
