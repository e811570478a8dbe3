/*
 * Chooses the sentence a screen shows for a failure. The overload for an exception_ptr rethrows it
 * to get at the object and passes a std::exception on to the other overload, which tells types
 * apart by dynamic_cast and falls back on the caller's generic text.
 */
#include "core/errors/friendly_error_message.h"

#include "core/errors/transport_error.h"
#include "core/errors/xtream_exception.h"

using namespace Qt::StringLiterals;

namespace kevora {

QString defaultGenericMessage() {
    return u"Something went wrong. Please try again."_s;
}

QString friendlyErrorMessage(const std::exception& error, const QString& genericMessage) {
    // Derived types match as well, so an XtreamFetchException gives its own message and its kind
    // is not looked at.
    if (const auto* xtream = dynamic_cast<const XtreamException*>(&error))
        return xtream->message();
    if (const auto* transport = dynamic_cast<const TransportError*>(&error)) {
        switch (transport->kind()) {
        case TransportError::Kind::timeLimit:
            return u"The server took too long to respond. Try again."_s;
        case TransportError::Kind::unreachable:
        case TransportError::Kind::brokenOff:
            return u"Can't reach the server. Check the server URL and your internet connection, "
                   u"then try again."_s;
        case TransportError::Kind::sizeLimit:
        case TransportError::Kind::other:
            break;
        }
    }
    return genericMessage;
}

QString friendlyErrorMessage(const std::exception_ptr& error, const QString& genericMessage) {
    // std::rethrow_exception must not be given a null pointer.
    if (!error)
        return genericMessage;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return friendlyErrorMessage(caught, genericMessage);
    } catch (...) {
        return genericMessage;
    }
}

} // namespace kevora
