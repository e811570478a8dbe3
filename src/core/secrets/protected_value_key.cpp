/*
 * Creates, copies in and wipes the key bytes, and starts libsodium. A key comes either from random
 * bytes or from exactly 32 given ones, so an unfilled key never reaches a caller.
 */
#include "core/secrets/protected_value_key.h"

#include <algorithm>
#include <sodium.h>
#include <stdexcept>

namespace kevora {

void ensureSodium() {
    // sodium_init is thread-safe and returns 1 when an earlier call already did the work.
    if (sodium_init() < 0)
        throw std::runtime_error("The encryption library could not be started.");
}

ProtectedValueKey ProtectedValueKey::random() {
    ensureSodium();
    ProtectedValueKey key;
    randombytes_buf(key.m_bytes.data(), key.m_bytes.size());
    return key;
}

std::optional<ProtectedValueKey>
ProtectedValueKey::fromBytes(std::span<const unsigned char> bytes) {
    if (bytes.size() != size)
        return std::nullopt;
    ProtectedValueKey key;
    std::copy(bytes.begin(), bytes.end(), key.m_bytes.begin());
    return key;
}

// Each copy wipes its own bytes; sodium_memzero is used because the compiler may drop an ordinary
// memset here.
ProtectedValueKey::~ProtectedValueKey() {
    sodium_memzero(m_bytes.data(), m_bytes.size());
}

} // namespace kevora
