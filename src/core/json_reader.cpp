/*
 * Reads JSON values through simdjson On-Demand and turns them into Member records or converted
 * scalars. A value's kind is peeked first, then the value is consumed by the reader for that kind;
 * objects and arrays are walked recursively so that errors inside them surface even when their
 * content is dropped. Syntax faults are thrown as simdjson_error and unsuitable kinds as
 * AnswerShapeError. After a walk, checkAtEnd rejects leftover text, and throwFailure parses the
 * body again to choose the final exception.
 */
#include "core/json_reader.h"

#include "core/friendly_error_message.h"
#include "core/json_text_form.h"
#include "core/xtream_exception.h"

#include <string>

namespace kevora::json {

namespace {

using simdjson::simdjson_error;

// A raw token from simdjson runs up to the next token, so the 12 in "[12 , 3]" arrives as "12 "
// and would fail the digit check untrimmed.
std::string_view withoutTrailingSpace(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' ||
                              token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

// Only picks the path: 1e5 and 1.0 go to the double parser, everything else must pass
// isJsonInteger.
bool isIntegerToken(std::string_view token) {
    return token.find_first_of(".eE") == std::string_view::npos;
}

// JSON's integer grammar, checked here rather than by simdjson so that integers beyond 64 bits,
// which JSON allows, keep their exact digits instead of failing the answer.
bool isJsonInteger(std::string_view token) {
    // A lone "-" is empty after this and is refused below.
    if (!token.empty() && token.front() == '-')
        token.remove_prefix(1);
    // A zero may only stand alone: 0 and -0 pass, 007 does not.
    if (token.empty() || (token.front() == '0' && token.size() > 1))
        return false;
    for (const char c : token) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

Member readNumber(od::value& value) {
    const std::string_view token = withoutTrailingSpace(value.raw_json_token());
    if (isIntegerToken(token)) {
        if (!isJsonInteger(token))
            throw simdjson_error(simdjson::NUMBER_ERROR);
        // Negative zero becomes plain "0". Other integers stay a view into the answer, so the
        // Member must not outlive the body.
        return {Member::Kind::integer, token == "-0" ? std::string_view("0") : token};
    }
    // The double parser also validates the token, so a malformed real throws here.
    return {Member::Kind::real, token, take(value.get_double())};
}

// The kind is judged from a value's first character, so a misspelt word such as nul can be
// announced as null; is_null checks the whole word.
void readNull(od::value& value) {
    if (!take(value.is_null()))
        throw simdjson_error(simdjson::N_ATOM_ERROR);
}

} // namespace

void wrongShape(const char* what, const char* expected) {
    throw AnswerShapeError(std::string(what) + " is not " + expected + ".");
}

bool consumeNull(od::value& value) {
    // typeOf only peeks, so after false the caller can still read the value.
    if (typeOf(value) != od::json_type::null)
        return false;
    readNull(value);
    return true;
}

od::json_type typeOf(od::value& value) {
    return take(value.type());
}

od::field takeField(simdjson::simdjson_result<od::field>&& result) {
    return take(std::move(result));
}

// Call it before anything else consumes the key, and once per field, since unescaping uses the key
// up. A key without a backslash is returned as a view straight into the answer.
std::string_view keyOf(od::field& field) {
    // The key is a complete string (the first pass checked every quote), so the scan ends.
    const char* const start = field.key().raw();
    const char* end = start;
    while (*end != '"' && *end != '\\')
        ++end;
    if (*end == '"')
        return {start, std::size_t(end - start)};
    // An escape needs decoding, so this view points into the parser's string buffer instead.
    return take(field.unescaped_key());
}

Member readMember(od::value& value) {
    switch (typeOf(value)) {
    case od::json_type::string:
        return {Member::Kind::string, take(value.get_string())};
    case od::json_type::number:
        return readNumber(value);
    case od::json_type::boolean:
        return {Member::Kind::boolean, take(value.get_bool()) ? "true" : "false"};
    case od::json_type::null:
        readNull(value);
        return {Member::Kind::null, {}};
    case od::json_type::object:
    case od::json_type::array:
        // The content is dropped but still walked, so malformed JSON inside it fails the read.
        skipValue(value);
        return {Member::Kind::composite, {}};
    }
    throw simdjson_error(simdjson::TAPE_ERROR);
}

void skipValue(od::value& value) {
    switch (typeOf(value)) {
    case od::json_type::object:
        for (auto result : take(value.get_object())) {
            od::field field = takeField(std::move(result));
            // The key is not needed; reading it makes a bad escape in it fail.
            keyOf(field);
            skipValue(field.value());
        }
        return;
    case od::json_type::array:
        for (auto result : take(value.get_array())) {
            od::value element = take(std::move(result));
            skipValue(element);
        }
        return;
    case od::json_type::string:
        // Decoding the text is what checks its escapes, although the result is unused.
        take(value.get_string());
        return;
    case od::json_type::number:
        readNumber(value);
        return;
    case od::json_type::boolean:
        take(value.get_bool());
        return;
    case od::json_type::null:
        readNull(value);
        return;
    }
}

std::optional<std::string_view> optionalText(const Member& member, const char* what) {
    if (!member.present())
        return std::nullopt;
    if (member.kind != Member::Kind::string)
        wrongShape(what, "a text");
    return member.text;
}

std::string textForm(const Member& member, const char* what) {
    switch (member.kind) {
    case Member::Kind::real:
        return realTextForm(member.real);
    // wrongShape does not return, so control never runs on into the default case.
    case Member::Kind::composite:
        wrongShape(what, "a text or a number");
    default:
        // Strings, integers and booleans already carry their text; a missing or null member would
        // give an empty string.
        return std::string(member.text);
    }
}

std::int64_t integerForm(const Member& member, const char* what) {
    switch (member.kind) {
    case Member::Kind::string:
    case Member::Kind::integer:
        // Integer members may exceed 64 bits, so they are parsed from their digits here; a text
        // that yields no number counts as 0.
        return parseDecimalInteger(member.text).value_or(0);
    case Member::Kind::composite:
        wrongShape(what, "a text or a number");
    default:
        // A real's text form always holds a decimal point, true and false are words: never an
        // integer.
        return 0;
    }
}

void checkAtEnd(od::document& document) {
    // Past the last value there is no location left; anything else is trailing text.
    const char* location = nullptr;
    // This holds only if the caller has consumed the whole document; a value left unread would
    // also count as trailing content.
    if (document.current_location().get(location) != simdjson::OUT_OF_BOUNDS)
        throw simdjson_error(simdjson::TRAILING_CONTENT);
}

void throwFailure(const JsonBody& body, const char* onDemandMessage) {
    // On-Demand reads lazily and may meet malformed JSON as a value of the wrong type; a full
    // parse tells which it is.
    simdjson::dom::parser parser;
    // The false tells simdjson not to copy the body, which relies on the padding allocated behind
    // it.
    switch (parser.parse(body.data(), body.size(), false).error()) {
    case simdjson::SUCCESS:
        // The JSON itself is sound, so the first failure was about shape and its message is kept.
        throw AnswerShapeError(onDemandMessage);
    case simdjson::UTF8_ERROR:
        throw TextDecodingError("The answer is not valid UTF-8.");
    default:
        throw XtreamException(defaultGenericMessage());
    }
}

} // namespace kevora::json
