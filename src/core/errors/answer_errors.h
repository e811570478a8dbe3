#pragma once

#include "core/errors/format_error.h"

namespace kevora {

/// An answer that is well-formed JSON but not of the shape a call expects (an object where a
/// list belongs, a number where a name belongs).
class AnswerShapeError : public FormatError {
public:
    using FormatError::FormatError;
};

/// An answer body whose bytes are not valid in its character set.
class TextDecodingError : public FormatError {
public:
    using FormatError::FormatError;
};

} // namespace kevora
