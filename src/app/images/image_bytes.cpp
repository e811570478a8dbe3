/*
 * Checks that downloaded bytes are complete without decoding them. The leading signature picks the
 * check: a PNG is walked chunk by chunk with each CRC recomputed, a JPEG is only searched for its
 * end marker.
 */
#include "app/images/image_bytes.h"

#include <array>
#include <cstdint>

namespace kevora {
namespace {

constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // One step per bit: for n = 128, seven shifts bring the bit down to 1 and the eighth step
        // turns it into 0xEDB88320.
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

/// The CRC-32 that PNG chunks carry.
std::uint32_t crc32(QByteArrayView bytes) {
    static constexpr std::array<std::uint32_t, 256> table = crcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ std::uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t bigEndian32(QByteArrayView bytes, qsizetype at) {
    // Where char is signed, a byte of 0x80 or more would sign-extend over the higher bytes without
    // the unsigned casts.
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 3]));
}

constexpr QByteArrayView pngSignature("\x89PNG\r\n\x1a\n", 8);

bool isWholePng(QByteArrayView bytes) {
    qsizetype at = pngSignature.size();
    // Each chunk: length, type, data, CRC over type and data; IEND closes the image.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = bigEndian32(bytes, at);
        // The loop condition keeps this difference from going below 0. In the smallest case,
        // signature and IEND in 20 bytes, both sides are 0.
        if (length > std::uint32_t(bytes.size() - at - 12))
            return false;
        const QByteArrayView typeAndData = bytes.sliced(at + 4, 4 + qsizetype(length));
        if (crc32(typeAndData) != bigEndian32(bytes, at + 8 + qsizetype(length)))
            return false;
        if (typeAndData.first(4) == QByteArrayView("IEND"))
            return true;
        at += 12 + qsizetype(length);
    }
    // The bytes ran out before IEND: the download was cut short.
    return false;
}

bool isWholeJpeg(QByteArrayView bytes) {
    // Some encoders leave padding after the end marker.
    const qsizetype tail = qMin<qsizetype>(bytes.size(), 64);
    return bytes.last(tail).contains(QByteArrayView("\xFF\xD9", 2));
}

} // namespace

bool isWholeImage(QByteArrayView bytes) {
    if (bytes.startsWith(pngSignature))
        return isWholePng(bytes);
    if (bytes.startsWith(QByteArrayView("\xFF\xD8", 2)))
        return isWholeJpeg(bytes);
    return true;
}

} // namespace kevora
