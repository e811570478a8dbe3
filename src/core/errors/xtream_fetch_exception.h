#pragma once

#include "core/errors/transport_error.h"
#include "core/errors/xtream_exception.h"

namespace kevora {

/// The XtreamException of a request that ended without a complete answer. Shown like any other
/// (its message is the sentence for the user); its kind tells a caller how the exchange ended,
/// e.g. to tell an answer cut off mid-body from one that outgrew the size limit.
class XtreamFetchException : public XtreamException {
public:
    XtreamFetchException(TransportError::Kind kind, QString message)
        : XtreamException(std::move(message))
        , m_kind(kind) {}

    TransportError::Kind kind() const noexcept { return m_kind; }

private:
    TransportError::Kind m_kind;
};

} // namespace kevora
