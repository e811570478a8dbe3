#pragma once

#include <stdexcept>

namespace kevora {

/// An answer that is well-formed JSON but not of the shape a call expects (an object where a
/// list belongs, a number where a name belongs). Not an XtreamException: screens show their own
/// generic text for it.
class AnswerShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An answer body that is not JSON at all.
class JsonSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An answer body whose bytes are not valid in its character set.
class TextDecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kevora
