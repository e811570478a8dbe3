#pragma once

#include "core/answer_errors.h"

#include <QString>

namespace kevora::test {

/// How a decoding ended: empty when it succeeded, else "shape" (JSON of the wrong shape),
/// "syntax" (not JSON) or "text" (bytes not valid in their character set).
template <typename Decode>
QString decodingFailure(Decode&& decode) {
    try {
        decode();
        return {};
    } catch (const AnswerShapeError&) {
        return QStringLiteral("shape");
    } catch (const JsonSyntaxError&) {
        return QStringLiteral("syntax");
    } catch (const TextDecodingError&) {
        return QStringLiteral("text");
    }
}

} // namespace kevora::test
