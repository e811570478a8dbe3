/*
 * Encrypts and authenticates bytes under a key the caller supplies, and reverses it. Both
 * directions depend on one layout, nonce then ciphertext then tag, so a change to it must be made
 * in both functions and makes values already stored unreadable. Nothing is kept between calls
 * except libsodium's own start, which each function asks for first.
 */
#include "core/secrets/protected_value_cipher.h"

#include <sodium.h>

namespace kevora {
namespace {

constexpr qsizetype nonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype tagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(ProtectedValueKey::size == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

const unsigned char* bytesOf(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

unsigned char* bytesOf(QByteArray& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

} // namespace

QByteArray sealWithKey(const ProtectedValueKey& key, QByteArrayView plain) {
    ensureSodium();
    // Five plain bytes need 24 + 5 + 16 = 45 bytes.
    QByteArray sealed(nonceBytes + plain.size() + tagBytes, Qt::Uninitialized);
    unsigned char* nonce = bytesOf(sealed);
    // Each call draws a new nonce, because repeating one under the same key would break the
    // encryption.
    randombytes_buf(nonce, nonceBytes);
    unsigned long long cipherLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + nonceBytes, &cipherLength, bytesOf(plain),
                                               static_cast<unsigned long long>(plain.size()),
                                               nullptr, 0, nullptr, nonce, key.data());
    sealed.truncate(nonceBytes + static_cast<qsizetype>(cipherLength));
    return sealed;
}

std::optional<QByteArray> openWithKey(const ProtectedValueKey& key, QByteArrayView sealed) {
    ensureSodium();
    // Shorter input would make the slice and the plain size below invalid; exactly 40 bytes can
    // still open, to an empty result.
    if (sealed.size() < nonceBytes + tagBytes)
        return std::nullopt;
    const unsigned char* nonce = bytesOf(sealed);
    const QByteArrayView cipher = sealed.sliced(nonceBytes);
    QByteArray plain(cipher.size() - tagBytes, Qt::Uninitialized);
    unsigned long long plainLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            bytesOf(plain), &plainLength, nullptr, bytesOf(cipher),
            static_cast<unsigned long long>(cipher.size()), nullptr, 0, nonce, key.data()) != 0)
        return std::nullopt;
    plain.truncate(static_cast<qsizetype>(plainLength));
    return plain;
}

} // namespace kevora
