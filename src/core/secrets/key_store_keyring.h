#pragma once

#include "core/secrets/protected_value_key.h"

#include <optional>

namespace kevora {

/// The key kept in the user's login keyring through the Secret Service. Every call is a
/// blocking D-Bus round trip: never call on the UI thread.
class KeyringKeyStore {
public:
    struct Found {
        bool answered = false;                ///< the Secret Service could be asked
        std::optional<ProtectedValueKey> key; ///< none when no usable key is stored
    };

    /// The stored key; `answered` is false when no Secret Service runs or it refused.
    Found lookup() const;

    /// Stores `key` in the default collection, replacing an earlier one; false on failure.
    bool store(const ProtectedValueKey& key) const;
};

} // namespace kevora
