#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The stored form of protected values, apart from the sealing itself, which is the user's data
// protection: reading and writing it never needs a key.
namespace kevora {

/// Whether a stored text is plain JSON written by an earlier version: its first character that
/// is not white space is "{". Such a text is used as it is.
bool isPlainJsonForm(const QString& stored);

/// The sealed bytes of a stored protected text; none when it is not standard, padded Base64
/// with nothing around it.
std::optional<QByteArray> sealedBytesOf(const QString& stored);

/// The text to store for sealed bytes: their standard Base64 form.
QString storedFormOf(const QByteArray& sealed);

/// The text of bytes that were opened; none when they are not UTF-8. A leading byte-order mark
/// is part of the text.
std::optional<QString> openedText(const QByteArray& bytes);

} // namespace kevora
