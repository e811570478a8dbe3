#pragma once
// TEMPORARY stand-in until the Xtream client lands.
#include <QString>
#include <exception>
namespace kevora {
inline QString defaultGenericMessage() { return QStringLiteral("Something went wrong. Please try again."); }
inline QString friendlyErrorMessage(const std::exception_ptr&, const QString& genericMessage = defaultGenericMessage()) { return genericMessage; }
} // namespace kevora
