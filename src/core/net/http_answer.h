#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <utility>

namespace kevora {

/// Bytes allocated past the end of every answer body: enough for a JSON parser that reads ahead
/// in blocks (simdjson asks for 64) to parse the body where it lies.
inline constexpr qsizetype answerBodyPadding = 64;

/// The largest answer body taken, in bytes. The biggest real catalogue sections (300,000 items)
/// are about 100 MB; past this a server is misbehaving (an endless body), and reading on would
/// only grow the process until the time limit.
inline constexpr qsizetype maxAnswerBodySize = qsizetype(256) * 1024 * 1024;

/// A complete HTTP answer: status code, headers as received, the whole body.
struct HttpAnswer {
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    /// The body; its buffer keeps at least answerBodyPadding bytes of capacity past size().
    QByteArray body;

    /// The value of the first header of that name (compared without case), or an empty array.
    QByteArray header(QByteArrayView name) const;
};

} // namespace kevora
