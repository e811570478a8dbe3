#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace kevora {

/// The 256-bit key that seals protected values for the current user; wiped when destroyed.
class ProtectedValueKey {
public:
    static constexpr std::size_t size = 32;

    /// A fresh key from the system's random source.
    static ProtectedValueKey random();
    /// The key held by `bytes`; none when they are not exactly `size` bytes.
    static std::optional<ProtectedValueKey> fromBytes(std::span<const unsigned char> bytes);

    ProtectedValueKey(const ProtectedValueKey&) = default;
    ProtectedValueKey& operator=(const ProtectedValueKey&) = default;
    ~ProtectedValueKey();

    const unsigned char* data() const { return m_bytes.data(); }
    std::span<const unsigned char, size> bytes() const { return m_bytes; }

    friend bool operator==(const ProtectedValueKey&, const ProtectedValueKey&) = default;

private:
    ProtectedValueKey() = default;

    std::array<unsigned char, size> m_bytes{};
};

/// Initialises libsodium once for the process; throws when the library cannot start.
void ensureSodium();

} // namespace kevora
