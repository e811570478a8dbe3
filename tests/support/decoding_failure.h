#pragma once

#include "core/errors/answer_errors.h"
#include "core/errors/xtream_exception.h"

#include <QString>

namespace kevora::test {

/// How a decoding ended: empty when it succeeded, else "shape" (JSON of the wrong shape),
/// "syntax" (not JSON: an XtreamException with its text) or "text" (bytes not valid in their
/// character set).
template <typename Decode>
QString decodingFailure(Decode&& decode) {
    try {
        decode();
        return {};
    } catch (const AnswerShapeError&) {
        return QStringLiteral("shape");
    } catch (const XtreamException& error) {
        return error.message() == QStringLiteral("Something went wrong. Please try again.")
                   ? QStringLiteral("syntax")
                   : error.message();
    } catch (const TextDecodingError&) {
        return QStringLiteral("text");
    }
}

} // namespace kevora::test
