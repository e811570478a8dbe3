/*
 * Guesses from the first and last non-blank characters whether a JSON list was cut off, without
 * parsing it.
 */
#include "core/net/cut_answer.h"

namespace kevora {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool looksCutShort(QByteArrayView body) {
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    qsizetype begin = 0;
    qsizetype end = body.size();
    while (begin < end && isBlank(body[begin]))
        ++begin;
    while (end > begin && isBlank(body[end - 1]))
        --end;
    // A body of [{"a":1},{"b" gives true, as does a lone [; an empty or blank one gives false.
    return begin < end && body[begin] == '[' && body[end - 1] != ']';
}

} // namespace kevora
