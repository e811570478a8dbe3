#pragma once

#include <stdexcept>
#include <string>

namespace kevora {

/// Data that does not have the form it must have: an answer of the wrong shape, a body that is
/// not valid in its character set, a stored value that cannot be read. Never shown as such:
/// screens show their generic text for it.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& what)
        : std::runtime_error(what) {}
};

} // namespace kevora
