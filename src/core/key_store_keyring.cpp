/*
 * Keeps the key for protected values in the desktop keyring through libsecret, as base64 text.
 * Storing and looking up use the same schema and attribute, which together identify the entry.
 * Both calls are synchronous and block the calling thread, and both prepare libsodium first.
 * Buffers that held key material are wiped before they go out of scope.
 */
#include "core/key_store_keyring.h"

#include <array>
#include <cstring>
#include <libsecret/secret.h>
#include <sodium.h>

namespace kevora {
namespace {

// Entries are found by this pair, so changing either string makes a key stored earlier unfindable.
constexpr const char* attributeName = "purpose";
constexpr const char* attributeValue = "protected-values";
constexpr int base64Variant = sodium_base64_VARIANT_ORIGINAL;

const SecretSchema* keySchema() {
    // Built once and kept for the life of the program, so the returned pointer stays valid.
    static const SecretSchema schema = [] {
        // Zeroing the whole schema also ends the attribute list after the one entry set below.
        SecretSchema made{};
        made.name = "app.kevora.ProtectedValuesKey";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {attributeName, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

std::optional<ProtectedValueKey> decodeKey(const char* text) {
    std::array<unsigned char, ProtectedValueKey::size> bytes{};
    std::size_t length = 0;
    std::optional<ProtectedValueKey> key;
    // Malformed base64 or too many bytes fail the decoding; the length check refuses a key that is
    // too short.
    if (sodium_base642bin(bytes.data(), bytes.size(), text, std::strlen(text), nullptr, &length,
                          nullptr, base64Variant) == 0 &&
        length == bytes.size())
        key = ProtectedValueKey::fromBytes(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    return key;
}

} // namespace

KeyringKeyStore::Found KeyringKeyStore::lookup() const {
    ensureSodium();
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(keySchema(), nullptr, &error, attributeName,
                                                attributeValue, nullptr);
    // A failed lookup returns a default Found, distinct from a keyring that answered but has no
    // entry.
    if (error) {
        g_error_free(error);
        return {};
    }
    if (!secret)
        return {.answered = true, .key = std::nullopt};
    // A damaged entry holds no usable key; the next store replaces it.
    std::optional<ProtectedValueKey> key = decodeKey(secret);
    secret_password_free(secret);
    return {.answered = true, .key = std::move(key)};
}

bool KeyringKeyStore::store(const ProtectedValueKey& key) const {
    ensureSodium();
    // The encoded length includes the terminating zero that libsecret needs to read the text.
    std::array<char, sodium_base64_ENCODED_LEN(ProtectedValueKey::size, base64Variant)> text{};
    sodium_bin2base64(text.data(), text.size(), key.data(), ProtectedValueKey::size, base64Variant);
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(
        keySchema(), SECRET_COLLECTION_DEFAULT, "Kevora protected values key", text.data(), nullptr,
        &error, attributeName, attributeValue, nullptr);
    // Wiped before the outcome is examined, so a failed store clears it too.
    sodium_memzero(text.data(), text.size());
    if (error)
        g_error_free(error);
    return stored && !error;
}

} // namespace kevora
