#include "core/secrets/key_store.h"

#include "core/secrets/key_store_file.h"
#include "core/secrets/key_store_keyring.h"

namespace kevora {

KeyStore::KeyStore(std::filesystem::path keyFile)
    : m_keyFile(std::move(keyFile)) {}

std::optional<ProtectedValueKey> KeyStore::findOrCreate() const {
    const KeyringKeyStore keyring;
    const KeyringKeyStore::Found inKeyring = keyring.lookup();
    if (inKeyring.key)
        return inKeyring.key;

    // A key file made while no Secret Service ran keeps opening the values sealed under it.
    const FileKeyStore file(m_keyFile);
    const FileKeyStore::Found inFile = file.read();
    if (inFile.exists)
        return inFile.key;

    const ProtectedValueKey fresh = ProtectedValueKey::random();
    if (inKeyring.answered && keyring.store(fresh))
        return fresh;
    return file.create(fresh);
}

} // namespace kevora
