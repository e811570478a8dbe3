/*
 * Converts between sealed bytes and the text that is stored, and tells plain JSON apart from
 * sealed text. Malformed input yields no value rather than an exception.
 */
#include "core/secrets/protected_value_form.h"

#include <QStringDecoder>

namespace kevora {

// Empty or all-blank text gives false.
bool isPlainJsonForm(const QString& stored) {
    for (const QChar c : stored) {
        if (!c.isSpace())
            return c == u'{';
    }
    return false;
}

std::optional<QByteArray> sealedBytesOf(const QString& stored) {
    // Only what protect writes: the standard alphabet, padded, nothing around it.
    if (stored.size() % 4 != 0)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(
        stored.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

QString storedFormOf(const QByteArray& sealed) {
    return QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> openedText(const QByteArray& bytes) {
    // Without this flag the decoder would drop a leading byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace kevora
