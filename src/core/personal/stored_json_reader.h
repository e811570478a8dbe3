#pragma once

// Reading the stored forms of the personal lists. Internal to core: simdjson is a private
// dependency, so no public header includes this one.

#include <QByteArrayView>
#include <cstdint>
#include <optional>
#include <simdjson.h>
#include <string_view>

namespace kevora {

/// One stored JSON object, read strictly: a member of the wrong type fails the read with
/// FormatError instead of being skipped or converted. Integers keep all 64 bits and are told
/// apart from reals (1 is an integer, 1.0 is not).
class StoredJsonReader {
public:
    /// Parses `text`, which must be exactly one JSON object in UTF-8; `what` names it in errors.
    StoredJsonReader(QByteArrayView text, const char* what);
    StoredJsonReader(const StoredJsonReader&) = delete;
    StoredJsonReader& operator=(const StoredJsonReader&) = delete;

    /// A member that must be a string.
    std::string_view text(std::string_view key) const;
    /// A member that may be missing or null, and otherwise must be a string.
    std::optional<std::string_view> optionalText(std::string_view key) const;
    /// A member that must be an integer within signed 64 bits.
    std::int64_t integer(std::string_view key) const;
    /// A member that may be missing or null, and otherwise must be such an integer.
    std::optional<std::int64_t> optionalInteger(std::string_view key) const;

private:
    /// The member's value; none when it is missing or null.
    std::optional<simdjson::dom::element> member(std::string_view key) const;
    [[noreturn]] void fail(std::string_view key, const char* expected) const;

    simdjson::dom::parser m_parser;
    simdjson::dom::object m_object;
    const char* m_what;
};

} // namespace kevora
