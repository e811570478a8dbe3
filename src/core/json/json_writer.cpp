/*
 * Builds JSON text by appending, with commas placed by beforeValue, which runs ahead of every key
 * and value. It relies on a stack with one flag per open container and on a flag set between a key
 * and its value. The order of calls is not checked: each key needs one value after it, and each
 * begin its matching end.
 */
#include "core/json/json_writer.h"

#include <charconv>
#include <cmath>

namespace kevora {

JsonWriter& JsonWriter::beginObject() {
    // Comes before the push, so that a comma is decided by the enclosing container and not by the
    // new one.
    beforeValue();
    m_text += '{';
    m_empty.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    // The enclosing container is current again. Its flag was already cleared when this object
    // began, so the next sibling gets a comma.
    m_empty.pop_back();
    m_text += '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    m_text += '[';
    m_empty.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    m_empty.pop_back();
    m_text += ']';
    return *this;
}

JsonWriter& JsonWriter::key(QStringView name) {
    beforeValue();
    const QByteArray utf8 = name.toUtf8();
    appendEscaped(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    m_text += ':';
    // Keeps the value that follows from getting a comma after the colon.
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::string(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    return string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

JsonWriter& JsonWriter::string(std::string_view utf8) {
    beforeValue();
    appendEscaped(utf8);
    return *this;
}

JsonWriter& JsonWriter::number(std::int64_t value) {
    beforeValue();
    m_text += QByteArray::number(static_cast<qlonglong>(value));
    return *this;
}

JsonWriter& JsonWriter::number(double value) {
    // Decided before beforeValue, because null() calls it too; a second call after a key would
    // write a comma between the colon and the null.
    if (!std::isfinite(value))
        return null();
    beforeValue();
    char digits[32];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    m_text.append(digits, result.ptr - digits);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    beforeValue();
    m_text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    m_text += "null";
    return *this;
}

// With 1 and 2 in an array, the first finds the flag true and only clears it, and the second finds
// it false and writes the comma, giving [1,2].
void JsonWriter::beforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_empty.empty())
        return;
    if (!m_empty.back())
        m_text += ',';
    m_empty.back() = false;
}

void JsonWriter::appendEscaped(std::string_view utf8) {
    static constexpr char hex[] = "0123456789abcdef";
    m_text += '"';
    for (const char c : utf8) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters below.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            m_text += "\\\"";
            break;
        case '\\':
            m_text += "\\\\";
            break;
        case '\b':
            m_text += "\\b";
            break;
        case '\f':
            m_text += "\\f";
            break;
        case '\n':
            m_text += "\\n";
            break;
        case '\r':
            m_text += "\\r";
            break;
        case '\t':
            m_text += "\\t";
            break;
        default:
            if (byte < 0x20) {
                m_text += "\\u00";
                m_text += hex[byte >> 4];
                m_text += hex[byte & 0xf];
            } else {
                m_text += c;
            }
        }
    }
    m_text += '"';
}

} // namespace kevora
