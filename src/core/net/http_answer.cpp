/*
 * Looks headers up by a linear scan; an absent header and an empty one give the same result.
 */
#include "core/net/http_answer.h"

namespace kevora {

QByteArray HttpAnswer::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace kevora
