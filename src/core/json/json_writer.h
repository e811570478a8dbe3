#pragma once

#include <QByteArray>
#include <QStringView>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kevora {

/// Writes compact JSON (RFC 8259) as UTF-8, members in the order they are written. The values
/// this app stores are small; this writer exists because a JSON object type that sorts its keys
/// cannot give the member order the stored forms require.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();

    /// The name of the next member of the current object.
    JsonWriter& key(QStringView name);

    JsonWriter& string(QStringView text);
    /// A text already in UTF-8.
    JsonWriter& string(std::string_view utf8);
    JsonWriter& number(std::int64_t value);
    /// A finite number in its shortest exact form; NaN and infinities, which JSON cannot hold,
    /// are written as null.
    JsonWriter& number(double value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

    /// The text written so far.
    const QByteArray& text() const { return m_text; }

private:
    void beforeValue();
    void appendEscaped(std::string_view utf8);

    QByteArray m_text;
    /// One entry per open object or array: whether it has no element yet.
    std::vector<bool> m_empty;
    bool m_afterKey = false;
};

} // namespace kevora
