#pragma once

#include <QString>
#include <exception>

namespace kevora {

/// The text shown when nothing more specific is known.
QString defaultGenericMessage();

/// The text to show the user for a failure: an XtreamException's own message, a sentence for a
/// time-out, one for a server that cannot be reached or broke the exchange off, the generic
/// message for anything else (an answer too large to take among them).
QString friendlyErrorMessage(const std::exception& error,
                             const QString& genericMessage = defaultGenericMessage());
/// The same for a caught failure of any type; one that is not a std::exception, and a null
/// pointer, give the generic message.
QString friendlyErrorMessage(const std::exception_ptr& error,
                             const QString& genericMessage = defaultGenericMessage());

} // namespace kevora
