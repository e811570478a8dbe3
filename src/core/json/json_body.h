#pragma once

#include <QByteArray>
#include <cstddef>
#include <string_view>

namespace kevora {

struct HttpAnswer;

/// An answer body as UTF-8 JSON text, followed by the spare bytes the vectorised JSON reader
/// reads past the end. Cheap to copy: the bytes are shared, never copied for a UTF-8 body.
class JsonBody {
public:
    /// Spare bytes guaranteed after the text.
    static constexpr std::size_t padding = 64;

    /// An answer's body in the character set its Content-Type names, as UTF-8.
    static JsonBody fromAnswer(const HttpAnswer& answer);
    /// A body that is already UTF-8; a leading byte-order mark is skipped. Malformed UTF-8 is
    /// found later, by the JSON reader.
    static JsonBody fromUtf8(QByteArray bytes);
    /// A body in ISO-8859-1, transcoded to UTF-8.
    static JsonBody fromLatin1(const QByteArray& bytes);
    /// A body in US-ASCII; throws TextDecodingError at the first byte above 127.
    static JsonBody fromAscii(QByteArray bytes);

    const char* data() const { return m_bytes.constData() + m_offset; }
    std::size_t size() const { return std::size_t(m_bytes.size() - m_offset); }
    /// Bytes readable from data(): at least size() + padding.
    std::size_t capacity() const { return size() + m_spare; }
    std::string_view text() const { return {data(), size()}; }

private:
    JsonBody(QByteArray bytes, qsizetype offset);

    QByteArray m_bytes;
    qsizetype m_offset = 0;
    std::size_t m_spare = 0;
};

} // namespace kevora
