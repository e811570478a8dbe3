#pragma once

#include <stdexcept>

namespace kevora {

/// A fetch that ended without a complete HTTP answer, by how it ended. The kinds stay apart so
/// that a caller can react to each; the user is told one of a few sentences (see
/// friendlyErrorMessage).
class TransportError : public std::runtime_error {
public:
    enum class Kind {
        timeLimit,   ///< no complete answer within the time limit
        unreachable, ///< no answer began: the server could not be reached, or it closed or reset
                     ///< the connection before the status line
        brokenOff,   ///< the answer began, but the connection ended (closed or reset) before the
                     ///< whole body had arrived
        sizeLimit,   ///< the body outgrew the largest answer taken, or its length said it would
        other,
    };

    explicit TransportError(Kind kind)
        : std::runtime_error(describe(kind))
        , m_kind(kind) {}

    Kind kind() const noexcept { return m_kind; }

private:
    static const char* describe(Kind kind) {
        switch (kind) {
        case Kind::timeLimit:
            return "no complete answer within the time limit";
        case Kind::unreachable:
            return "the server could not be reached";
        case Kind::brokenOff:
            return "the connection ended before the whole answer had arrived";
        case Kind::sizeLimit:
            return "the answer is larger than the largest answer taken";
        case Kind::other:
            break;
        }
        return "the request failed";
    }

    Kind m_kind;
};

} // namespace kevora
