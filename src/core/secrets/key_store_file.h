#pragma once

#include "core/secrets/protected_value_key.h"

#include <filesystem>
#include <optional>

namespace kevora {

/// The key kept in a file that only its owner may read, for systems where no Secret Service
/// answers. Blocking disk access: never call on the UI thread.
class FileKeyStore {
public:
    struct Found {
        bool exists = false;                  ///< a file is there, usable or not
        std::optional<ProtectedValueKey> key; ///< none when the file is refused
    };

    explicit FileKeyStore(std::filesystem::path file);

    /// The key in the file. A file that others may access, that is not ours or that does not
    /// hold exactly one key is refused and left as it is.
    Found read() const;

    /// Creates the file (mode 0600) holding `key`. When another process created it first, gives
    /// the key in its file instead; none when the file cannot be written.
    std::optional<ProtectedValueKey> create(const ProtectedValueKey& key) const;

private:
    std::filesystem::path m_file;
};

} // namespace kevora
