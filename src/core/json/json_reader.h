#pragma once

// Reading answers with simdjson's document parser, which checks the whole answer (UTF-8, every
// value, the structure) before anything is read. Internal to core: simdjson is a private
// dependency, so no public header includes this one.

#include "core/errors/answer_errors.h"
#include "core/json/json_body.h"
#include "core/json/json_number_range.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <utility>

namespace kevora::json {

namespace dom = simdjson::dom;

/// A member's value as found in its object, kept until the fallbacks between members are
/// applied.
struct Member {
    dom::element value;
    bool found = false;

    /// Neither missing nor null.
    bool present() const { return found && !value.is_null(); }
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

/// Fails with AnswerShapeError saying that `what` is not `expected`.
[[noreturn]] void wrongShape(const char* what, const char* expected);

/// A present string member as text; none when missing or null; AnswerShapeError otherwise.
std::optional<std::string> optionalText(const Member& member, const char* what);

/// As optionalText, a view of the string in the parsed document.
std::optional<std::string_view> optionalView(const Member& member, const char* what);

/// The text form of a present scalar: a string unchanged, an integer in decimal, a real with a
/// decimal point, true or false as words. An object or array fails with AnswerShapeError.
std::string textForm(const Member& member, const char* what);

/// As textForm, without a copy of a string: a view of the string in the parsed document, or of
/// `storage` holding the text form of any other value.
std::string_view textFormView(const Member& member, const char* what, std::string& storage);

/// The text form of a present scalar read as a decimal integer; 0 when it is not one that fits
/// 64 bits.
std::int64_t integerForm(const Member& member, const char* what);

/// Calls `onObject(dom::object)` for every element of a list that must hold only objects, after
/// telling `onCount(std::size_t)` how many there are, so that the caller can make room.
template <typename OnCount, typename OnObject>
void forEachObject(dom::element list, const char* what, OnCount&& onCount, OnObject&& onObject) {
    dom::array array;
    if (list.get(array))
        wrongShape(what, "a list");
    onCount(array.size());
    for (const dom::element element : array) {
        dom::object object;
        if (element.get(object))
            wrongShape(what, "a list of objects");
        onObject(object);
    }
}

/// Calls `onMember(std::string_view key, dom::element)` for every member of an object, in
/// document order. PHP servers encode an empty map as [], so an empty list is read as an empty
/// object.
template <typename OnMember>
void forEachMember(dom::element value, const char* what, OnMember&& onMember) {
    dom::object object;
    if (!value.get(object)) {
        for (const dom::key_value_pair member : object)
            onMember(member.key, member.value);
        return;
    }
    dom::array array;
    if (value.get(array) || array.size() != 0)
        wrongShape(what, "an object");
}

/// Keeps the members of an object that `slotFor(key)` gives a Member for; a repeated member
/// replaces the earlier one, as in any JSON object.
template <typename SlotFor>
void readMembers(dom::object object, SlotFor&& slotFor) {
    for (const dom::key_value_pair member : object) {
        if (Member* slot = slotFor(member.key))
            *slot = {member.value, true};
    }
}

/// Throws what a failed parse means to the caller (see readDocument); nothing for SUCCESS.
void throwIfFailed(simdjson::error_code error);

/// Parses the whole answer and gives `read(dom::element root)`. An answer that is not JSON
/// throws an XtreamException with the generic sentence, one that is not UTF-8 a
/// TextDecodingError; `read` throws AnswerShapeError for JSON of the wrong shape.
template <typename Read>
auto readDocument(const JsonBody& body, Read&& read) {
    dom::parser parser;
    dom::element root;
    simdjson::error_code error = parser.parse(body.data(), body.size(), false).get(root);
    // The reader refuses numbers beyond 64-bit integers and doubles; read them in range rather
    // than fail the whole answer. The parser keeps copies of what it read, so the mended text
    // may go afterwards.
    if (error == simdjson::NUMBER_ERROR) {
        if (const std::optional<std::string> mended = withNumbersInRange(body.text()))
            error = parser.parse(*mended).get(root);
    }
    throwIfFailed(error);
    return read(root);
}

} // namespace kevora::json
