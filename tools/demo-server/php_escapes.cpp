/*
 * Copies runs of plain ASCII unchanged and decodes the characters between them into escapes, in a
 * single pass over the bytes.
 */
#include "php_escapes.h"

#include <algorithm>

namespace kevora::demo {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

void appendEscape(QByteArray& out, char32_t unit) {
    const char escape[6] = {'\\',
                            'u',
                            hexDigits[(unit >> 12) & 0xF],
                            hexDigits[(unit >> 8) & 0xF],
                            hexDigits[(unit >> 4) & 0xF],
                            hexDigits[unit & 0xF]};
    out.append(escape, sizeof escape);
}

} // namespace

QByteArray withPhpEscapes(const QByteArray& json) {
    QByteArray out;
    // Names in other scripts take six bytes per letter instead of two.
    out.reserve(json.size() + json.size() / 4);
    const auto* bytes = reinterpret_cast<const unsigned char*>(json.constData());
    const qsizetype size = json.size();
    // Start of the run not yet copied; each escape flushes the run before it, and the last one is
    // flushed after the loop.
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80 && lead != '/') {
            ++i;
            continue;
        }
        out.append(json.constData() + plainFrom, i - plainFrom);
        if (lead == '/') {
            out += "\\/";
            plainFrom = ++i;
            continue;
        }
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t code = lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < size; ++k)
            code = (code << 6) | (bytes[i + k] & 0x3F);
        if (code > 0xFFFF) {
            code -= 0x10000;
            appendEscape(out, 0xD800 + (code >> 10));
            appendEscape(out, 0xDC00 + (code & 0x3FF));
        } else {
            appendEscape(out, code);
        }
        i = std::min(i + length, size);
        plainFrom = i;
    }
    out.append(json.constData() + plainFrom, size - plainFrom);
    return out;
}

} // namespace kevora::demo
