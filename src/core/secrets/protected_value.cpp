#include "core/secrets/protected_value.h"

#include "core/secrets/protected_value_form.h"
#include "core/store/store_worker.h"

#include <QByteArray>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
// dpapi.h needs the types of windows.h.
// clang-format off
#include <windows.h>
#include <dpapi.h>
// clang-format on
#else
#include "core/secrets/key_store.h"
#include "core/secrets/protected_value_cipher.h"

#include <QFile>
#include <QStandardPaths>
#endif

using namespace Qt::StringLiterals;

namespace kevora {

ProtectionUnavailableError::ProtectionUnavailableError()
    : std::runtime_error("Data protection for the current user is not available.") {}

namespace {

#ifdef _WIN32

DATA_BLOB blobOf(const QByteArray& bytes) {
    return {static_cast<DWORD>(bytes.size()),
            reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData()))};
}

QByteArray takeBlob(DATA_BLOB& blob) {
    QByteArray bytes(reinterpret_cast<const char*>(blob.pbData),
                     static_cast<qsizetype>(blob.cbData));
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return bytes;
}

QByteArray sealForUser(const QByteArray& plain) {
    DATA_BLOB in = blobOf(plain);
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw ProtectionUnavailableError();
    return takeBlob(out);
}

std::optional<QByteArray> openForUser(const QByteArray& sealed) {
    DATA_BLOB in = blobOf(sealed);
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out))
        return std::nullopt;
    return takeBlob(out);
}

#else

/// The key of this process, kept by the store worker alone: looked up on first use and kept. A
/// failed lookup is not kept, so a fixed keyring or key file is picked up by the next call.
struct ProcessKey {
    QString folder;
    std::optional<ProtectedValueKey> key;
};

ProcessKey& processKey() {
    static ProcessKey key;
    return key;
}

QString keyFolder() {
    const QString& folder = processKey().folder;
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/kevora"_s;
}

const ProtectedValueKey* userKey() {
    ProcessKey& cache = processKey();
    if (!cache.key) {
        const QByteArray file = QFile::encodeName(keyFolder() + u"/protected-values.key"_s);
        try {
            cache.key = KeyStore(file.toStdString()).findOrCreate();
        } catch (...) {
            // Whatever stops the lookup leaves this user without protection, nothing more.
            cache.key.reset();
        }
    }
    return cache.key ? &*cache.key : nullptr;
}

QByteArray sealForUser(const QByteArray& plain) {
    const ProtectedValueKey* key = userKey();
    if (!key)
        throw ProtectionUnavailableError();
    return sealWithKey(*key, plain);
}

std::optional<QByteArray> openForUser(const QByteArray& sealed) {
    const ProtectedValueKey* key = userKey();
    if (!key)
        return std::nullopt;
    return openWithKey(*key, sealed);
}

#endif

} // namespace

QString protectNow(const QString& plain) {
    return storedFormOf(sealForUser(plain.toUtf8()));
}

std::optional<QString> unprotectNow(const QString& stored) {
    if (isPlainJsonForm(stored))
        return stored;
    const std::optional<QByteArray> sealed = sealedBytesOf(stored);
    if (!sealed)
        return std::nullopt;
    const std::optional<QByteArray> plain = openForUser(*sealed);
    if (!plain)
        return std::nullopt;
    return openedText(*plain);
}

QCoro::Task<QString> protect(QString plain) {
    return StoreWorker::run([plain] { return protectNow(plain); });
}

QCoro::Task<std::optional<QString>> unprotect(QString stored) {
    return StoreWorker::run([stored] { return unprotectNow(stored); });
}

void setProtectionKeyFolder([[maybe_unused]] const QString& folder) {
#ifndef _WIN32
    // In turn with the store's work: what was asked before still finds the earlier key.
    StoreWorker::post([folder] {
        ProcessKey& cache = processKey();
        cache.folder = folder;
        cache.key.reset();
    });
#endif
}

} // namespace kevora
