#pragma once

#include "core/net/http_answer.h"

#include <QByteArrayView>
#include <QString>

namespace kevora {

/// The character sets an answer body can be read in.
enum class AnswerCharset { utf8, latin1, ascii };

/// The character set of a body by its Content-Type: the charset parameter when it names UTF-8,
/// ISO-8859-1 or US-ASCII (under any registered name or alias); otherwise UTF-8 for
/// application/json and ISO-8859-1 for everything else.
AnswerCharset answerCharset(QByteArrayView contentType);

/// The body as text in its character set. Decoding is strict: malformed UTF-8, or a byte above
/// 127 under US-ASCII, throws FormatError. A leading UTF-8 byte-order mark is dropped.
QString decodeAnswerText(const HttpAnswer& answer);

} // namespace kevora
