#include "core/secrets/key_store_keyring.h"

#include <array>
#include <cstring>
#include <dlfcn.h>
#include <libsecret/secret.h>
#include <sodium.h>

namespace kevora {
namespace {

/// The few libsecret functions used here. The library (and the GIO stack it pulls in) is loaded
/// the first time the keyring is asked, not with the program: a start with nothing stored never
/// needs it, and one with a stored account asks only after the first screen is drawn.
struct Libsecret {
    using Lookup = gchar* (*)(const SecretSchema*, GCancellable*, GError**, ...);
    using Store = gboolean (*)(const SecretSchema*, const gchar*, const gchar*, const gchar*,
                               GCancellable*, GError**, ...);
    using FreePassword = void (*)(gchar*);
    using FreeError = void (*)(GError*);

    Lookup lookup = nullptr;
    Store store = nullptr;
    FreePassword freePassword = nullptr;
    FreeError freeError = nullptr;

    /// Null when the library cannot be loaded: then no keyring answers, as without a service.
    static const Libsecret* get() {
        static const Libsecret* const loaded = load();
        return loaded;
    }

private:
    static const Libsecret* load() {
        // Never unloaded: GLib keeps its types and threads registered for the process.
        void* library = dlopen("libsecret-1.so.0", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
        if (!library)
            return nullptr;
        static Libsecret api;
        api.lookup = reinterpret_cast<Lookup>(dlsym(library, "secret_password_lookup_sync"));
        api.store = reinterpret_cast<Store>(dlsym(library, "secret_password_store_sync"));
        api.freePassword = reinterpret_cast<FreePassword>(dlsym(library, "secret_password_free"));
        // GLib's own function, found through the library's dependencies.
        api.freeError = reinterpret_cast<FreeError>(dlsym(library, "g_error_free"));
        if (!api.lookup || !api.store || !api.freePassword || !api.freeError)
            return nullptr;
        return &api;
    }
};

constexpr const char* attributeName = "purpose";
constexpr const char* attributeValue = "protected-values";
constexpr int base64Variant = sodium_base64_VARIANT_ORIGINAL;

const SecretSchema* keySchema() {
    static const SecretSchema schema = [] {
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
    const Libsecret* secrets = Libsecret::get();
    if (!secrets)
        return {};
    GError* error = nullptr;
    gchar* secret =
        secrets->lookup(keySchema(), nullptr, &error, attributeName, attributeValue, nullptr);
    if (error) {
        secrets->freeError(error);
        return {};
    }
    if (!secret)
        return {.answered = true, .key = std::nullopt};
    // A damaged entry holds no usable key; the next store replaces it.
    std::optional<ProtectedValueKey> key = decodeKey(secret);
    secrets->freePassword(secret);
    return {.answered = true, .key = std::move(key)};
}

bool KeyringKeyStore::store(const ProtectedValueKey& key) const {
    ensureSodium();
    const Libsecret* secrets = Libsecret::get();
    if (!secrets)
        return false;
    std::array<char, sodium_base64_ENCODED_LEN(ProtectedValueKey::size, base64Variant)> text{};
    sodium_bin2base64(text.data(), text.size(), key.data(), ProtectedValueKey::size, base64Variant);
    GError* error = nullptr;
    const gboolean stored =
        secrets->store(keySchema(), SECRET_COLLECTION_DEFAULT, "Kevora protected values key",
                       text.data(), nullptr, &error, attributeName, attributeValue, nullptr);
    sodium_memzero(text.data(), text.size());
    if (error)
        secrets->freeError(error);
    return stored && !error;
}

} // namespace kevora
