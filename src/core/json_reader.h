#pragma once

// Walking answers with simdjson On-Demand. Internal to core: simdjson is a private dependency,
// so no public header includes this one.

#include "core/answer_errors.h"
#include "core/json_body.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <utility>

namespace kevora::json {

namespace od = simdjson::ondemand;

/// Unwraps a simdjson result; its error is thrown as simdjson_error.
template <typename T>
T take(simdjson::simdjson_result<T>&& result) {
    T value;
    if (const simdjson::error_code error = std::move(result).get(value))
        throw simdjson::simdjson_error(error);
    return value;
}

/// A member's value as met while walking its object, kept until the fallbacks between members
/// are applied. Texts point into the answer or into the parser's string buffer.
struct Member {
    enum class Kind : std::uint8_t { missing, null, string, integer, real, boolean, composite };

    Kind kind = Kind::missing;
    /// string: its unescaped text; integer: its decimal digits; boolean: "true" or "false".
    std::string_view text;
    double real = 0;

    /// Neither missing nor null.
    bool present() const { return kind != Kind::missing && kind != Kind::null; }
};

/// The member among `candidates` whose name is `key`, or none.
inline Member* memberNamed(std::string_view key,
                           std::initializer_list<std::pair<std::string_view, Member*>> candidates) {
    for (const auto& [name, member] : candidates) {
        if (name == key)
            return member;
    }
    return nullptr;
}

/// Reads a value into a Member; objects and arrays are checked to the end and only their kind
/// is kept.
Member readMember(od::value& value);

/// Consumes a value, checking that it is well-formed JSON down to its last character.
void skipValue(od::value& value);

/// Reads a value's kind, or fails as malformed JSON.
od::json_type typeOf(od::value& value);

/// A member's key; unescaped only when it holds an escape.
std::string_view keyOf(od::field& field);

/// The next member of an object's iteration.
od::field takeField(simdjson::simdjson_result<od::field>&& result);

/// A present string member as text; none when missing or null; AnswerShapeError otherwise.
std::optional<std::string_view> optionalText(const Member& member, const char* what);

/// The text form of a present scalar: a string unchanged, an integer in decimal, a real with a
/// decimal point, true or false as words. An object or array fails with AnswerShapeError.
std::string textForm(const Member& member, const char* what);

/// The text form of a present scalar read as a decimal integer; 0 when it is not one.
std::int64_t integerForm(const Member& member, const char* what);

/// Consumes a null and says so; any other value is left unread.
bool consumeNull(od::value& value);

/// Fails with AnswerShapeError saying that `what` is not `expected`.
[[noreturn]] void wrongShape(const char* what, const char* expected);

/// Calls `onObject(od::object&)` for every element of a list that must hold only objects.
template <typename OnObject>
void forEachObject(od::value& list, const char* what, OnObject&& onObject);

/// Calls `onMember(std::string_view key, od::value&)` for every member of an object. PHP
/// servers encode an empty map as [], so an empty list is read as an empty object.
template <typename OnMember>
void forEachMember(od::value& object, const char* what, OnMember&& onMember);

/// Reads the members of an object that `slotFor(key)` gives a Member for, and checks the rest.
template <typename SlotFor>
void readMembers(od::object& object, SlotFor&& slotFor);

/// Walks the whole answer with `read(document)` and returns what it gives. Every failure comes
/// out as an XtreamException with the generic sentence (not JSON), TextDecodingError (not UTF-8)
/// or AnswerShapeError (JSON of the wrong shape), told apart by a full validating parse, so that
/// malformed JSON is never reported as a wrong shape.
template <typename Read>
auto readDocument(const JsonBody& body, Read&& read);

// --- implementation details ---

[[noreturn]] void throwFailure(const JsonBody& body, const char* onDemandMessage);
void checkAtEnd(od::document& document);

template <typename OnObject>
void forEachObject(od::value& list, const char* what, OnObject&& onObject) {
    if (typeOf(list) != od::json_type::array)
        wrongShape(what, "a list");
    for (auto result : take(list.get_array())) {
        od::value element = take(std::move(result));
        if (typeOf(element) != od::json_type::object)
            wrongShape(what, "a list of objects");
        od::object object = take(element.get_object());
        onObject(object);
    }
}

template <typename OnMember>
void forEachMember(od::value& object, const char* what, OnMember&& onMember) {
    switch (typeOf(object)) {
    case od::json_type::object:
        for (auto result : take(object.get_object())) {
            od::field field = takeField(std::move(result));
            const std::string_view key = keyOf(field);
            onMember(key, field.value());
        }
        return;
    case od::json_type::array:
        for (auto result : take(object.get_array())) {
            take(std::move(result));
            wrongShape(what, "an object");
        }
        return;
    default:
        wrongShape(what, "an object");
    }
}

template <typename SlotFor>
void readMembers(od::object& object, SlotFor&& slotFor) {
    for (auto result : object) {
        od::field field = takeField(std::move(result));
        od::value& value = field.value();
        if (Member* member = slotFor(keyOf(field)))
            *member = readMember(value);
        else
            skipValue(value);
    }
}

template <typename Read>
auto readDocument(const JsonBody& body, Read&& read) {
    od::parser parser;
    try {
        od::document document = take(parser.iterate(
            simdjson::padded_string_view(body.data(), body.size(), body.capacity())));
        auto result = read(document);
        checkAtEnd(document);
        return result;
    } catch (const simdjson::simdjson_error& error) {
        throwFailure(body, error.what());
    } catch (const AnswerShapeError& error) {
        throwFailure(body, error.what());
    }
}

} // namespace kevora::json
