#pragma once

// What every decoder fuzz target shares: the input as an answer body, and the failures a decoder
// may end in. Anything else (a crash, a sanitizer report, another exception) is a finding.

#include "core/errors/answer_errors.h"
#include "core/errors/xtream_exception.h"
#include "core/json/json_body.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace kevora::fuzz {

/// The input as an answer body; its first byte picks the character set it is read in, so that
/// the transcoding paths are fuzzed too.
inline JsonBody bodyOf(const std::uint8_t* data, std::size_t size) {
    const char charset = size > 0 ? char(data[0] % 3) : 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                           qsizetype(size > 0 ? size - 1 : 0));
    if (charset == 1)
        return JsonBody::fromLatin1(bytes);
    if (charset == 2)
        return JsonBody::fromAscii(bytes);
    return JsonBody::fromUtf8(bytes);
}

/// Runs a decoding and lets through only the failures it may end in.
template <typename Decode>
void decodeExpectingOnlyKnownFailures(Decode&& decode) {
    try {
        decode();
    } catch (const XtreamException&) {
    } catch (const FormatError&) {
    }
}

} // namespace kevora::fuzz
