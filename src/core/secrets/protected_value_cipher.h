#pragma once

#include "core/secrets/protected_value_key.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace kevora {

/// Seals `plain` under `key`: a random 24-byte nonce followed by the XChaCha20-Poly1305
/// ciphertext and its tag.
QByteArray sealWithKey(const ProtectedValueKey& key, QByteArrayView plain);

/// Opens bytes made by sealWithKey; none when they were sealed under another key or changed.
std::optional<QByteArray> openWithKey(const ProtectedValueKey& key, QByteArrayView sealed);

} // namespace kevora
