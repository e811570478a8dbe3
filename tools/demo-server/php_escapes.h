#pragma once

#include <QByteArray>

namespace kevora::demo {

/// Rewrites compact JSON in UTF-8 the way PHP's json_encode writes it, as Xtream panels send
/// it: every character beyond ASCII as a \uXXXX escape (a surrogate pair beyond the BMP) and "/"
/// as "\/". The input must be valid UTF-8 JSON with "/" only inside strings (as JsonWriter writes
/// it).
QByteArray withPhpEscapes(const QByteArray& json);

} // namespace kevora::demo
