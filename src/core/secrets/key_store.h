#pragma once

#include "core/secrets/protected_value_key.h"

#include <filesystem>
#include <optional>

namespace kevora {

/// Finds the current user's key for protected values, or makes one the first time: in the login
/// keyring when a Secret Service answers, otherwise in a private file. A key that already exists
/// in either place is the one used, so values sealed on one run open on the next.
class KeyStore {
public:
    /// `keyFile` is used where the keyring holds no key or cannot be reached.
    explicit KeyStore(std::filesystem::path keyFile);

    /// The key; none when neither place can give or keep one (for example a key file that
    /// others may read). Blocking (D-Bus and disk): never call on the UI thread.
    std::optional<ProtectedValueKey> findOrCreate() const;

private:
    std::filesystem::path m_keyFile;
};

} // namespace kevora
