#pragma once

#include "core/errors/friendly_error_message.h"
#include "core/errors/xtream_exception.h"

#include <QByteArrayView>

namespace kevora {

/// A list answer that came back complete as far as HTTP can tell, but whose body stops before
/// the list ends: panels that run out of memory or time while writing a huge list close it
/// cleanly, mid-item. Shown as any answer that is not JSON; a caller can tell it apart.
class CutAnswerError : public XtreamException {
public:
    CutAnswerError()
        : XtreamException(defaultGenericMessage()) {}
};

/// Whether a body that failed to decode looks like a JSON list cut short: it begins a list (after
/// blanks and a byte-order mark) but does not end one. An HTML page or a whole but malformed
/// list does not.
bool looksCutShort(QByteArrayView body);

} // namespace kevora
