#pragma once

#include <stdexcept>
#include <string>

namespace kevora {

/// A request address that does not parse as a URI. Its text names the fault, never the address,
/// which carries the credentials.
class UriError : public std::runtime_error {
public:
    explicit UriError(const std::string& what)
        : std::runtime_error(what) {}
};

} // namespace kevora
