#pragma once

// What the fuzz targets of stored values share: the input as bytes, and a trap for a value that
// does not come back as it was written.

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

namespace kevora::fuzz {

inline QByteArrayView bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), qsizetype(size)};
}

/// A finding: what was read does not survive being written and read again.
inline void expectSame(bool same) {
    if (!same)
        __builtin_trap();
}

} // namespace kevora::fuzz
