#pragma once

#include <stdexcept>

namespace kevora {

/// A fetch that ended without a complete HTTP answer, by the kind that decides what the user is
/// told.
class TransportError : public std::runtime_error {
public:
    enum class Kind {
        timeLimit,   ///< no complete answer within the time limit
        unreachable, ///< the server could not be reached, or the exchange broke off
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
        case Kind::other:
            break;
        }
        return "the request failed";
    }

    Kind m_kind;
};

} // namespace kevora
